/*
 * Draws backgrounds, full-screen pictures, draw lists and meshes into an offscreen frame and
 * checks single pixels or counts of changed ones. A test calls BeginFrame, then the draw calls
 * from back to front, then reads the result, either directly with ReadPixels or through Snapshot,
 * which goes by way of a PNG file. Pixel coordinates start at the top left. The Quadrants picture
 * has a different colour in each corner, so a flip, a mirroring or a wrong crop changes a probed
 * colour. Mesh tests pick their pixels by projecting world points with the same matrix they draw
 * with.
 */
#include "platform/engine/render/FrameRenderer.h"
#include "platform/gl/EglContext.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {
namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kGrey{128, 128, 128};

// Dividing by 255 makes a colour written to an 8-bit frame come back as the same byte values.
Color ToColor(Rgb rgb) {
    return Color{static_cast<float>(rgb[0]) / 255, static_cast<float>(rgb[1]) / 255,
                 static_cast<float>(rgb[2]) / 255, 1};
}

Rgb PixelAt(const Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.At(x, y);
    return Rgb{p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 3) {
    // The tolerance is inclusive and applies to each channel. InkIn passes 40, so faint
    // antialiasing at a glyph's edge still counts as background.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[static_cast<size_t>(i)] - expected[static_cast<size_t>(i)]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << "," << actual[1] << "," << actual[2] << ") is not ("
                   << expected[0] << "," << expected[1] << "," << expected[2] << ")";
    }
    return ::testing::AssertionSuccess();
}

// A 2x2 picture: red, green on top; blue, white below.
Picture Quadrants() {
    Picture picture = Picture::Filled(2, 2, 0, 0, 0);
    const Rgb colours[] = {kRed, kGreen, kBlue, kWhite};
    // Index i runs along the rows: i 1 is (1, 0), green, and i 2 is (0, 1), blue.
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            picture.At(i % 2, i / 2)[c] = static_cast<std::uint8_t>(colours[i][static_cast<size_t>(c)]);
    return picture;
}

// A texture as the engine keeps one made from a picture: rows as stored,
// top first.
class EngineTexture {
public:
    // Needs a current GL context, which the fixture's context member provides, and leaves the new
    // texture bound.
    explicit EngineTexture(const Picture& picture) : width_(picture.width), height_(picture.height) {
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        // Nearest filtering keeps the four colours unmixed up to their borders. The minifying
        // filter must be set in any case: its default expects mipmaps, and a texture with level 0
        // only would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // GL takes the first row of the data as v 0, so v 0 is the top of the picture here, not
        // the bottom.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.rgba.data());
    }
    // Must run while the context is alive. Tests hold these as locals, which go before the
    // fixture's members do.
    ~EngineTexture() { glDeleteTextures(1, &name_); }
    // The object owns its GL name; a copy would delete the same texture twice.
    EngineTexture(const EngineTexture&) = delete;
    EngineTexture& operator=(const EngineTexture&) = delete;
    unsigned Name() const { return name_; }
    TextureView View() const { return TextureView{name_, width_, height_, true}; }

private:
    unsigned name_ = 0;
    int width_;
    int height_;
};

// Counts pixels inside [x0, x1) x [y0, y1) that differ from `background`.
int InkIn(const Picture& picture, Rgb background, int x0, int y0, int x1, int y1) {
    // The end coordinates are exclusive, and the range must lie within the picture because At
    // throws outside it.
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += Near(PixelAt(picture, x, y), background, 40) ? 0 : 1;
    return ink;
}

// Counts the whole picture and takes away the box, which therefore has to lie inside the picture.
// Its edges are cut to whole pixels.
int InkOutside(const Picture& picture, Rgb background, const Rect& box) {
    return InkIn(picture, background, 0, 0, picture.width, picture.height) -
           InkIn(picture, background, static_cast<int>(box.x), static_cast<int>(box.y),
                 static_cast<int>(box.x + box.width), static_cast<int>(box.y + box.height));
}

