/*
 * Scans the targets each frame and either shows the content of the first visible one or clears
 * what is shown. The two lists are joined by index, and currentIndex remembers the entry on show,
 * so a target that stays visible causes no new copy. An index of -1 means that nothing is current;
 * a valid index with an empty instance means that the entry has no prefab.
 */
#include "scripts/video/TargetContentSpawner.h"

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/KitTypes.h"

namespace scripts {

struct TargetContentSpawnerFields {
    static void Describe(engine::TypeBuilder<TargetContentSpawner>& t) {
        t.Field("targets", &TargetContentSpawner::targets, engine::FieldOptions().Saved());
        t.Field("prefabs", &TargetContentSpawner::prefabs, engine::FieldOptions().Saved());
    }
};

namespace {

const engine::Registrar<TargetContentSpawner> kRegistrar("TargetContentSpawner",
                                                         TargetContentSpawnerFields::Describe);

}  // namespace

void TargetContentSpawner::Update() {
    for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
        if (IsTracked(i)) {
            Show(i);
            // The earliest entry wins when several targets are visible, and the clearing below is
            // reached only when none is.
            return;
        }
    }
    // Runs in every frame without a visible target, so the garbage collection count grows even
    // when there is no copy to remove.
    ClearCurrent();
}

bool TargetContentSpawner::IsTracked(int index) const {
    return IsValidTarget(index) && kit::IsVisibleStatus(targets[static_cast<std::size_t>(index)]->CurrentStatus());
}

bool TargetContentSpawner::IsValidTarget(int index) const {
    return index >= 0 && index < static_cast<int>(targets.size()) && targets[static_cast<std::size_t>(index)];
}

void TargetContentSpawner::Show(int index) {
    const int top = static_cast<int>(prefabs.size()) - 1;
    // With three prefabs, index 5 becomes 2. With none, top is -1 and the lower bound follows it
    // down to -1, since std::clamp is undefined when the lower bound exceeds the upper; the result
    // -1 then matches an idle currentIndex and Show returns.
    const int clamped = std::clamp(index, std::min(0, top), top);
    if (clamped == currentIndex) return;
    // The clamped index picks the target too. Check it before anything is
    // cleared, so that a bad index leaves the shown copy alone and no copy
    // is ever made without a parent.
    if (!IsValidTarget(clamped)) {
        engine::Debug::LogWarning("TargetContentSpawner on \"" + name() + "\": no target for content " +
                                  std::to_string(clamped) + "; nothing changed");
        return;
    }
    // This resets currentIndex to -1, so the new index has to be assigned after it.
    ClearCurrent();
    currentIndex = clamped;
    const auto& prefab = prefabs[static_cast<std::size_t>(clamped)];
    if (!prefab) {
        // Said once: the index stays current, so later frames return above.
        engine::Debug::LogWarning("TargetContentSpawner on \"" + name() + "\": no prefab for target " +
                                  std::to_string(clamped) + "; nothing is shown");
        return;
    }
    instance = engine::Object::Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
    instance->transform()->SetParent(targets[static_cast<std::size_t>(clamped)]->transform(), true);
}

void TargetContentSpawner::ClearCurrent() {
    if (instance) {
        engine::Object::Destroy(instance);
        instance = nullptr;
    }
    currentIndex = -1;
    CollectGarbage();
}

}  // namespace scripts
