// What the GUI passes of one frame cost on a 1080 x 1920 screen: an options
// menu of pixel-placed controls (with and without a tap going through it),
// and an information screen laid out automatically (area, scroll view, a
// long word-wrapped label). Only the GUI side is measured here: building the
// draw list, not drawing it.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUI.h"
#include "platform/engine/gui/GUILayout.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/engine/gui/GUIUtility.h"
#include "platform/gl/EglContext.h"

namespace {

using namespace engine;

constexpr float kWidth = 1080;
constexpr float kHeight = 1920;

// A single opaque pixel is enough for a flat colour, since the style's background is stretched
// over the control.
Ref<Texture2D> Swatch(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Texture2D::CreateWithPixels(1, 1, {r, g, b, 255});
}

// Holds what outlives a pass: the GL context, the styles, and the toggle and scroll values that
// the GUI calls take in and hand back. The context is declared first, so it exists before any
// swatch is created.
struct Scene {
    gl::EglContext context;
    std::shared_ptr<GUIStyle> blocker = std::make_shared<GUIStyle>();
    std::shared_ptr<GUIStyle> row = std::make_shared<GUIStyle>();
    std::shared_ptr<GUIStyle> button = std::make_shared<GUIStyle>();
    bool toggles[8] = {};
    Vector2 scroll;
    std::string info;

    Scene() {
        Engine::Reset();
        Screen::Configure(static_cast<int>(kWidth), static_cast<int>(kHeight), 326);
        GUIPassRunner::Install();
        blocker->normal.background = Swatch(0, 0, 0);
        row->normal.background = Swatch(40, 60, 90);
        row->active.background = Swatch(60, 80, 110);
        row->onNormal.background = Swatch(80, 120, 160);
        row->alignment = TextAnchor::MiddleLeft;
        row->contentOffset = Vector2(0.08f * kWidth, 0);
        row->fontSize = 36;
        button->normal.background = Swatch(200, 200, 200);
        button->alignment = TextAnchor::MiddleCenter;
        button->fontSize = 36;
        // Forty copies of a 74-character sentence give 2960 characters, enough to make word
        // wrapping a real part of the information screen's cost.
        for (int i = 0; i < 40; ++i)
            info += "Point the camera at one of the pictures and its video plays on top of it. ";
    }

    // Runs from top to bottom once per pass, whatever the event. Sizes are given for a screen 800
    // wide and scaled by 1080 / 800 = 1.35; the close button is placed from the bottom edge
    // instead, at 1920 - 135 = 1785.
    void Menu() {
        const float unit = kWidth / 800.0f;
        GUI::Box(Rect(0, 0, kWidth, kHeight), "", blocker);
        GUI::Label(Rect(0, 0, kWidth, 96 * unit), "Options", row);
        const char* labels[] = {"Show the information text", "Play videos full screen", "Flash",
                                "Continuous auto-focus", "Extended tracking", "Front camera",
                                "Back camera", "Object tracker"};
        float y = 96;
        // Here y stays in unscaled units, running from 96 to 656 for the rows and ending at 736
        // for the label below. Each returned value is stored back, so a tap's change reaches the
        // following pass.
        for (int i = 0; i < 8; ++i, y += 80) toggles[i] = GUI::Toggle(Rect(0, y * unit, kWidth, 80 * unit), toggles[i], labels[i], row);
        GUI::Label(Rect(0, y * unit, kWidth, 53 * unit), "Double tap to open this menu", row);
        GUI::Button(Rect(0, kHeight - 100 * unit, kWidth, 70 * unit), "Close", button);
    }

    // Sizes are given for a screen 480 wide and scaled by 2.25. Each Begin call must be closed by
    // its End call in reverse order, in every pass, or the layout groups no longer match.
    void InfoScreen() {
        const float s = kWidth / 480.0f;
        GUI::Box(Rect(0, 0, kWidth, 80 * s), "About", row);
        GUILayout::BeginArea(Rect(20 * s, 85 * s, kWidth - 20 * s, kHeight - 200 * s));
        // The returned position is kept in the scene and passed in again, so scrolling carries
        // over between passes.
        scroll = GUILayout::BeginScrollView(scroll, GUILayout::Width(kWidth - 20 * s),
                                            GUILayout::Height(kHeight - 195 * s));
        GUILayout::BeginHorizontal();
        GUILayout::Label(info);
        GUILayout::FlexibleSpace();
        GUILayout::EndHorizontal();
        GUILayout::EndScrollView();
        GUILayout::EndArea();
        // Starting at a sixth of the width and two thirds wide, the button runs from 180 to 900
        // and is centred.
        GUI::Button(Rect(kWidth / 6, kHeight - 90 * s, kWidth / 1.5f, 60 * s), "Close", button);
    }
};

// Built on the first call, outside the timed loops. All benchmarks here share it, so toggle and
// scroll values carry over from one to the next.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Plays one frame: Layout first, so automatic layout has its sizes, then the optional press and
// release, and Repaint last, which fills the draw list. In the menu the point (540, 500) falls in
// the fourth toggle, which spans 453.6 to 561.6.
void RunFrame(const std::function<void()>& onGUI, bool tap) {
    const Vector2 at(540, 500);
    GUIPassRunner::RunPass(EventType::Layout, at, {onGUI});
    if (tap) {
        GUIPassRunner::RunPass(EventType::MouseDown, at, {onGUI});
        GUIPassRunner::RunPass(EventType::MouseUp, at, {onGUI});
    }
    GUIPassRunner::RunPass(EventType::Repaint, at, {onGUI});
}

void BM_MenuFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    auto onGUI = [&] { scene.Menu(); };
    for (auto _ : state) RunFrame(onGUI, false);
    // Read after the loop, so it counts the commands of the last Repaint pass.
    state.counters["commands"] = static_cast<double>(GUIPassRunner::RepaintList().commands.size());
}
BENCHMARK(BM_MenuFrame);

// Runs four passes per iteration where the plain menu frame runs two; the difference between both
// is the cost of the press and release.
void BM_MenuFrameWithTap(benchmark::State& state) {
    Scene& scene = TheScene();
    auto onGUI = [&] { scene.Menu(); };
    for (auto _ : state) RunFrame(onGUI, true);
}
BENCHMARK(BM_MenuFrameWithTap);

// Repaint alone, with no Layout pass before it in the loop. That suits the menu because all its
// controls have explicit rectangles; the information screen depends on a Layout pass.
void BM_MenuRepaintPass(benchmark::State& state) {
    Scene& scene = TheScene();
    auto onGUI = [&] { scene.Menu(); };
    for (auto _ : state) GUIPassRunner::RunPass(EventType::Repaint, {}, {onGUI});
}
BENCHMARK(BM_MenuRepaintPass);

void BM_InfoScreenFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    auto onGUI = [&] { scene.InfoScreen(); };
    for (auto _ : state) RunFrame(onGUI, false);
    state.counters["commands"] = static_cast<double>(GUIPassRunner::RepaintList().commands.size());
}
BENCHMARK(BM_InfoScreenFrame);

}  // namespace

BENCHMARK_MAIN();
