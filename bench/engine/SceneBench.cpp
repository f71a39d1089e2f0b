// What a scene's size and depth cost: loading a scene file of 100, 1 000 and
// 10 000 objects, and one frame of it, with the objects side by side at the
// root ("flat") or nested in chains of up to 1 000 levels ("chain": one chain
// of 100 or 1 000, ten chains of 1 000). Every object has a renderer drawing
// a small quad and a behaviour whose Update turns it; one more behaviour
// lists every renderer each frame, as the app's scripts find their objects.
// A frame is Engine::RunFrame (Awake and Start once, then every Update, the
// finds, the end of the frame); a drawn frame adds the drawing of the scene
// on a 1080 x 1920 screen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/render/FrameDrawer.h"
#include "platform/gl/EglContext.h"

namespace {

using namespace engine;

class Turner : public ScriptBehaviour {
public:
    void Update() override {
        auto t = transform();
        t->set_localRotation(t->localRotation() * Quaternion::Euler(0, 0, 0.5f));
    }
};
const Registrar<Turner> kTurner("Turner");

class RendererCounter : public ScriptBehaviour {
public:
    void Update() override { benchmark::DoNotOptimize(Object::FindObjectsOfType<Renderer>().size()); }
};
const Registrar<RendererCounter> kRendererCounter("RendererCounter");

constexpr int kChainLevels = 1000;

enum Shape { kFlat = 0, kChain = 1 };

// A root object is scaled down so that its quad covers about 55 x 55 pixels;
// the objects below it inherit the scale: flat or chained, the same pixels
// are drawn.
std::string ObjectOpen(int index, bool root) {
    return R"({"name": "O)" + std::to_string(index) + (root ? R"(", "transform": {"scale": [0.1, 0.1, 1]})" : "\"") +
           R"(, "components": [)"
           R"({"type": "Renderer", "fields": {"mesh": "Quad"}}, {"type": "Turner"}], "children": [)";
}

std::string SceneText(int objects, Shape shape) {
    std::string text = R"({"objects": [)"
                       R"({"name": "Camera", "transform": {"position": [0, 0, -3]},)"
                       R"( "components": [{"type": "Camera"}, {"type": "RendererCounter"}]})";
    const int levels = shape == kFlat ? 1 : std::min(objects, kChainLevels);
    for (int first = 0; first < objects; first += levels) {
        for (int i = 0; i < levels; ++i) text += (i == 0 ? ", " : "") + ObjectOpen(first + i, i == 0);
        for (int i = 0; i < levels; ++i) text += "]}";
    }
    return text + "]}";
}

void Describe(benchmark::State& state, int objects, Shape shape) {
    state.SetLabel(shape == kFlat ? "flat" : "chain of " + std::to_string(std::min(objects, kChainLevels)));
    state.counters["objects"] = objects;
}

void BM_LoadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const auto shape = static_cast<Shape>(state.range(1));
    const std::string text = SceneText(objects, shape);
    for (auto _ : state) {
        SceneLoader::LoadText(text, "bench.json");
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
    }
    Describe(state, objects, shape);
}

void RunFrames(benchmark::State& state, bool drawn) {
    const int objects = static_cast<int>(state.range(0));
    const auto shape = static_cast<Shape>(state.range(1));
    static gl::EglContext* context = new gl::EglContext;  // one for the whole run
    context->MakeCurrent();
    Engine::Reset();
    Screen::Configure(1080, 1920, 326);
    render::FrameDrawer drawer;
    if (drawn) Engine::SetHook(FrameHook::Draw, [&drawer] { drawer.DrawFrame(); });
    SceneLoader::LoadText(SceneText(objects, shape), "bench.json");
    Engine::RunFrame();  // Awake and Start
    for (auto _ : state) Engine::RunFrame();
    Engine::SetHook(FrameHook::Draw, {});
    Engine::Reset();
    Describe(state, objects, shape);
}

void BM_Frame(benchmark::State& state) { RunFrames(state, false); }
void BM_DrawnFrame(benchmark::State& state) { RunFrames(state, true); }

void Sizes(benchmark::internal::Benchmark* b) {
    for (int objects : {100, 1000, 10000})
        for (int shape : {kFlat, kChain}) b->Args({objects, shape});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadScene)->Apply(Sizes);
BENCHMARK(BM_Frame)->Apply(Sizes);
// The GL driver draws on threads of its own: a drawn frame is wall time.
BENCHMARK(BM_DrawnFrame)->Apply(Sizes)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
