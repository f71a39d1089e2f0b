// TouchGestures driven through the engine's frame loop: a behaviour polls
// in its Update, the tap window runs on a clock the test sets per frame, and
// engine time advances a fixed step per frame.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScriptBehaviour.h"
#include "scripts/flow/TouchGestures.h"

namespace {

using scripts::TouchGestures;

class Poller : public engine::ScriptBehaviour {
public:
    void Update() override { TouchGestures::Poll(); }
};

class TouchGesturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        TouchGestures::ResetToInitialState();
        TouchGestures::SetClock([this] { return TouchGestures::TimePoint() + nowMs_; });
        engine::Screen::Configure(1000, 1000, 326);
        engine::GameObject::Create("Gestures")->AddComponent<Poller>();
        Subscribe(TouchGestures::onSingleTap, "single");
        Subscribe(TouchGestures::onDoubleTap, "double");
        Subscribe(TouchGestures::onBack, "back");
    }
    void TearDown() override {
        TouchGestures::ResetToInitialState();
        engine::Engine::Reset();
    }

    void Subscribe(engine::Event<>& event, const std::string& name) {
        event.Add(token_, [this, name] { raised_.push_back(name); });
    }

    // One frame whose poll sees the clock at `ms`; returns what it raised,
    // joined with '+', in the order raised.
    std::string Frame(int ms) {
        nowMs_ = std::chrono::milliseconds(ms);
        raised_.clear();
        engine::Engine::RunFrame();
        std::string out;
        for (const auto& r : raised_) out += (out.empty() ? "" : "+") + r;
        return out;
    }

    std::chrono::milliseconds nowMs_{0};
    std::vector<std::string> raised_;
    engine::EventToken token_ = engine::MakeEventToken();
};

// One poll of a tap script: an optional release (pointer at x, y), whether a
// widget consumed the pointer before it, and the events it must raise.
struct TapStep {
    int ms;
    std::optional<engine::Vector2> release;
    bool consumed;
    const char* expected;
};

struct TapCase {
    const char* name;
    int screenWidth, screenHeight;
    std::vector<TapStep> steps;
};

using P = engine::Vector2;

const std::vector<TapCase> kTapCases = {
    {"single tap only after the window", 1000, 1000,
     {{0, P{500, 500}, false, ""}, {400, {}, false, ""}, {500, {}, false, ""},
      {501, {}, false, "single"}, {1500, {}, false, ""}}},
    {"releases at exactly the distance limit are two taps", 1000, 1000,
     {{0, P{500, 500}, false, ""}, {100, P{600, 500}, false, ""},
      {600, {}, false, ""}, {601, {}, false, "single"}, {2000, {}, false, ""}}},
    {"releases just inside the limit are a double tap, no single follows", 1000, 1000,
     {{0, P{500, 500}, false, ""}, {100, P{599.5f, 500}, false, "double"},
      {700, {}, false, ""}, {2000, {}, false, ""}}},
    {"a third release inside the first tap's window is another double tap", 1000, 1000,
     {{0, P{500, 500}, false, ""}, {100, P{520, 500}, false, "double"},
      {300, P{510, 510}, false, "double"}, {600, P{500, 500}, false, ""},
      {1100, {}, false, ""}, {1101, {}, false, "single"}}},
    {"a second release at exactly the window starts a new tap", 1000, 1000,
     {{0, P{500, 500}, false, ""}, {500, P{500, 500}, false, ""},
      {1000, {}, false, ""}, {1001, {}, false, "single"}}},
    {"two releases too far apart give one single tap, for the second", 1000, 1000,
     {{0, P{100, 100}, false, ""}, {200, P{900, 900}, false, ""},
      {600, {}, false, ""}, {701, {}, false, "single"}, {3000, {}, false, ""}}},
    {"a consumed release records nothing", 1000, 1000,
     {{0, P{500, 500}, true, ""}, {600, {}, false, ""},
      {700, P{500, 500}, false, ""}, {1201, {}, false, "single"}}},
    {"a consumed poll delays the single tap by one poll", 1000, 1000,
     {{0, P{500, 500}, false, ""}, {501, {}, true, ""}, {502, {}, false, "single"}}},
    {"a consumed poll hides the second release of a pair", 1000, 1000,
     {{0, P{500, 500}, false, ""}, {100, P{500, 500}, true, ""},
      {200, P{500, 500}, false, "double"}}},
    {"the limit on a tall screen is a tenth of its width", 1536, 2048,
     {{0, P{0, 0}, false, ""}, {100, P{153.6f, 0}, false, ""},
      {200, P{153.6f - 153.5f, 0}, false, "double"}}},
    {"the limit on a wide screen is a tenth of its height", 2048, 1536,
     {{0, P{0, 0}, false, ""}, {100, P{0, 153.6f}, false, ""},
      {200, P{0, 153.6f - 153.5f}, false, "double"}}},
};