std::string SnapshotPath(const std::string& name) {
    return ::testing::TempDir() + "frame-" + name + ".png";
}

class FrameRendererTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // Writes the frame as PNG and reads it back, so every check also covers
    // the snapshot's orientation.
    Picture Snapshot(const std::string& name) {
        const std::string path = SnapshotPath(name);
        renderer.WritePng(path);
        return ReadPng(path);
    }

    // Declared before the renderer because the renderer needs a context while it is built and
    // while it is destroyed.
    gl::EglContext context;
    FrameRenderer renderer{kWidth, kHeight};
};

TEST_F(FrameRendererTest, SolidBackgroundFillsTheScreen) {
    renderer.BeginFrame();
    renderer.DrawBackground(Color{0.2f, 0.4f, 0.6f, 1});
    const Picture frame = Snapshot("solid");
    // Two opposite corners and the centre show that the fill reaches the edges. 0.2, 0.4 and 0.6
    // times 255 are 51, 102 and 153.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1}, std::pair{160, 120}})
        EXPECT_TRUE(Near(PixelAt(frame, x, y), Rgb{51, 102, 153})) << x << "," << y;
    EXPECT_EQ(frame.At(5, 5)[3], 255) << "the snapshot is opaque";
}

TEST_F(FrameRendererTest, PictureBackgroundCoversTheScreenUpright) {
    renderer.BeginFrame();
    // 4 x 2 pixels: wider than the screen's 4:3, so its left and right
    // columns are cut and the middle two fill the width.
    Picture wide = Picture::Filled(4, 2, 0, 0, 0);
    const Rgb top[] = {kGrey, kRed, kGreen, kGrey};
    const Rgb bottom[] = {kGrey, kBlue, kWhite, kGrey};
    for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) {
            wide.At(x, 0)[c] = static_cast<std::uint8_t>(top[x][static_cast<size_t>(c)]);
            wide.At(x, 1)[c] = static_cast<std::uint8_t>(bottom[x][static_cast<size_t>(c)]);
        }
    // Covering takes the larger of 320 / 4 and 240 / 2, so each source pixel becomes 120 wide and
    // the picture starts at x -80. Column 1 then spans 40 to 160 and column 2 spans 160 to 280;
    // the probes at 100 and 220 hit their centres.
    renderer.DrawBackground(wide);
    const Picture frame = Snapshot("cover");
    EXPECT_TRUE(Near(PixelAt(frame, 100, 40), kRed));
    EXPECT_TRUE(Near(PixelAt(frame, 220, 40), kGreen));
    EXPECT_TRUE(Near(PixelAt(frame, 100, 200), kBlue));
    EXPECT_TRUE(Near(PixelAt(frame, 220, 200), kWhite));
}

TEST_F(FrameRendererTest, EngineTextureBackgroundIsUpright) {
    const EngineTexture texture(Quadrants());
    renderer.BeginFrame();
    // The scale is 320 / 2 = 160, which makes the picture 320 high and cuts 40 rows at each end.
    // The colours still meet at the screen's centre, so probes near the corners find all four.
    renderer.DrawBackground(texture.View());
    const Picture frame = Snapshot("texture-background");
    // Square picture on a 4:3 screen: the top and bottom are cut.
    EXPECT_TRUE(Near(PixelAt(frame, 40, 10), kRed));
    EXPECT_TRUE(Near(PixelAt(frame, 280, 10), kGreen));
    EXPECT_TRUE(Near(PixelAt(frame, 40, 230), kBlue));
    EXPECT_TRUE(Near(PixelAt(frame, 280, 230), kWhite));
}

