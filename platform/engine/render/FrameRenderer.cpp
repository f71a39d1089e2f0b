/*
 * Draws each layer of a frame into one off-screen framebuffer and reads it back. BeginFrame comes
 * first, because it resets the colour and depth left by the previous frame; later draws then cover
 * earlier ones in call order, except that meshes are also depth-tested among themselves. The draw
 * calls go through Prepare, which binds the framebuffer and sets blending and depth, so none
 * relies on the state an earlier one left. 2D content is given in top-left pixels and mapped by
 * ScreenToClip, while meshes bring their own matrix.
 */
#include "platform/engine/render/FrameRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine::render {

namespace {

// Pixels, top-left origin, to clip space.
Mat4 ScreenToClip(int width, int height) {
    // The negative y scale turns pixel rows, which grow downwards, into clip space, which grows
    // upwards. At width 800, x = 0 gives -1 and x = 800 gives 2 - 1 = 1; y = 0 gives 1 and y =
    // height gives -1.
    Mat4 m = Identity();
    m[0] = 2.0f / static_cast<float>(width);
    m[5] = -2.0f / static_cast<float>(height);
    m[12] = -1.0f;
    m[13] = 1.0f;
    return m;
}

// `inner` scaled to cover (or fit in) `outer`, centred, aspect kept.
Rect ScaledInto(float innerWidth, float innerHeight, float outerWidth, float outerHeight,
                bool cover) {
    // The larger ratio covers, the smaller one fits. A 100x50 picture in 200x200 has ratios 2 and
    // 4: covering gives 400x200 at x = -100, fitting gives 200x100 at y = 50. The inner sizes must
    // not be zero.
    const float sx = outerWidth / innerWidth;
    const float sy = outerHeight / innerHeight;
    const float s = cover ? std::max(sx, sy) : std::min(sx, sy);
    const float w = innerWidth * s;
    const float h = innerHeight * s;
    return Rect{(outerWidth - w) / 2, (outerHeight - h) / 2, w, h};
}

}  // namespace

// The framebuffer is the first member, so its context and size checks throw before the other
// drawing members are built.
FrameRenderer::FrameRenderer(int width, int height)
    : framebuffer_(std::make_unique<Framebuffer>(width, height)) {}

void FrameRenderer::Resize(int width, int height) {
    if (width == Width() && height == Height()) return;
    // The new framebuffer is complete before the old one is released, so a size that throws leaves
    // the old one in use.
    framebuffer_ = std::make_unique<Framebuffer>(width, height);
}

void FrameRenderer::BeginFrame(const Color& clear) {
    framebuffer_->Bind();
    // glClear obeys the scissor box and the depth mask, so a leftover clip or a disabled mask
    // would leave part of the last frame in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void FrameRenderer::Prepare(Depth depth) {
    framebuffer_->Bind();
    glEnable(GL_BLEND);
    // Colour blends by the source's alpha; the frame's own alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // ScreenToClip's flip reverses the winding of 2D triangles, and meshes may be seen from either
    // side, so culling stays off.
    glDisable(GL_CULL_FACE);
    if (depth == Depth::Test) {
        glEnable(GL_DEPTH_TEST);
        // At equal depth the mesh drawn later wins. Translucent meshes write depth too, so
        // whatever should show through them must be drawn first.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
    } else {
        // With the test disabled GL writes no depth either, so 2D layers leave the meshes' depth
        // values as they were.
        glDisable(GL_DEPTH_TEST);
    }
}

void FrameRenderer::DrawScreenRect(const Rect& rect, float u0, float v0, float u1, float v1,
                                   const FillStyle& style) {
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    const Vertex a{x0, y0, 0, u0, v0}, b{x1, y0, 0, u1, v0}, c{x1, y1, 0, u1, v1},
        d{x0, y1, 0, u0, v1};
    const Vertex vertices[] = {a, b, c, a, c, d};
    pipeline_.Draw(ScreenToClip(Width(), Height()), vertices, 6, style);
}

void FrameRenderer::DrawBackground(const Color& color) {
    Prepare(Depth::Off);
    glDisable(GL_SCISSOR_TEST);
    FillStyle style;
    style.color = color;
    DrawScreenRect(Rect{0, 0, static_cast<float>(Width()), static_cast<float>(Height())}, 0, 0, 0,
                   0, style);
}