TEST_F(TouchGesturesTest, TapScripts) {
    for (const auto& c : kTapCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        engine::Screen::Configure(c.screenWidth, c.screenHeight, 326);
        for (const auto& step : c.steps) {
            SCOPED_TRACE("at " + std::to_string(step.ms) + " ms");
            if (step.consumed) TouchGestures::inputConsumed = true;
            if (step.release) {
                engine::Input::InjectPointerDown(*step.release);
                engine::Input::InjectPointerUp(*step.release);
            }
            EXPECT_EQ(Frame(step.ms), step.expected);
            EXPECT_FALSE(TouchGestures::inputConsumed) << "the poll clears the flag";
        }
        TearDown();
    }
}

// Engine time per frame is a quarter second; the key is held in the frames
// marked 'H'. Raised at once, then at the first poll more than a second
// after the previous raise, only while held then.
struct BackCase {
    const char* name;
    const char* held;      // one character per frame, 'H' held, '.' released
    const char* expected;  // 'B' where onBack is raised
};

const std::vector<BackCase> kBackCases = {
    {"held across several polls", "HHHHHHHHHHH", "B....B....B"},
    {"a quick second press inside the second raises nothing", "HH..H......", "B.........."},
    {"a second press still held after the second raises then", "HH..HHHH...", "B....B....."},
    {"a press after the second raises at once", "H......H...", "B......B..."},
};

TEST_F(TouchGesturesTest, BackLatchOnEngineTime) {
    for (const auto& c : kBackCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        engine::Engine::SetTimeStep(0.25f);
        std::string got;
        for (const char* h = c.held; *h != '\0'; ++h) {
            engine::Input::SetKeyHeld(27, *h == 'H');
            got += Frame(0) == "back" ? 'B' : '.';
        }
        EXPECT_EQ(got, c.expected);
        TearDown();
    }
}

TEST_F(TouchGesturesTest, BackComesBeforeTheTapEventInOnePoll) {
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    EXPECT_EQ(Frame(0), "");
    engine::Input::SetKeyHeld(27, true);
    EXPECT_EQ(Frame(501), "back+single");
}

// Stands for a covering screen's GUI pass, which comes after the poll in a
// frame: it claims every press that goes down while it is shown.
class PressClaimer : public engine::ScriptBehaviour {
public:
    void Update() override {
        if (engine::Input::GetMouseButtonDown(0)) TouchGestures::ConsumeUntilRelease();
    }
};

