#pragma once
// Shared pieces of the engine tests: a fixture that gives every test a fresh
// engine, and a behaviour that records the messages it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptBehaviour.h"

namespace enginetest {

// Messages in the order they arrived, as "<object>.<message>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Journal().clear();
    }
    void TearDown() override {
        engine::Engine::Reset();
        Journal().clear();
    }

    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Entries())
            if (e.level == engine::LogLevel::Error) out.push_back(e.text);
        return out;
    }
};

class Recorder : public engine::ScriptBehaviour {
public:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    void Note(const std::string& what) const { Journal().push_back(name() + "." + what); }
};

// The journal entries that end in `suffix`.
inline std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

}  // namespace enginetest