void FrameRenderer::DrawPicture(const TextureView& texture, bool cover) {
    // Besides skipping an absent texture, this keeps ScaledInto from dividing by zero.
    if (texture.name == 0 || texture.width <= 0 || texture.height <= 0) return;
    Prepare(Depth::Off);
    glDisable(GL_SCISSOR_TEST);
    const Rect placed =
        ScaledInto(static_cast<float>(texture.width), static_cast<float>(texture.height),
                   static_cast<float>(Width()), static_cast<float>(Height()), cover);
    FillStyle style;
    style.fill = Fill::Texture;
    style.texture = texture.name;
    // The v coordinate runs 0 to 1 down the screen when the first row is the top one, and 1 to 0
    // otherwise, so both kinds show upright.
    const float top = texture.firstRowOnTop ? 0.0f : 1.0f;
    DrawScreenRect(placed, 0, top, 1, 1 - top, style);
}

void FrameRenderer::DrawBackground(const TextureView& texture) { DrawPicture(texture, true); }

void FrameRenderer::DrawBackground(const Picture& picture) {
    // The picture is uploaded again on each call. Backgrounds and full-screen pictures have
    // separate textures, so alternating between them does not force a reallocation when their
    // sizes differ.
    backgroundPicture_.Upload(picture);
    DrawPicture(backgroundPicture_.View(), true);
}

void FrameRenderer::DrawFullScreen(const TextureView& texture) {
    // Fitting can leave bars beside the picture; black hides whatever was drawn there before.
    DrawBackground(Color{0, 0, 0, 1});
    DrawPicture(texture, false);
}

void FrameRenderer::DrawFullScreen(const Picture& picture) {
    fullScreenPicture_.Upload(picture);
    DrawFullScreen(fullScreenPicture_.View());
}

void FrameRenderer::DrawMesh(const MeshDraw& mesh) {
    Prepare(Depth::Test);
    glDisable(GL_SCISSOR_TEST);
    const auto vertices = MeshVertices(mesh.mesh);
    FillStyle style;
    style.fill = Fill::Texture;
    style.texture = mesh.texture;
    style.color = mesh.tint;
    style.uvScale = mesh.textureScale;
    style.uvOffset = mesh.textureOffset;
    style.repeat = true;
    style.flipRows = mesh.flipRows;
    pipeline_.Draw(mesh.mvp, vertices.data(), vertices.size(), style);
}

// Sets the scissor box for one command, and returns false when nothing of it can show, so that
// DrawCommands skips it.
bool FrameRenderer::ApplyClip(const DrawCommand& command) {
    if (!command.clip) {
        glDisable(GL_SCISSOR_TEST);
        return true;
    }
    const Rect clip = command.transform.Apply(*command.clip);
    // Edges are rounded rather than sizes, so clips that share an edge leave no gap or overlap. In
    // a frame 600 high, a clip from y = 100 to 150 becomes a scissor box at y = 450, 50 high.
    const int left = std::clamp(static_cast<int>(std::lround(clip.x)), 0, Width());
    const int top = std::clamp(static_cast<int>(std::lround(clip.y)), 0, Height());
    const int right = std::clamp(static_cast<int>(std::lround(clip.x + clip.width)), 0, Width());
    const int bottom = std::clamp(static_cast<int>(std::lround(clip.y + clip.height)), 0, Height());
    if (right <= left || bottom <= top) return false;
    glEnable(GL_SCISSOR_TEST);
    // The scissor box counts rows from the bottom of the framebuffer.
    glScissor(left, Height() - bottom, right - left, bottom - top);
    return true;
}

void FrameRenderer::DrawCommands(const DrawList& list) {
    Prepare(Depth::Off);
    const Mat4 screen = ScreenToClip(Width(), Height());
    for (const DrawCommand& command : list.commands) {
        if (!ApplyClip(command)) continue;
        if (const auto* quad = std::get_if<QuadCommand>(&command.content)) {
            FillStyle style;
            style.fill = Fill::Texture;
            style.texture = quad->texture;
            style.color = quad->color;
            const Rect rect = command.transform.Apply(quad->rect);
            DrawScreenRect(rect, quad->uv.x, quad->uv.y, quad->uv.x + quad->uv.width,
                           quad->uv.y + quad->uv.height, style);
        } else if (const auto* text = std::get_if<TextCommand>(&command.content)) {
            // Text receives the transform alongside the screen matrix, whereas a quad's rectangle
            // is transformed here first.
            text_.Draw(pipeline_, screen, *text, command.transform);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

Picture FrameRenderer::ReadPixels() { return framebuffer_->Read(); }

// The qualified name is needed, because inside the class WritePng means this member.
void FrameRenderer::WritePng(const std::string& path) { render::WritePng(path, ReadPixels()); }

}  // namespace engine::render