TEST_F(FrameRendererTest, FullScreenPictureIsFittedOnBlack) {
    // The frame starts grey, so black bars prove that DrawFullScreen paints them itself.
    renderer.BeginFrame(ToColor(kGrey));
    // Fitting takes the smaller of 320 / 2 and 240 / 2: the picture is 240 x 240 and spans x 40 to
    // 280.
    renderer.DrawFullScreen(Quadrants());  // square: bars left and right
    const Picture frame = Snapshot("fullscreen");
    EXPECT_TRUE(Near(PixelAt(frame, 10, 120), kBlack));
    EXPECT_TRUE(Near(PixelAt(frame, 310, 120), kBlack));
    EXPECT_TRUE(Near(PixelAt(frame, 38, 5), kBlack)) << "left of the picture (it starts at 40)";
    EXPECT_TRUE(Near(PixelAt(frame, 50, 5), kRed));
    EXPECT_TRUE(Near(PixelAt(frame, 270, 5), kGreen));
    EXPECT_TRUE(Near(PixelAt(frame, 50, 235), kBlue));
    EXPECT_TRUE(Near(PixelAt(frame, 270, 235), kWhite));
}

TEST_F(FrameRendererTest, BoxesAndTexturesLandWhereTheListSays) {
    const EngineTexture texture(Quadrants());
    DrawList list;
    // Covers x 20 to 119 and y 30 to 79. The probes sit a pixel or two on either side of these
    // edges, so a shifted or flipped box fails.
    list.AddQuad(QuadCommand::Solid({20, 30, 100, 50}, ToColor(kBlue)));
    list.AddQuad(QuadCommand::Textured({200, 100, 80, 80}, texture.Name()));
    // Only the texture's bottom-right quarter, tinted half grey.
    list.AddQuad(QuadCommand::Textured({20, 150, 40, 40}, texture.Name(), {0.5f, 0.5f, 0.5f, 1},
                                       {0.5f, 0.5f, 0.5f, 0.5f}));
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kWhite));
    renderer.DrawCommands(list);
    const Picture frame = Snapshot("boxes");
    EXPECT_TRUE(Near(PixelAt(frame, 21, 31), kBlue));
    EXPECT_TRUE(Near(PixelAt(frame, 118, 78), kBlue));
    EXPECT_TRUE(Near(PixelAt(frame, 121, 50), kWhite)) << "right of the box";
    EXPECT_TRUE(Near(PixelAt(frame, 60, 81), kWhite)) << "below the box";
    EXPECT_TRUE(Near(PixelAt(frame, 201, 101), kRed)) << "the texture's top-left corner";
    EXPECT_TRUE(Near(PixelAt(frame, 278, 101), kGreen));
    EXPECT_TRUE(Near(PixelAt(frame, 201, 178), kBlue));
    EXPECT_TRUE(Near(PixelAt(frame, 278, 178), kWhite));
    // The bottom-right quarter is white, and white times 0.5 is the expected grey. Another quarter
    // would leave at least one channel at 0.
    EXPECT_TRUE(Near(PixelAt(frame, 22, 152), kGrey));
    EXPECT_TRUE(Near(PixelAt(frame, 58, 188), kGrey));
}

TEST_F(FrameRendererTest, LaterCommandsCoverEarlierOnesAndAlphaBlends) {
    DrawList list;
    list.AddQuad(QuadCommand::Solid({0, 0, 100, 100}, ToColor(kRed)));
    // Overlaps the red box from x 50 to 99. The probe at x 75 lies in both, so it shows which one
    // was drawn last.
    list.AddQuad(QuadCommand::Solid({50, 0, 100, 100}, ToColor(kGreen)));
    list.AddQuad(QuadCommand::Solid({0, 120, 100, 100}, {0, 0, 1, 0.5f}));
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kWhite));
    renderer.DrawCommands(list);
    const Picture frame = Snapshot("order");
    EXPECT_TRUE(Near(PixelAt(frame, 25, 50), kRed));
    EXPECT_TRUE(Near(PixelAt(frame, 75, 50), kGreen));
    // Half of blue plus half of the white below: red and green become 127.5, blue stays 255.
    EXPECT_TRUE(Near(PixelAt(frame, 50, 170), Rgb{128, 128, 255}));
}

