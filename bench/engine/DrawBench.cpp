// What drawing a full menu costs per frame, on a 1080 x 1920 screen: the
// draw list an options menu produces (blocker, title bar, rows of toggles
// with their labels, a note, a close button), its text layout alone, and a
// whole frame read back as a snapshot would be.

#include "platform/engine/render/FrameRenderer.h"
#include "platform/engine/text/DefaultFont.h"
#include "platform/engine/text/FontCache.h"
#include "platform/engine/text/TextLayout.h"
#include "platform/gl/EglContext.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine::render;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Members are built in declaration order, so the GL context exists before the renderer and the
// texture that need it. The constructor then records the whole menu once, and the benchmarks
// replay that list without changing it.
struct Scene {
    gl::EglContext context;
    FrameRenderer renderer{kWidth, kHeight};
    PictureTexture rowBackground;
    DrawList menu;

    Scene() {
        // One picture serves the title bar, the rows and the close button. The quads carry only
        // its texture name, so the name is read after the upload and rowBackground has to live as
        // long as the list is drawn.
        rowBackground.Upload(Picture::Filled(800, 80, 40, 60, 90, 230));
        const unsigned texture = rowBackground.View().name;
        const float w = kWidth;
        // Keeps the 800 x 80 shape of the picture at full screen width: 80 * 1080 / 800 = 108
        // pixels a row, and 129.6 for the title bar at 1.2 rows.
        const float row = 80.0f * w / 800.0f;
        const Transform2D none;
        menu.AddQuad(QuadCommand::Solid({0, 0, w, kHeight}, {0, 0, 0, 0.6f}));
        menu.AddQuad(QuadCommand::Textured({0, 0, w, row * 1.2f}, texture));
        menu.AddText(Text({0, 0, w, row * 1.2f}, "Options", 4, 48));
        const char* rows[] = {"Show the information text", "Play videos full screen",
                              "Flash", "Continuous auto-focus", "Extended tracking",
                              "Front camera", "Back camera", "Object tracker"};
        // Rows start right under the title bar at 129.6; eight of 108 pixels leave y at 993.6,
        // where the note begins.
        float y = row * 1.2f;
        for (const char* label : rows) {
            menu.AddQuad(QuadCommand::Textured({0, y, w, row}, texture), Rect{0, 0, w, kHeight});
            TextCommand text = Text({0, y, w, row}, label, 3, 36);
            text.contentOffset = {0.08f * w, 0};
            menu.AddText(text, Rect{0, 0, w, kHeight});
            y += row;
        }
        TextCommand note = Text({0, y, w, row * 2},
                                "Double tap the camera view to open this menu again; the back "
                                "button closes it.",
                                3, 28);
        // The note is the one text here that wraps; its rectangle is two rows high, 216 pixels,
        // and y is not advanced past it.
        note.wordWrap = true;
        menu.AddText(note);
        // The pivot is the middle of the close button: it starts at y + 2.5 rows and is one row
        // high, so its centre lies at y + 3 rows. Scaling by 1.05 therefore grows it evenly, from
        // 540 x 108 to 567 x 113.4. Quad and label take the same transform, which keeps the label
        // centred on its button.
        const Transform2D pressed = Transform2D::ScaleAbout({1.05f, 1.05f}, {w / 2, y + row * 3});
        menu.AddQuad(QuadCommand::Textured({w / 4, y + row * 2.5f, w / 2, row}, texture), std::nullopt,
                     pressed);
        menu.AddText(Text({w / 4, y + row * 2.5f, w / 2, row}, "Close", 4, 40), std::nullopt,
                     pressed);
    }

    // Sets what every text of the menu needs; word wrap and content offset keep their defaults
    // unless the caller changes them afterwards. The anchor stays a plain number until layout
    // converts it.
    static TextCommand Text(const Rect& rect, const std::string& text, int anchor, int size) {
        TextCommand command;
        command.rect = rect;
        command.text = text;
        command.anchor = anchor;
        command.pixelSize = size;
        command.color = {1, 1, 1, 1};
        return command;
    }
};

// Built by whichever benchmark asks first, before its timed loop starts. It is never deleted, so
// no GL object is torn down during process exit.
Scene& Shared() {
    static Scene* scene = new Scene;  // one context for the whole run
    return *scene;
}

void BM_DrawMenuList(benchmark::State& state) {
    Scene& scene = Shared();
    for (auto _ : state) {
        scene.renderer.BeginFrame();
        scene.renderer.DrawBackground(Color{0.2f, 0.2f, 0.2f, 1});
        scene.renderer.DrawCommands(scene.menu);
        // GL may only queue the commands; waiting for them here makes the iteration include the
        // drawing itself.
        glFinish();
    }
    state.counters["commands"] = static_cast<double>(scene.menu.commands.size());
}
BENCHMARK(BM_DrawMenuList)->Unit(benchmark::kMillisecond);

// Walks the same recorded list but issues no GL drawing. Looking up the face for each text's pixel
// size is inside the timed loop, so it counts along with the layout.
void BM_LayoutMenuTexts(benchmark::State& state) {
    Scene& scene = Shared();
    for (auto _ : state) {
        for (const DrawCommand& command : scene.menu.commands) {
            // The content is a variant, so this gives null for a quad and the quad is skipped.
            const auto* text = std::get_if<TextCommand>(&command.content);
            if (text == nullptr) continue;
            auto face = engine::text::FontCache::Shared().Get(engine::text::DefaultFontPath(),
                                                               text->pixelSize);
            auto layout = engine::text::LayoutText(
                *face, text->text, {text->rect.x, text->rect.y, text->rect.width, text->rect.height},
                engine::text::AnchorFromInt(text->anchor), text->wordWrap,
                {text->contentOffset.x, text->contentOffset.y});
            benchmark::DoNotOptimize(layout);
        }
    }
}
BENCHMARK(BM_LayoutMenuTexts)->Unit(benchmark::kMicrosecond);

void BM_DrawMenuAndReadBack(benchmark::State& state) {
    Scene& scene = Shared();
    for (auto _ : state) {
        scene.renderer.BeginFrame();
        scene.renderer.DrawBackground(Color{0.2f, 0.2f, 0.2f, 1});
        scene.renderer.DrawCommands(scene.menu);
        // Reading the pixels needs the finished frame, so this takes the place of glFinish in the
        // plain drawing benchmark.
        Picture frame = scene.renderer.ReadPixels();
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}
BENCHMARK(BM_DrawMenuAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
