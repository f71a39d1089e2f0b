/*
 * Records Listener callbacks as text lines in one process-wide journal that a test can read back
 * in order. The fixture resets engine, kit and journal both before and after a test, so neither
 * state nor lines carry over into the next one. Its static helpers build a scene piece by piece,
 * with one new game object for each component.
 */
#pragma once
// A fixture with a fresh engine and kit, and a listener component that
// records every kit callback and status report it gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/kit/ITrackableStatusHandler.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitBehaviour.h"
#include "platform/kit/TrackableComponent.h"

namespace kittest {

// The static inside an inline function is one vector shared by all sources that include this
// header.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Listener : public engine::ScriptBehaviour, public kit::ITrackableStatusHandler {
public:
    bool throwOnStatus = false;
    bool noteUpdate = false;

    void OnInitError(int code) { Note("initError " + std::to_string(code)); }
    void OnStarted() { Note("started"); }
    void OnPaused(bool paused) { Note(paused ? "paused" : "resumed"); }
    void OnUpdated() { Note("updated"); }
    void OnTargetStatusChanged(int previous, int current) override {
        Note("status " + std::to_string(previous) + "->" + std::to_string(current));
        // The line is journalled before the throw, so a failing handler still leaves its trace.
        if (throwOnStatus) throw engine::NullReferenceException();
    }
    void Update() override {
        if (noteUpdate) Note("Update");
    }

    void Note(const std::string& what) const {
        // A listener whose name() is "A", paused while CurrentStep() is 3, adds "A paused @3".
        Journal().push_back(name() + " " + what + " @" + std::to_string(engine::Engine::CurrentStep()));
    }
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    // The journal is cleared last, so lines noted during the resets are dropped as well.
    static void Fresh() {
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        Journal().clear();
    }

    // A scene with the kit's main behaviour on its own object.
    static engine::Ref<kit::KitBehaviour> AddKit() {
        return engine::GameObject::Create("Kit")->AddComponent<kit::KitBehaviour>();
    }
    static engine::Ref<Listener> AddListener(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<Listener>();
    }
    static engine::Ref<kit::TrackableComponent> AddTarget(const std::string& name) {
        auto t = engine::GameObject::Create(name)->AddComponent<kit::TrackableComponent>();
        t->targetName = name;
        return t;
    }

    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Entries())
            if (e.level == engine::LogLevel::Error) out.push_back(e.text);
        return out;
    }
};

}  // namespace kittest
