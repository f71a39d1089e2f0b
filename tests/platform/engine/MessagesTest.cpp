/*
 * Checks which messages a behaviour gets, in which order and in which frame, and that a frame
 * survives exceptions. Recorder behaviours and the step markers write to one shared journal, so
 * messages and frame steps can be compared as a single sequence. A test sets up objects and hooks,
 * runs some frames and compares the journal, clearing it first where Awake or earlier frames would
 * get in the way. Hooks and objects left behind are wiped by the resets in the base fixture.
 */
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using namespace engine;

class MessagesTest : public EngineTest {};

// Marks each frame step in the journal through the hooks.
void InstallStepMarkers() {
    Engine::SetHook(FrameHook::Input, [] { Journal().push_back("input"); });
    Engine::SetHook(FrameHook::KitUpdate, [] { Journal().push_back("kit"); });
    Engine::SetHook(FrameHook::MainQueue, [] { Journal().push_back("mainQueue"); });
    // The hook makes the OnGUI calls itself, for the behaviours the engine hands out, which is why
    // A.OnGUI follows directly after gui in the expected lists.
    Engine::SetHook(FrameHook::GuiPasses, [] {
        Journal().push_back("gui");
        for (const auto& b : Engine::GuiBehaviours()) Engine::CallOnGUI(b);
    });
    Engine::SetHook(FrameHook::Draw, [] { Journal().push_back("draw"); });
}

TEST_F(MessagesTest, FrameRunsItsStepsInTheDocumentedOrder) {
    InstallStepMarkers();
    auto go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake"})) << "Awake runs inside AddComponent";
    Journal().clear();
    Engine::RunFrame();
    // Start has its own place between input and kit, so a behaviour added before the frame gets
    // Start and its first Update in the same frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"input", "A.Start", "kit", "A.Update", "mainQueue", "gui",
                                                   "A.OnGUI", "draw"}));
    Journal().clear();
    Engine::RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"input", "kit", "A.Update", "mainQueue", "gui", "A.OnGUI",
                                                   "draw"}))
        << "Start runs once";
}

TEST_F(MessagesTest, UpdateFollowsCreationOrder) {
    for (const char* name : {"first", "second", "third"}) GameObject::Create(name)->AddComponent<Recorder>();
    Journal().clear();
    Engine::RunFrame();
    EXPECT_EQ(Only("Update"), (std::vector<std::string>{"first.Update", "second.Update", "third.Update"}));
}

struct Case {
    const char* name;
    bool enabled;
    bool active;
    std::vector<std::string> expected;
};

class DisabledBehaviours : public MessagesTest, public ::testing::WithParamInterface<Case> {};

// Which messages reach a behaviour: disabled ones get Awake, pause and
// OnDestroy; inactive objects get nothing until activated.
TEST_P(DisabledBehaviours, ReceiveOnlyTheDocumentedMessages) {
    const Case& c = GetParam();
    InstallStepMarkers();
    auto go = GameObject::Create("B");
    // The order of these calls matters. The object is made inactive before the component is added,
    // or Awake would run inside AddComponent; enabled is changed after it, so a disabled behaviour
    // on an active object has already had its Awake.
    go->SetActive(c.active);
    go->AddComponent<Recorder>()->set_enabled(c.enabled);
    Engine::RunFrame();
    Engine::SetApplicationPaused(true);
    Object::DestroyImmediate(go);
    std::vector<std::string> got;
    // rfind from position 0 is a prefix test; it drops the step markers that share the journal.
    for (const auto& e : Journal())
        if (e.rfind("B.", 0) == 0) got.push_back(e);
    EXPECT_EQ(got, c.expected);
}

// A behaviour that had no Awake gets no OnDestroy either, so the two inactive cases end with an
// empty list. The case names become test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, DisabledBehaviours,
    ::testing::Values(
        Case{"EnabledActive", true, true, {"B.Awake", "B.Start", "B.Update", "B.OnGUI", "B.Pause", "B.OnDestroy"}},
        Case{"DisabledActive", false, true, {"B.Awake", "B.Pause", "B.OnDestroy"}},
        Case{"EnabledInactive", true, false, {}},
        Case{"DisabledInactive", false, false, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST_F(MessagesTest, StartWaitsUntilTheBehaviourIsEnabled) {
    auto go = GameObject::Create("Late");
    auto r = go->AddComponent<Recorder>();
    r->set_enabled(false);
    Engine::RunFrames(2);
    EXPECT_TRUE(Only("Start").empty());
    // The Start held back for two frames comes in the next frame, followed by Update in that same
    // frame.
    r->set_enabled(true);
    Engine::RunFrame();
    EXPECT_EQ(Only("Start").size(), 1u);
    EXPECT_EQ(Only("Update").size(), 1u);
}

TEST_F(MessagesTest, BehaviourThatDisablesItselfInStartFinishesStartAndGetsNoUpdate) {
    struct SelfDisabling : ScriptBehaviour {
        void Start() override {
            // Disabling does not cut Start short, but it withholds Update from this very frame on.
            set_enabled(false);
            Journal().push_back("after disable");
        }
        void Update() override { Journal().push_back("Update"); }
    };
    GameObject::Create("S")->AddComponent<SelfDisabling>();
    Engine::RunFrames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"after disable"}));
}

