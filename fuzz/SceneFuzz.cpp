// Fuzz target of the scene reader: every input is read as a scene file by
// the engine's loader, with the app's component types registered and the
// app's resource folder, as `arviewer --scene` reads one. The loader must
// build the scene or refuse it with one SceneError and leave no object
// behind; anything else (a crash, a sanitizer report, another exception
// escaping, objects left after a refusal) is a finding. With ARV_FUZZ_VERBOSE
// set, each refusal's message is printed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/kit/Kit.h"

namespace {

bool AnySceneObjectLeft() {
    for (const auto& object : engine::ObjectStore::All())
        if (std::dynamic_pointer_cast<engine::GameObject>(object) || std::dynamic_pointer_cast<engine::Component>(object))
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Engine::Reset();
    kit::Kit::Reset();
    engine::Resources::SetRoot(ARV_FUZZ_RESOURCES);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::SceneLoader::LoadText(text, "fuzz.json");
    } catch (const engine::SceneError& refusal) {
        if (std::getenv("ARV_FUZZ_VERBOSE") != nullptr) std::fprintf(stderr, "%s\n", refusal.what());
        if (AnySceneObjectLeft()) {
            std::fputs("a refused scene left objects behind\n", stderr);
            std::abort();
        }
    }
    engine::Engine::Reset();
    kit::Kit::Reset();
    return 0;
}
