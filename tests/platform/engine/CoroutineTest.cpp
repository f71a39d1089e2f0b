/*
 * Checks when a behaviour's coroutines take their steps, by running frames and comparing the
 * shared journal with an exact list. Script is the routine used by most of the tests: it writes
 * its name, the frame number and the step index on entry to MoveNext, so one entry tells both when
 * it ran and how far it had got. The fixture's host owns the routines unless a test brings its own
 * starter. Frames count from 0, and a routine started before the first RunFrames takes its first
 * step under frame number 0 too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using namespace engine;

// A routine that notes each step with the engine time and yields the
// instructions it was given, one per step.
class Script : public IEnumerator {
public:
    Script(std::string name, std::vector<std::function<std::shared_ptr<YieldInstruction>()>> yields)
        : name_(std::move(name)), yields_(std::move(yields)) {}

    // The step index is parked at -1 while the yield function runs and is restored only once a
    // yield was made, so a routine that ended, threw or was disposed stays ended. The entry is
    // written before the range check: N yields give N + 1 entries, the last from the call that
    // returns false, and a stray call after the end would show as step -1 and break the exact
    // comparison.
    bool MoveNext() override {
        const int step = step_;
        step_ = -1;
        Journal().push_back(name_ + "@" + std::to_string(Time::frameCount()) + ":" + std::to_string(step));
        if (step < 0 || step >= static_cast<int>(yields_.size())) return false;
        current_ = yields_[static_cast<std::size_t>(step)]();
        step_ = step + 1;
        return true;
    }
    std::shared_ptr<YieldInstruction> Current() const override { return current_; }
    void Dispose() override { step_ = -1; }
    void Reset() override { throw NotSupportedException(); }

private:
    std::string name_;
    std::vector<std::function<std::shared_ptr<YieldInstruction>()>> yields_;
    int step_ = 0;
    std::shared_ptr<YieldInstruction> current_;
};

// A null instruction is the yield that waits for the next frame.
std::shared_ptr<YieldInstruction> NextFrame() { return nullptr; }
std::function<std::shared_ptr<YieldInstruction>()> Seconds(float s) {
    return [s] { return std::make_shared<WaitForSeconds>(s); };
}
std::shared_ptr<YieldInstruction> EndOfFrame() { return std::make_shared<WaitForEndOfFrame>(); }

class Host : public ScriptBehaviour {};

class CoroutineTest : public EngineTest {
protected:
    // The base SetUp resets the engine, which destroys existing objects, so the host has to be
    // created after it.
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Ref<Host> host;
};

TEST_F(CoroutineTest, FirstStepRunsInsideStartCoroutine) {
    host->StartCoroutine(std::make_shared<Script>("r", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{NextFrame}));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r@0:0"}));
    // Runs frames 0, 1 and 2. The first step was taken under frame number 0, so frame 0 itself
    // must not resume the routine; frame 1 does.
    Engine::RunFrames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r@0:0", "r@1:1"})) << "resumed in the next frame, then ended";
}

TEST_F(CoroutineTest, NextFrameYieldFromUpdateResumesInTheNextFrame) {
    struct Starter : ScriptBehaviour {
        void Update() override {
            if (Time::frameCount() != 0) return;
            StartCoroutine(std::make_shared<Script>("u", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{NextFrame, NextFrame}));
        }
    };
    GameObject::Create("S")->AddComponent<Starter>();
    Engine::RunFrames(4);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"u@0:0", "u@1:1", "u@2:2"}));
}

TEST_F(CoroutineTest, WaitForSecondsCountsEngineTime) {
    Engine::SetTimeStep(0.1f);
    host->StartCoroutine(std::make_shared<Script>("w", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{Seconds(0.25f), Seconds(0.0f)}));
    Engine::RunFrames(6);
    // Yielded at t=0; frame 3 (t=0.3) is the first at or after 0.25. A zero wait resumes next frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"w@0:0", "w@3:1", "w@4:2"}));
}

TEST_F(CoroutineTest, WaitForSecondsOnExactStepBoundary) {
    Engine::SetTimeStep(0.5f);
    host->StartCoroutine(std::make_shared<Script>("b", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{Seconds(1.0f)}));
    Engine::RunFrames(4);
    // With a step of 0.5, frame 2 is at exactly t=1.0. The wait has to end on reaching its time,
    // not on passing it, which would give frame 3.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b@0:0", "b@2:1"}));
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterTheGuiAndDrawing) {
    Engine::SetHook(FrameHook::Draw, [] { Journal().push_back("draw"); });
    // Starts the routine in frame 1 ahead of that frame's draw, so its step 1 landing after the
    // draw shows the wait. The hook captures the fixture, and the reset in TearDown clears it
    // before the fixture goes away.
    Engine::SetHook(FrameHook::Input, [this] {
        if (Time::frameCount() == 1)
            host->StartCoroutine(std::make_shared<Script>("e", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{EndOfFrame, EndOfFrame}));
    });
    Engine::RunFrames(3);
    // A yield made during the end-of-frame step waits for the next frame's end.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"draw", "e@1:0", "draw", "e@1:1", "draw", "e@2:2"}));
}

TEST_F(CoroutineTest, SeveralRoutinesRunSideBySide) {
    host->StartCoroutine(std::make_shared<Script>("a", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{NextFrame, NextFrame}));
    host->StartCoroutine(std::make_shared<Script>("b", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{NextFrame}));
    Engine::RunFrames(3);
    // Within a frame, routines resume in the order they were started, and b ending in frame 1 does
    // not disturb a.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a@0:0", "b@0:0", "a@1:1", "b@1:1", "a@2:2"}));
}

TEST_F(CoroutineTest, RoutinesStopWhenTheirOwnerIsDestroyed) {
    host->StartCoroutine(std::make_shared<Script>("d", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{NextFrame, NextFrame}));
    // The owner goes before a frame has run, so step 1, due in frame 1, must not appear.
    Object::DestroyImmediate(host->gameObject());
    Engine::RunFrames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"d@0:0"}));
}

TEST_F(CoroutineTest, RoutinesGoOnWhileTheOwnerIsDisabled) {
    host->StartCoroutine(std::make_shared<Script>("x", std::vector<std::function<std::shared_ptr<YieldInstruction>()>>{NextFrame}));
    host->set_enabled(false);
    Engine::RunFrame();
    Engine::RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x@0:0", "x@1:1"}));
}

TEST_F(CoroutineTest, ThrowingStepEndsTheRoutineWithAnErrorLine) {
    struct Throwing : IEnumerator {
        int calls = 0;
        bool MoveNext() override {
            // The first call runs inside StartCoroutine and succeeds; the second, in frame 1,
            // throws. Frame 2 then shows that no third call follows.
            if (++calls == 2) throw NullReferenceException();
            return true;
        }
        std::shared_ptr<YieldInstruction> Current() const override { return nullptr; }
        void Dispose() override {}
        void Reset() override { throw NotSupportedException(); }
    };
    auto routine = std::make_shared<Throwing>();
    host->StartCoroutine(routine);
    Engine::RunFrames(3);
    EXPECT_EQ(routine->calls, 2);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], "NullReferenceException: Object reference not set to an instance of an object "
                               "(in Host.coroutine of \"Host\")");
}

TEST_F(CoroutineTest, StartingANoneRoutineThrows) {
    EXPECT_THROW(host->StartCoroutine(nullptr), NullReferenceException);
}

}  // namespace
}  // namespace enginetest