TEST_F(MessagesTest, ActivatingAnObjectAwakesItsBehaviours) {
    auto go = GameObject::Create("Sleeper");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Sleeper.Awake"}));
}

TEST_F(MessagesTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : ScriptBehaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Awake runs at once inside AddComponent. This frame's Start step is already over, and
            // Update does not come ahead of Start, so both wait for the next frame.
            GameObject::Create("Spawned")->AddComponent<Recorder>();
        }
    };
    GameObject::Create("Spawner")->AddComponent<Spawner>();
    Engine::RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Spawned.Awake"}));
    Engine::RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Spawned.Awake", "Spawned.Start", "Spawned.Update"}));
}

TEST_F(MessagesTest, ExceptionInOneMessageIsLoggedAndTheFrameGoesOn) {
    struct Faulty : ScriptBehaviour {
        Ref<GameObject> missing;
        // The handle was not set, so the arrow itself throws NullReferenceException before
        // SetActive is reached.
        void Update() override { missing->SetActive(true); }
    };
    struct BadIndex : ScriptBehaviour {
        void Update() override { throw IndexOutOfRangeException(); }
    };
    InstallStepMarkers();
    GameObject::Create("Broken")->AddComponent<Faulty>();
    GameObject::Create("Index")->AddComponent<BadIndex>();
    GameObject::Create("Fine")->AddComponent<Recorder>();
    Engine::RunFrames(2);
    EXPECT_EQ(Only("Fine.Update").size(), 2u);
    EXPECT_EQ(Only("draw").size(), 2u);
    const auto errors = ErrorLines();
    // Two faulty behaviours over two frames give four lines: a behaviour that threw is called
    // again in the next frame. Lines follow the update order, so index 0 is Broken and index 1 is
    // Index, both from the first frame.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "NullReferenceException: Object reference not set to an instance of an object "
                         "(in Faulty.Update of \"Broken\")");
    EXPECT_EQ(errors[1].rfind("IndexOutOfRangeException: ", 0), 0u) << errors[1];
    EXPECT_NE(errors[1].find("of \"Index\""), std::string::npos) << errors[1];
}

TEST_F(MessagesTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    InstallStepMarkers();
    Engine::SetHook(FrameHook::KitUpdate, [] { throw std::runtime_error("kit broke"); });
    GameObject::Create("After")->AddComponent<Recorder>();
    Engine::RunFrame();
    EXPECT_EQ(Only("After.Update").size(), 1u);
    // An exception from the standard library is logged as plain Exception with its what() text,
    // and the frame step is named where a behaviour's message would otherwise stand.
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"Exception: kit broke (in kit update)"}));
}

TEST_F(MessagesTest, PauseAndResumeAreSentOnceEach) {
    GameObject::Create("P")->AddComponent<Recorder>();
    Journal().clear();
    Engine::SetApplicationPaused(true);
    // Repeats the state already set, which must send nothing.
    Engine::SetApplicationPaused(true);
    Engine::SetApplicationPaused(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Pause", "P.Resume"}));
}

TEST_F(MessagesTest, QuitEndsTheLoopAfterTheFrame) {
    struct Quitter : ScriptBehaviour {
        void Update() override {
            Application::Quit();
            Journal().push_back("after quit");
        }
    };
    InstallStepMarkers();
    GameObject::Create("Q")->AddComponent<Quitter>();
    // RunFrames returns how many frames it ran. Quit only notes the request, so the first frame
    // runs to its end and the other nine are not begun.
    EXPECT_EQ(Engine::RunFrames(10), 1);
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_EQ(Only("draw").size(), 1u) << "the frame that asked to quit is finished";
}

TEST_F(MessagesTest, TimeAdvancesByTheFixedStepAfterEachFrame) {
    Engine::SetTimeStep(0.25f);
    std::vector<float> seen;
    Engine::SetHook(FrameHook::KitUpdate, [&seen] { seen.push_back(Time::time()); });
    Engine::RunFrames(3);
    // Time moves on after a frame, so frames 0, 1 and 2 see 0, 0.25 and 0.5, and the counter then
    // stands at 3. A step of 0.25 is exact in binary, which allows comparing floats for equality.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(MessagesTest, ResetGivesAFreshEngine) {
    auto go = GameObject::Create("Old");
    Debug::Log("line");
    Input::SetKeyHeld(27, true);
    Engine::SetHook(FrameHook::Draw, [] { Journal().push_back("draw"); });
    Engine::RunFrames(2);
    Engine::Reset();
    // A handle kept from before the reset must read as none.
    EXPECT_TRUE(go == nullptr);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_TRUE(Debug::Entries().empty());
    EXPECT_FALSE(Input::GetKey(27));
    // The journal belongs to the tests and Engine::Reset leaves it alone; without this, the draw
    // entries of the two earlier frames would fail the check below.
    Journal().clear();
    Engine::RunFrame();
    EXPECT_TRUE(Journal().empty()) << "hooks are cleared";
}

}  // namespace
}  // namespace enginetest
