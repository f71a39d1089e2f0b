#pragma once
// Draws one frame of the screen into an off-screen framebuffer: a
// background, world-space meshes, the GUI's draw list, or a full-screen
// picture, and reads the result back as a picture or a PNG file.
//
// Every call needs the GL context that was current when the renderer was
// made (the engine's main thread).

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Framebuffer.h"
#include "platform/engine/render/Meshes.h"
#include "platform/engine/render/Picture.h"
#include "platform/engine/render/PictureTexture.h"
#include "platform/engine/render/QuadPipeline.h"
#include "platform/engine/render/TextDrawer.h"

#include <memory>
#include <string>

namespace engine::render {

class FrameRenderer {
public:
    // A framebuffer of `width` x `height` pixels. Throws std::runtime_error
    // without a current GL context or for a size the driver cannot hold.
    FrameRenderer(int width, int height);

    int Width() const { return framebuffer_->Width(); }
    int Height() const { return framebuffer_->Height(); }
    // Makes the framebuffer `width` x `height` when it is another size (the
    // screen turned); its contents are then undefined until drawn.
    void Resize(int width, int height);

    // Starts a frame: the framebuffer is cleared to `clear`.
    void BeginFrame(const Color& clear = Color{0, 0, 0, 1});

    // Backgrounds fill the whole screen: a colour, or a picture scaled to
    // cover the screen with its aspect kept (the overflow is cut evenly on
    // both sides).
    void DrawBackground(const Color& color);
    void DrawBackground(const TextureView& texture);
    void DrawBackground(const Picture& picture);

    // A world-space mesh, depth-tested against the meshes drawn before in
    // this frame.
    void DrawMesh(const MeshDraw& mesh);

    // The 2D commands in list order, each clipped and transformed as it says.
    void DrawCommands(const DrawList& list);

    // A picture shown whole and as large as fits, centred on black.
    void DrawFullScreen(const TextureView& texture);
    void DrawFullScreen(const Picture& picture);

    // The frame as drawn so far, rows top first.
    Picture ReadPixels();
    // The frame as a PNG file; throws std::runtime_error when it cannot be
    // written.
    void WritePng(const std::string& path);

    // The text drawing, for callers that want its atlases.
    TextDrawer& Text() { return text_; }

private:
    enum class Depth { Off, Test };
    void Prepare(Depth depth);
    // Fills the screen rectangle `rect` with the texture's part between the
    // texture coordinates (u0, v0) at the top-left and (u1, v1) at the
    // bottom-right corner.
    void DrawScreenRect(const Rect& rect, float u0, float v0, float u1, float v1,
                        const FillStyle& style);
    void DrawPicture(const TextureView& texture, bool cover);
    bool ApplyClip(const DrawCommand& command);

    std::unique_ptr<Framebuffer> framebuffer_;
    QuadPipeline pipeline_;
    TextDrawer text_;
    PictureTexture backgroundPicture_;
    PictureTexture fullScreenPicture_;
};

}  // namespace engine::render