TEST_F(FrameRendererTest, ClipRectangleCutsTheCommand) {
    DrawList list;
    list.AddQuad(QuadCommand::Solid({0, 0, 200, 200}, ToColor(kRed)), Rect{50, 60, 40, 30});
    // A clip entirely off screen draws nothing at all.
    list.AddQuad(QuadCommand::Solid({0, 0, 320, 240}, ToColor(kBlue)), Rect{400, 0, 50, 50});
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kWhite));
    renderer.DrawCommands(list);
    const Picture frame = Snapshot("clip");
    // An exact count: all 1200 pixels of the clip are painted, with none lost at its edges.
    EXPECT_EQ(InkIn(frame, kWhite, 50, 60, 90, 90), 40 * 30);
    EXPECT_EQ(InkOutside(frame, kWhite, Rect{50, 60, 40, 30}), 0);
}

TEST_F(FrameRendererTest, TransformScalesARectAboutItsPivot) {
    // Each coordinate moves to pivot + 2 * (value - pivot): x 140 becomes 120 and 180 becomes 200,
    // y 110 becomes 100 and 130 becomes 140.
    const Transform2D doubled = Transform2D::ScaleAbout({2, 2}, {160, 120});
    DrawList list;
    // 40 x 20 around the centre becomes 80 x 40 around the centre; its clip,
    // given in the same coordinates, scales with it.
    list.AddQuad(QuadCommand::Solid({140, 110, 40, 20}, ToColor(kBlue)),
                 Rect{140, 110, 40, 20}, doubled);
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kWhite));
    renderer.DrawCommands(list);
    const Picture frame = Snapshot("transform");
    EXPECT_TRUE(Near(PixelAt(frame, 122, 102), kBlue)) << "outside the unscaled rect, inside the scaled";
    EXPECT_TRUE(Near(PixelAt(frame, 198, 138), kBlue));
    EXPECT_TRUE(Near(PixelAt(frame, 118, 120), kWhite)) << "left of the scaled rect";
    EXPECT_TRUE(Near(PixelAt(frame, 160, 98), kWhite)) << "above the scaled rect";
    // With an unscaled clip only 40 x 20 pixels would remain, so the full count shows that the
    // clip was transformed too.
    EXPECT_EQ(InkIn(frame, kWhite, 120, 100, 200, 140), 80 * 40);
}

struct TextCase {
    const char* name;
    // In the cases below 0 is the upper left, 4 the centre and 8 the lower right.
    int anchor;
    Rect rect;
    // Without a value the text is checked against its rectangle alone.
    std::optional<Rect> clip;
};

// gtest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextSnapshots : public FrameRendererTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextSnapshots, TextIsInsideItsRectangleAndClip) {
    const TextCase& c = GetParam();
    TextCommand text;
    text.rect = c.rect;
    text.text = "Options menu";
    text.pixelSize = 20;
    text.anchor = c.anchor;
    text.color = ToColor(kBlack);
    DrawList list;
    list.AddText(text, c.clip);
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kWhite));
    renderer.DrawCommands(list);
    const Picture frame = Snapshot(std::string("text-") + c.name);
    // The clip lies within the rectangle in the case that has one, so it is the tighter bound.
    const Rect box = c.clip ? *c.clip : c.rect;
    // Guards against an empty frame, which would pass the outside check below.
    EXPECT_GT(InkIn(frame, kWhite, static_cast<int>(box.x), static_cast<int>(box.y),
                    static_cast<int>(box.x + box.width), static_cast<int>(box.y + box.height)),
              40);
    EXPECT_EQ(InkOutside(frame, kWhite, box), 0);
}

