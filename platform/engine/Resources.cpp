#include "platform/engine/Resources.h"

namespace engine {

namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path folder) { Root() = std::move(folder); }
const std::filesystem::path& Resources::root() { return Root(); }
void Resources::RegisterLoader(const std::string&, Loader) {}
Ref<Object> Resources::Load(const std::string& path) {
    return LoadMatching(path, [](const Object&) { return true; });
}
Ref<Object> Resources::LoadMatching(const std::string&, const std::function<bool(const Object&)>&) { return {}; }
void Resources::UnloadAsset(const Ref<Object>&) {}

}  // namespace engine