// Each step is a frame 20 ms after the previous one: 'D' the pointer goes
// down, 'U' it goes up, 'T' both (a press and release in one frame), '.'
// nothing; the claimer is shown in the frames marked in `claimed`.
TEST_F(TouchGesturesTest, APressClaimedUntilReleaseIsNoTapAndLeavesTheNextPressAlone) {
    const struct {
        const char* name;
        const char* pointer;
        const char* claimed;
        const char* expected;  // 'S' where the single tap is raised
    } cases[] = {
        {"claimed press held over frames, then a tap",
         "D....U....D.U.............................",
         "YYYYYY....................................",
         "......................................S..."},
        {"a press and release in one frame leaves nothing claimed",
         "T.............................T.............................",
         "Y...........................................................",
         "..........................S.............................S..."},
        {"a press that began on the camera view is a tap",
         "D....U.............................",
         "....YY.............................",
         "...............................S..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto claimer = engine::GameObject::Create("Screen")->AddComponent<PressClaimer>();
        std::string got;
        for (int i = 0; c.pointer[i] != '\0'; ++i) {
            claimer->set_enabled(c.claimed[i] == 'Y');
            if (c.pointer[i] == 'D' || c.pointer[i] == 'T') engine::Input::InjectPointerDown(P{500, 500});
            if (c.pointer[i] == 'U' || c.pointer[i] == 'T') engine::Input::InjectPointerUp(P{500, 500});
            got += Frame(20 * i) == "single" ? 'S' : '.';
        }
        EXPECT_EQ(got, c.expected);
        TearDown();
    }
}

TEST_F(TouchGesturesTest, TheBackKeyIsSeenEvenWhenThePointerWasConsumed) {
    engine::Input::SetKeyHeld(27, true);
    TouchGestures::inputConsumed = true;
    EXPECT_EQ(Frame(0), "back");
    EXPECT_FALSE(TouchGestures::inputConsumed);
}

TEST_F(TouchGesturesTest, WithoutHandlersTheLogAndTheStateStillRun) {
    TouchGestures::ResetToInitialState();
    TouchGestures::SetClock([this] { return TouchGestures::TimePoint() + nowMs_; });
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    Frame(0);
    Frame(501);
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    Frame(1000);
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    Frame(1100);
    std::vector<std::string> info;
    for (const auto& e : engine::Debug::Entries())
        if (e.level == engine::LogLevel::Info) info.push_back(e.text);
    EXPECT_EQ(info, (std::vector<std::string>{"Single tap", "Double tap"}));
}

// A handler that throws ends the poll before the state is recorded, so the
// event is not lost: it comes again at a later poll. The engine logs the
// exception of the behaviour's Update and goes on.
TEST_F(TouchGesturesTest, AThrowingBackHandlerIsRaisedAgainNextPoll) {
    int calls = 0;
    const auto failing = engine::MakeEventToken();
    TouchGestures::onBack.Add(failing, [&calls] {
        if (++calls == 1) throw std::runtime_error("handler failed");
    });
    engine::Input::SetKeyHeld(27, true);
    Frame(0);
    Frame(0);
    Frame(0);
    EXPECT_EQ(calls, 2);
}

TEST_F(TouchGesturesTest, AThrowingDoubleTapHandlerLeavesASingleTapToFollow) {
    const auto failing = engine::MakeEventToken();
    TouchGestures::onDoubleTap.Add(failing, [] { throw std::runtime_error("handler failed"); });
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    Frame(0);
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    EXPECT_EQ(Frame(100), "double");
    EXPECT_EQ(Frame(500), "");
    EXPECT_EQ(Frame(501), "single");
}

// A failing single-tap handler leaves the tap pending, so the next poll
// without a release reports it again, once.
TEST_F(TouchGesturesTest, AThrowingSingleTapHandlerIsRaisedAgainNextPoll) {
    int calls = 0;
    const auto failing = engine::MakeEventToken();
    TouchGestures::onSingleTap.Add(failing, [&calls] {
        if (++calls == 1) throw std::runtime_error("handler failed");
    });
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    EXPECT_EQ(Frame(0), "");
    EXPECT_EQ(Frame(501), "single");
    EXPECT_EQ(Frame(502), "single");
    EXPECT_EQ(Frame(2000), "");
    EXPECT_EQ(calls, 2);
}

TEST_F(TouchGesturesTest, ResetForgetsThePendingTapAndTheHandlers) {
    engine::Input::InjectPointerDown(P{500, 500});
    engine::Input::InjectPointerUp(P{500, 500});
    Frame(0);
    TouchGestures::inputConsumed = true;
    TouchGestures::ResetToInitialState();
    EXPECT_FALSE(TouchGestures::inputConsumed);
    EXPECT_FALSE(TouchGestures::onSingleTap.HasHandlers());
    EXPECT_FALSE(TouchGestures::onDoubleTap.HasHandlers());
    EXPECT_FALSE(TouchGestures::onBack.HasHandlers());

    TouchGestures::SetClock([this] { return TouchGestures::TimePoint() + nowMs_; });
    Subscribe(TouchGestures::onSingleTap, "single");
    EXPECT_EQ(Frame(2000), "") << "no tap is pending after the reset";
}

}  // namespace