// The last argument turns a case's name into part of the test's name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Placements, TextSnapshots,
    ::testing::Values(TextCase{"UpperLeft", 0, Rect{10, 10, 200, 60}, std::nullopt},
                      TextCase{"MiddleCenter", 4, Rect{60, 80, 200, 60}, std::nullopt},
                      TextCase{"LowerRight", 8, Rect{110, 170, 200, 60}, std::nullopt},
                      TextCase{"Clipped", 3, Rect{10, 100, 300, 40}, Rect{10, 100, 50, 40}}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

TEST_F(FrameRendererTest, AnchorsMoveTheInk) {
    // Draws the same two letters with the given anchor and returns the average position of the
    // pixels that differ from white.
    auto inkCentre = [&](int anchor) {
        TextCommand text;
        text.rect = Rect{0, 0, kWidth, kHeight};
        text.text = "Hi";
        text.pixelSize = 24;
        text.anchor = anchor;
        DrawList list;
        list.AddText(text);
        renderer.BeginFrame();
        renderer.DrawBackground(ToColor(kWhite));
        renderer.DrawCommands(list);
        const Picture frame = renderer.ReadPixels();
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!Near(PixelAt(frame, x, y), kWhite, 40)) sx += x, sy += y, ++n;
        // This check does not stop the lambda, so the divisions below guard against a count of
        // zero themselves.
        EXPECT_GT(n, 0);
        return std::pair{static_cast<float>(sx) / static_cast<float>(n ? n : 1),
                         static_cast<float>(sy) / static_cast<float>(n ? n : 1)};
    };
    const auto upperLeft = inkCentre(0);
    const auto centre = inkCentre(4);
    const auto lowerRight = inkCentre(8);
    EXPECT_LT(upperLeft.first, 40);
    EXPECT_LT(upperLeft.second, 30);
    // Half of 320 and of 240. The 8 pixels of slack are there because a glyph's ink is not centred
    // exactly within its line.
    EXPECT_NEAR(centre.first, 160, 8);
    EXPECT_NEAR(centre.second, 120, 8);
    EXPECT_GT(lowerRight.first, 280);
    EXPECT_GT(lowerRight.second, 210);
}

TEST_F(FrameRendererTest, TextThatGrowsTheAtlasDrawsAsItDoesOnceCached) {
    // Enough large distinct glyphs to outgrow the atlas within one command:
    // the first frame packs them (the atlas grows), the second finds them.
    TextCommand text;
    text.rect = Rect{0, 0, kWidth, kHeight};
    text.text =
        "ABCDEFGHIJKLM NOPQRSTUVWXYZ abcdefghijklm nopqrstuvwxyz 0123456789 !?%&@#$*+=<>[]{}";
    text.pixelSize = 120;
    text.wordWrap = true;
    DrawList list;
    list.AddText(text);
    // The renderer keeps its glyph atlas between calls, so the second call repeats the frame with
    // the glyphs already packed.
    auto draw = [&] {
        renderer.BeginFrame();
        renderer.DrawBackground(ToColor(kWhite));
        renderer.DrawCommands(list);
        return renderer.ReadPixels();
    };
    const Picture first = draw();
    const int grownHeight = renderer.Text().AtlasFor("", 120)->Height();
    // Makes sure that the growth really happened; otherwise the comparison below would prove
    // nothing about it.
    EXPECT_GT(grownHeight, 256) << "the atlas had to grow";
    const Picture second = draw();
    EXPECT_EQ(renderer.Text().AtlasFor("", 120)->Height(), grownHeight);
    EXPECT_GT(InkIn(first, kWhite, 0, 0, kWidth, kHeight), 1000);
    // Growth changes normalised coordinates: atlas row 128 is v 0.5 at a height of 256 but 0.25 at
    // 512. Coordinates worked out before the growth would show other glyphs, so the frames must
    // match byte for byte. EXPECT_TRUE keeps gtest from printing both buffers on failure.
    EXPECT_TRUE(first.rgba == second.rgba) << "glyphs packed before the atlas grew moved";
}

TEST_F(FrameRendererTest, TextOfAMissingFontDrawsNothingAndTheFrameGoesOn) {
    TextCommand text;
    text.rect = Rect{0, 0, 200, 50};
    text.text = "nothing";
    // A font that can't be loaded must cost only its own command: DrawCommands may not throw, and
    // the quad after it is still drawn.
    text.fontFile = "/nonexistent/font.ttf";
    DrawList list;
    list.AddText(text);
    list.AddQuad(QuadCommand::Solid({0, 100, 10, 10}, ToColor(kRed)));
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kWhite));
    renderer.DrawCommands(list);
    const Picture frame = renderer.ReadPixels();
    EXPECT_EQ(InkIn(frame, kWhite, 0, 0, kWidth, 60), 0);
    EXPECT_TRUE(Near(PixelAt(frame, 5, 105), kRed));
}

