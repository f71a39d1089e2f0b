// What the Repaint list looks like once drawn: the GUI's rectangles, clips,
// matrix and text reach the frame where they should.

#include <array>

#include "platform/engine/render/FrameRenderer.h"
#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUI;
using engine::GUILayout;
using engine::GUIUtility;

// Draws the Repaint list into a real 200 x 200 frame and checks single pixels, a few units inside
// and outside each expected edge.
class GuiDrawnTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Has to follow GuiTest::SetUp, which configures 480 x 800. The size matches the
        // renderer's in Draw, so one GUI unit is one pixel.
        engine::Screen::Configure(200, 200, 160);
        red.normal.background = Swatch(255, 0, 0);
        red.normal.textColor = engine::Color::white();
    }
    // Frame leaves the commands of its Repaint pass in the runner; they are then drawn over opaque
    // black and read back.
    engine::render::Picture Draw(const std::function<void()>& onGUI) {
        Frame(onGUI);
        engine::render::FrameRenderer renderer(200, 200);
        renderer.BeginFrame(engine::render::Color{0, 0, 0, 1});
        renderer.DrawCommands(engine::GUIPassRunner::RepaintList());
        return renderer.ReadPixels();
    }
    static std::array<int, 3> At(const engine::render::Picture& p, int x, int y) {
        const std::uint8_t* px = p.At(x, y);
        return {px[0], px[1], px[2]};
    }
    engine::GUIStyle red;
};

constexpr std::array<int, 3> kRed{255, 0, 0}, kBlack{0, 0, 0};

TEST_F(GuiDrawnTest, BoxInAnAreaIsDrawnOffsetAndClipped) {
    const auto picture = Draw([&] {
        GUILayout::BeginArea(Rect(50, 50, 100, 100));
        GUI::Box(Rect(-20, 10, 60, 30), "", red);  // reaches 20 left of the area
        GUILayout::EndArea();
    });
    // The box covers x 30 to 90 and y 60 to 90 on the screen, and the area cuts away what is left
    // of 50. That leaves 50 to 90 across.
    EXPECT_EQ(At(picture, 52, 65), kRed);
    EXPECT_EQ(At(picture, 88, 78), kRed);
    EXPECT_EQ(At(picture, 40, 65), kBlack) << "cut by the area";
    EXPECT_EQ(At(picture, 95, 65), kBlack) << "right of the box";
    EXPECT_EQ(At(picture, 60, 55), kBlack) << "above the box";
}

TEST_F(GuiDrawnTest, ScaledBoxCoversWhereTheMatrixPutsIt) {
    const auto picture = Draw([&] {
        // An edge at 90 moves to 100 + 2 * (90 - 100) = 80 and one at 110 to 120, so the probes
        // sit just either side of 80 and 120.
        GUIUtility::ScaleAroundPivot(Vector2(2, 2), Vector2(100, 100));
        GUI::Box(Rect(90, 90, 20, 20), "", red);  // becomes (80, 80, 40, 40)
    });
    EXPECT_EQ(At(picture, 82, 82), kRed);
    EXPECT_EQ(At(picture, 117, 117), kRed);
    EXPECT_EQ(At(picture, 78, 100), kBlack);
    EXPECT_EQ(At(picture, 121, 100), kBlack);
}

TEST_F(GuiDrawnTest, LabelTextShowsInsideItsRectangleOnly) {
    engine::GUIStyle text;
    text.normal.textColor = engine::Color::white();
    text.fontSize = 24;
    text.alignment = engine::TextAnchor::MiddleCenter;
    const auto picture = Draw([&] { GUI::Label(Rect(20, 80, 160, 40), "Quit", text); });
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // White text on black has grey edges; counting from half brightness up leaves the
            // faint ones out.
            if (At(picture, x, y)[0] < 128) continue;
            const bool inside = x >= 20 && x < 180 && y >= 80 && y < 120;
            (inside ? lit : litOutside)++;
        }
    // Without this, a label that drew nothing would pass the check below.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litOutside, 0);
}

}  // namespace
}  // namespace guitest
