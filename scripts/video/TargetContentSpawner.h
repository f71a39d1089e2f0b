#pragma once
// TargetContentSpawner: shows one piece of content at a time on a list of
// image targets. Every frame it looks for the first target of its list that
// the kit reports visible and hangs a copy of that target's prefab below
// it; when no target of the list is visible, the copy is removed.
//
// The copy is made at the world origin with no rotation and parented with
// its world pose kept, so it is not moved onto the target; from then on it
// moves with the target.
//
// Incomplete lists are tolerated: a target entry that is none counts as not
// visible, a prefab entry that is none shows nothing, and an index that does
// not name a target after clamping into the prefabs is refused with a
// warning before anything changes.

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/kit/ImageTargetComponent.h"

namespace scripts {

class TargetContentSpawner : public engine::ScriptBehaviour {
public:
    void Update() override;

    // Shows the content of index i, clamped into the prefabs.
    void Show(int index);
    // Removes the copy, if any; nothing is shown afterwards.
    void ClearCurrent();
    // Whether target i reports a visible status.
    bool IsTracked(int index) const;

    // For the trace and tests.
    int CurrentIndex() const { return currentIndex; }
    engine::Ref<engine::GameObject> Instance() const { return instance; }
    // Full collections of the managed heap asked for so far; C++ has no such
    // heap, so the request is only counted.
    int GarbageCollections() const { return garbageCollections; }

private:
    friend struct TargetContentSpawnerFields;

    bool IsValidTarget(int index) const;
    void CollectGarbage() { ++garbageCollections; }

    // Scene fields, saved with the scene though not public.
    std::vector<engine::Ref<kit::ImageTargetComponent>> targets;  // in priority order
    std::vector<engine::Ref<engine::GameObject>> prefabs;         // by the same index
    int currentIndex = -1;
    engine::Ref<engine::GameObject> instance;
    int garbageCollections = 0;
};

}  // namespace scripts