class MeshSnapshots : public FrameRendererTest {
protected:
    // A camera above and in front of the origin, looking at it along +z.
    Mat4 ViewProjection() const {
        // The matrices apply from right to left, view first and then projection. The cast keeps
        // the aspect ratio at 4:3; whole-number division would give 1.
        return Multiply(Perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100),
                        LookAt({0, 9, -9}, {0, 0, 0}, {0, 1, 0}));
    }
    // Reads the colour where a world point lands. The point goes through the camera only, so it
    // must already be in world space, with the mesh's own scaling left out.
    Rgb Seen(const Picture& frame, Vec3 world) const {
        float x = 0, y = 0;
        EXPECT_TRUE(ProjectToScreen(ViewProjection(), world, kWidth, kHeight, x, y));
        return PixelAt(frame, static_cast<int>(x), static_cast<int>(y));
    }
};

struct PlaneCase {
    const char* name;
    bool mirrored;   // local x scale -1, as video planes have
    bool flipRows;   // a picture-file texture
    float scaleV;    // the material's main-texture scale in v
    Rgb farLeft;     // seen at world (-2.5, 0, 2.5)
    Rgb nearRight;   // seen at world (2.5, 0, -2.5)
};

void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }

class PlaneSnapshots : public MeshSnapshots, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(PlaneSnapshots, TexturedPlaneAppearsWhereItProjects) {
    const PlaneCase& c = GetParam();
    const EngineTexture texture(Quadrants());
    MeshDraw plane;
    plane.mesh = Mesh::Plane;
    // Scaling sits rightmost so that it applies first, in the plane's own space. A factor of -1
    // also reverses the triangles' winding, and the plane has to be visible both ways.
    plane.mvp = Multiply(ViewProjection(), Scaling({c.mirrored ? -1.0f : 1.0f, 1, 1}));
    plane.texture = texture.Name();
    plane.flipRows = c.flipRows;
    plane.textureScale = {1, c.scaleV};
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kGrey));
    renderer.DrawMesh(plane);
    const Picture frame = Snapshot(std::string("plane-") + c.name);
    EXPECT_TRUE(Near(Seen(frame, {-2.5f, 0, 2.5f}), c.farLeft));
    EXPECT_TRUE(Near(Seen(frame, {2.5f, 0, -2.5f}), c.nearRight));
    // Together with the probes at 2.5 this brackets the plane's size as well as its position.
    EXPECT_TRUE(Near(Seen(frame, {7, 0, 0}), kGrey)) << "beside the plane";
    EXPECT_TRUE(Near(Seen(frame, {0, 0, 6}), kGrey)) << "behind the plane";
}

// flipRows and a v scale of -1 each turn the rows over. With neither or both, the far left is red;
// with just one it is blue. Leaving out the mirroring swaps left and right instead, so green is
// far left.
INSTANTIATE_TEST_SUITE_P(
    Materials, PlaneSnapshots,
    ::testing::Values(
        // A video frame on a video plane: upright, red (top-left) far left.
        PlaneCase{"VideoOnMirroredPlane", true, false, 1, kRed, kWhite},
        // A picture file flipped back by the material's (1, -1): upright too.
        PlaneCase{"PictureWithFlippedScale", true, true, -1, kRed, kWhite},
        PlaneCase{"PictureWithPlainScale", true, true, 1, kBlue, kGreen},
        PlaneCase{"VideoWithFlippedScale", true, false, -1, kBlue, kGreen},
        PlaneCase{"VideoOnPlainPlane", false, false, 1, kGreen, kBlue}),
    [](const ::testing::TestParamInfo<PlaneCase>& param) { return std::string(param.param.name); });

TEST_F(MeshSnapshots, TintColoursAndBlendsAMesh) {
    MeshDraw quad;
    quad.mesh = Mesh::Quad;
    // A 2 x 2 quad standing upright above the origin, tinted half red.
    quad.mvp = Multiply(ViewProjection(), Multiply(Translation({0, 1, 0}), Scaling({2, 2, 1})));
    quad.tint = Color{1, 0, 0, 0.5f};
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kGrey));
    renderer.DrawMesh(quad);
    const Picture frame = Snapshot("quad-tinted");
    // No texture is set, so the tint alone is blended over the grey: (255 + 128) / 2 is about 192
    // and (0 + 128) / 2 is 64.
    EXPECT_TRUE(Near(Seen(frame, {0, 1, 0}), Rgb{192, 64, 64}, 4));
    EXPECT_TRUE(Near(Seen(frame, {0, 2.5f, 0}), kGrey)) << "above the quad";
}

TEST_F(MeshSnapshots, QuadShowsAPictureFileUprightWithFlippedRows) {
    const EngineTexture texture(Quadrants());
    MeshDraw quad;
    quad.mesh = Mesh::Quad;
    // The quad spans x -2 to 2 and y 0 to 4, so the probes at x -1 and 1, y 1 and 3 are the
    // centres of its quarters.
    quad.mvp = Multiply(ViewProjection(), Multiply(Translation({0, 2, 0}), Scaling({4, 4, 1})));
    quad.texture = texture.Name();
    quad.flipRows = true;
    renderer.BeginFrame();
    renderer.DrawMesh(quad);
    const Picture frame = renderer.ReadPixels();
    EXPECT_TRUE(Near(Seen(frame, {-1, 3, 0}), kRed));
    EXPECT_TRUE(Near(Seen(frame, {1, 3, 0}), kGreen));
    EXPECT_TRUE(Near(Seen(frame, {-1, 1, 0}), kBlue));
    EXPECT_TRUE(Near(Seen(frame, {1, 1, 0}), kWhite));
}

TEST_F(MeshSnapshots, NearerMeshHidesTheFartherWhateverTheOrder) {
    MeshDraw nearer;
    nearer.mesh = Mesh::Quad;
    nearer.mvp = Multiply(ViewProjection(), Translation({0, 1, -2}));
    nearer.tint = ToColor(kRed);
    // Copies the mesh choice and the remaining settings; only the matrix and tint are replaced.
    MeshDraw farther = nearer;
    // Scaled by 4 around y 1, this quad spans y -1 to 3, which puts the probe at y 2.5 on it.
    farther.mvp = Multiply(ViewProjection(), Multiply(Translation({0, 1, 2}), Scaling({4, 4, 1})));
    farther.tint = ToColor(kBlue);
    renderer.BeginFrame();
    renderer.DrawMesh(nearer);
    renderer.DrawMesh(farther);
    const Picture frame = renderer.ReadPixels();
    EXPECT_TRUE(Near(Seen(frame, {0, 1, -2}), kRed));
    EXPECT_TRUE(Near(Seen(frame, {0, 2.5f, 2}), kBlue));
}

TEST_F(FrameRendererTest, ResizeFollowsTheScreen) {
    renderer.Resize(100, 60);
    renderer.BeginFrame();
    renderer.DrawBackground(ToColor(kGreen));
    const Picture frame = renderer.ReadPixels();
    EXPECT_EQ(frame.width, 100);
    EXPECT_EQ(frame.height, 60);
    // The last pixel of the new size: drawing must cover the resized area right up to its far
    // corner.
    EXPECT_TRUE(Near(PixelAt(frame, 99, 59), kGreen));
    // Sizes that can't be drawn to are reported by an exception, both when resizing and when
    // constructing.
    EXPECT_THROW(renderer.Resize(0, 60), std::runtime_error);
    EXPECT_THROW(FrameRenderer(100000, 10), std::runtime_error);
}

}  // namespace
}  // namespace engine::render
