// The options menu controller: the page it builds, its switches and the
// events they raise, the full-screen switch's hand-over of a playing video,
// the focus sequence and the kit's start and pause, extended tracking and
// the camera restarts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/KitTrackerManager.h"
#include "scripts/ar/ArOptionsController.h"
#include "scripts/flow/ScreenResources.h"
#include "scripts/flow/TouchGestures.h"
#include "scripts/menu/InputBlocker.h"
#include "tests/scripts/video/VideoSceneFixture.h"

using kit::CameraFocusMode;
using scripts::ArOptionsController;
using scripts::CameraDirection;
using videotest::NameOf;
using videotest::Plane;

namespace {

// The device is one shared object, so recorded calls and refusals build up until a test clears or
// resets them.
kit::CameraDevice& Camera() { return kit::CameraDevice::Instance(); }

// The camera calls as "Operation(argument)", or "Operation" without one.
std::vector<std::string> CameraCalls() {
    std::vector<std::string> out;
    for (const auto& call : Camera().Calls())
        out.push_back(call.argument.empty() ? call.operation : call.operation + "(" + call.argument + ")");
    return out;
}

// Counts how often an event is raised. It is held by a shared pointer because the events take
// their receiver that way.
class Counter {
public:
    void Count() { ++count; }
    int count = 0;
};

// Draws the options menu in every GUI pass, as the flow does in its menu state.
class MenuHost : public engine::ScriptBehaviour {
public:
    void OnGUI() override {
        // The argument is the visibility, so every pass has a hidden call followed by a shown one.
        // The hidden call must not get in the way of the shown one's drawing or input.
        options->DrawMenu(false);
        options->DrawMenu(true);
    }
    engine::Ref<ArOptionsController> options;
};

class OptionsTest : public videotest::FakeSceneTest {
protected:
    // Some table tests call this again after resetting the engine, to give every case a new scene.
    // It therefore has to set up everything a case needs, including the screen size and the
    // counters, and not rely on an earlier call.
    void SetUp() override {
        FakeSceneTest::SetUp();
        engine::Engine::SetTimeStep(0.125f);  // exact in binary, so delays land on frames
        engine::GUIPassRunner::Install();
        engine::GUIPassRunner::Reset();
        scripts::TouchGestures::ResetToInitialState();
        engine::Resources::SetRoot(ARV_RESOURCE_DIR);
        engine::Screen::Configure(1080, 1920, 326);
        options = engine::GameObject::Create("Options")->AddComponent<ArOptionsController>();
        closed = std::make_shared<Counter>();
        infoRequested = std::make_shared<Counter>();
        options->Closed().Add(closed, &Counter::Count);
        options->InfoRequested().Add(infoRequested, &Counter::Count);
    }
    void TearDown() override {
        // The gesture state and the GUI passes are cleared before the base fixture takes down the
        // scene they worked on.
        scripts::TouchGestures::ResetToInitialState();
        engine::GUIPassRunner::Reset();
        FakeSceneTest::TearDown();
    }

    // The reference is to the controller's own pointer. A test that needs the menu regardless of
    // the controller has to copy it.
    const std::shared_ptr<scripts::ArOptionsMenu>& Menu() const { return options->Menu(); }
    static std::vector<std::string> InfoLines() { return Lines(engine::LogLevel::Info); }
    static std::vector<std::string> WarningLines() { return Lines(engine::LogLevel::Warning); }

    // A kit behaviour whose kit has started (the object tracker runs).
    engine::Ref<kit::KitBehaviour> StartedKit() {
        auto kitBehaviour = AddKit();
        // The kit starts during a frame, not when its behaviour is added, so one frame has to pass
        // first.
        Frames(1);
        EXPECT_TRUE(kit::Kit::isStarted());
        return kitBehaviour;
    }

    // A press in one frame and its release in the next, at a GUI point
    // (pixels from the top-left).
    static void Tap(engine::Vector2 gui) {
        // Pointer input counts y from the bottom while the GUI counts from the top. On a screen
        // 1920 pixels high, a GUI y of 100 becomes an input y of 1820.
        const engine::Vector2 input{gui.x, static_cast<float>(engine::Screen::height()) - gui.y};
        engine::Input::InjectPointerDown(input);
        // The press needs a frame of its own. With the release injected in the same frame, the GUI
        // would not see the two as separate steps.
        Frames(1);
        engine::Input::InjectPointerUp(input);
        Frames(1);
    }

    engine::Ref<ArOptionsController> options;
    std::shared_ptr<Counter> closed;
    std::shared_ptr<Counter> infoRequested;
};

// --- the page -------------------------------------------------------------

TEST_F(OptionsTest, PageHoldsBlockerTitleSwitchesAndCloseButtonAtTheBottomForEachScreenSize) {
    // The button scales with the screen's width, in a layout 800 units wide. It is 70 units high
    // and 30 above the bottom edge: at 1080 pixels that is 94.5 and 40.5, so its top is 1920 - 135
    // = 1785. At 750 pixels it is 65.625 and 28.125, so the top is 1334 - 93.75 = 1240.25.
    const struct {
        int width, height;
        engine::Rect close;
    } cases[] = {{1080, 1920, {0, 1785, 1080, 94.5f}}, {750, 1334, {0, 1240.25f, 750, 65.625f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size is set before the controller exists, because the page's rectangles are worked
        // out from the screen when the page is built.
        engine::Screen::Configure(c.width, c.height, 326);
        auto controller = engine::GameObject::Create("Options")->AddComponent<ArOptionsController>();
        // A hidden draw is enough to build the page, so the layout can be examined without drawing
        // anything.
        controller->DrawMenu(false);
        const auto& menu = controller->Menu();
        const auto& widgets = menu->Page()->widgets();
        ASSERT_EQ(widgets.size(), 5u);
        EXPECT_NE(std::dynamic_pointer_cast<scripts::InputBlocker>(widgets[0]), nullptr);
        EXPECT_EQ(widgets[1], menu->Title());
        EXPECT_EQ(widgets[2], menu->InfoToggle());
        EXPECT_EQ(widgets[3], menu->FullscreenToggle());
        EXPECT_EQ(widgets[4], menu->CloseButton());

        EXPECT_EQ(menu->Title()->text(), scripts::options_texts::kTitle);
        EXPECT_EQ(menu->InfoToggle()->Text(), scripts::screen_texts::kInfoTitle);
        EXPECT_EQ(menu->InfoToggle()->style(), menu->Page()->plainToggleStyle());
        EXPECT_EQ(menu->FullscreenToggle()->Text(), scripts::options_texts::kFullscreenSwitch);
        EXPECT_EQ(menu->FullscreenToggle()->style(), menu->Page()->checkToggleStyle());
        EXPECT_FALSE(menu->FullscreenToggle()->IsOn());
        EXPECT_EQ(menu->CloseButton()->text(), scripts::screen_texts::kQuit);
        EXPECT_EQ(menu->CloseButton()->rect(), c.close);

        // Rows stack from the top; 2 units before the full-screen switch,
        // and the cursor 16 units below it.
        const auto& title = *menu->Title();
        const auto& info = *menu->InfoToggle();
        const auto& full = *menu->FullscreenToggle();
        // The row rectangles are fractions of the screen, and multiplying by 800 turns them back
        // into layout units so they can be compared with the widgets' heights.
        EXPECT_FLOAT_EQ(title.rect().y * 800, 0);
        EXPECT_FLOAT_EQ(info.rect().y * 800, title.GetHeight());
        EXPECT_FLOAT_EQ(full.rect().y * 800, title.GetHeight() + info.GetHeight() + 2);
        EXPECT_FLOAT_EQ(menu->Page()->cursorY(), full.rect().y * 800 + full.GetHeight() + 16);
    }
}

TEST_F(OptionsTest, MenuIsBuiltOnceAndNotDrawnWhileHidden) {
    engine::GUIPassRunner::RunFramePasses();
    options->DrawMenu(false);
    const auto page = Menu()->Page();
    options->DrawMenu(false);
    // Comparing pointers is enough here, since a rebuilt page would be a different object.
    EXPECT_EQ(Menu()->Page(), page);
    // Nothing of the menu is listened to before Init.
    EXPECT_FALSE(Menu()->InfoToggle()->ValueChanged.HasHandlers());
    EXPECT_FALSE(Menu()->CloseButton()->Clicked.HasHandlers());
}

// Draws the options menu in every GUI pass with the given visibility.
class HiddenOrShownHost : public engine::ScriptBehaviour {
public:
    void OnGUI() override { options->DrawMenu(visible); }
    engine::Ref<ArOptionsController> options;
    bool visible = false;
};

TEST_F(OptionsTest, HiddenMenuDrawsNothingAndTheShownMenuDrawsItsPage) {
    auto host = engine::GameObject::Create("Host")->AddComponent<HiddenOrShownHost>();
    host->options = options;
    // The host is hidden in this frame, but its pass still builds the page. Building and drawing
    // are therefore checked separately.
    Frames(1);
    ASSERT_NE(Menu()->Page(), nullptr) << "built by the first GUI pass";
    EXPECT_TRUE(engine::GUIPassRunner::RepaintList().commands.empty());
    host->visible = true;
    Frames(1);
    EXPECT_FALSE(engine::GUIPassRunner::RepaintList().commands.empty());
    host->visible = false;
    Frames(1);
    // The list describes the latest frame only, so hiding the menu again empties it.
    EXPECT_TRUE(engine::GUIPassRunner::RepaintList().commands.empty());
}

// --- switches and the events they raise ------------------------------------

TEST_F(OptionsTest, SwitchPressesRaiseTheirEvents) {
    // Init connects the handlers. Until then the presses below would raise events that nobody
    // hears.
    options->Init();
    const auto& menu = Menu();
    // The rows run in order on one controller, so the expected counts add up. Every change of the
    // full-screen switch also closes the menu, in either direction, while the info switch asks for
    // information and leaves it open. The close button raises the closed event but does not touch
    // the mode, which is still on from the row before.
    const struct {
        const char* press;
        bool value;
        int closed, infoRequested;
        bool fullscreenMode;
    } cases[] = {
        {"info on", true, 0, 1, false},    {"info off", false, 0, 2, false},
        {"full on", true, 1, 2, true},     {"full off", false, 2, 2, false},
        {"full on", true, 3, 2, true},     {"close", false, 4, 2, true},
    };
    for (const auto& c : cases) {
        const std::string press = c.press;
        if (press.starts_with("info")) menu->InfoToggle()->ValueChanged.Raise(c.value);
        if (press.starts_with("full")) menu->FullscreenToggle()->ValueChanged.Raise(c.value);
        if (press == "close") menu->CloseButton()->Clicked.Raise();
        EXPECT_EQ(closed->count, c.closed) << press;
        EXPECT_EQ(infoRequested->count, c.infoRequested) << press;
        EXPECT_EQ(options->fullscreenMode, c.fullscreenMode) << press;
    }
}

TEST_F(OptionsTest, PressesOnTheDrawnMenuReachTheHandlers) {
    options->Init();
    // Taps only work on something that is drawn, so a host has to draw the menu in each pass.
    engine::GameObject::Create("Host")->AddComponent<MenuHost>()->options = options;
    const auto& menu = Menu();
    const auto centre = [](const engine::Rect& r) { return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2}; };

    // The switches' rectangles are fractions and need converting to pixels. The close button's
    // rectangle is already in pixels, so it is used directly further down.
    Tap(centre(menu->FullscreenToggle()->rect().ToScreen()));
    EXPECT_TRUE(options->fullscreenMode);
    EXPECT_TRUE(menu->FullscreenToggle()->IsOn());
    EXPECT_EQ(closed->count, 1);
    Tap(centre(menu->InfoToggle()->rect().ToScreen()));
    EXPECT_EQ(infoRequested->count, 1);
    Tap(centre(menu->CloseButton()->rect()));
    EXPECT_EQ(closed->count, 2);
    // Closing the menu must not undo the mode chosen with the first tap.
    EXPECT_TRUE(options->fullscreenMode);
}

// --- the full-screen switch and a playing video ---------------------------

class FullscreenSwitchTest : public OptionsTest {
protected:
    // Two planes on the fake, players 1 and 2, in the given states.
    void TwoPlanes(int firstState, int secondState) {
        first = AddPlane({});
        second = AddPlane({});
        Frames(1);
        // A plane copies its player's state once a frame, so each change here is followed by a
        // frame. The assertions then check that the copies have caught up, since the code under
        // test goes by them.
        fakeplayer::Get(1).state = 4;
        fakeplayer::Get(2).state = 4;
        Frames(1);
        fakeplayer::Get(1).state = firstState;
        fakeplayer::Get(2).state = secondState;
        Frames(1);
        ASSERT_EQ(static_cast<int>(first.surface->State()), firstState);
        ASSERT_EQ(static_cast<int>(second.surface->State()), secondState);
        // A picture other than the busy one, so that a change shows.
        first.iconRenderer->material()->set_mainTexture(playIcon);
        second.iconRenderer->material()->set_mainTexture(playIcon);
        // Drops the calls made while setting up, so that the command lists hold only what the test
        // causes.
        fakeplayer::ClearCalls();
    }
    static std::vector<std::string> Commands() {
        // Leaves out every other call on the players, such as queries made each frame, which would
        // clutter the comparison.
        return fakeplayer::CallsNamed({"Play", "Pause", "SeekTo", "Stop"});
    }

    Plane first;
    Plane second;
};

TEST_F(FullscreenSwitchTest, OnWithTwoPlanesPlayingHandsTheLastListedToFullScreenPlayback) {
    TwoPlanes(3, 3);
    options->Init();
    const double switchedAt = engine::Time::time();
    Menu()->FullscreenToggle()->ValueChanged.Raise(true);
    EXPECT_EQ(closed->count, 1);
    // Both planes are playing, but only the second is paused and sent back to the start. Nothing
    // is sent to the first player, and its icon does not change either.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"Pause(2)", "SeekTo(2, 0)"}));
    EXPECT_EQ(NameOf(first.IconTexture()), "play");
    EXPECT_EQ(NameOf(second.IconTexture()), "busy");
    EXPECT_EQ(engine::Screen::requestedOrientation(), engine::ScreenOrientation::AutoRotation);

    // The full-screen play comes after the end of a frame and 0.3 s more.
    double playedAt = -1;
    // Looks for the play command one frame at a time, for at most 10 frames or 1.25 seconds. If it
    // never comes, playedAt stays at -1 and the lower bound below fails.
    for (int i = 0; i < 10 && playedAt < 0; ++i) {
        const double frameTime = engine::Time::time();
        Frames(1);
        if (!fakeplayer::CallsNamed({"Play"}).empty()) playedAt = frameTime;
    }
    EXPECT_EQ(Commands(), (std::vector<std::string>{"Pause(2)", "SeekTo(2, 0)", "Play(2, 1, 0)"}));
    EXPECT_GE(playedAt, switchedAt + 0.3);
    // Allows two frames on top of the delay, so the command must come before 0.55 seconds. With
    // steps of 0.125 that leaves the frames at 0.375 and 0.5.
    EXPECT_LT(playedAt, switchedAt + 0.3 + 2 * engine::Engine::TimeStep());
}

TEST_F(FullscreenSwitchTest, NothingIsTouchedWithoutAPlayingVideoThatCanPlayFullScreen) {
    // In the second case the first plane is also playing and its player is left as it was, yet
    // nothing happens. The choice falls on the last playing plane alone, with no second try on
    // another one.
    const struct {
        const char* name;
        int firstState, secondState;
        int lastPlayableFullscreen;
        bool switchOn;
    } cases[] = {
        {"none playing", 1, 4, 1, true},
        {"last playing cannot play full screen", 3, 3, 0, true},
        {"switch turned off", 3, 3, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new engine, kit and set of players, because the planes and
        // pending routines of the case before would otherwise still take part.
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        fakeplayer::Reset();
        SetUp();
        TwoPlanes(c.firstState, c.secondState);
        fakeplayer::Get(2).playableFullscreen = c.lastPlayableFullscreen;
        options->Init();
        // Starts from the opposite value, so that the check on the mode proves that the switch
        // changed it.
        options->fullscreenMode = !c.switchOn;
        Menu()->FullscreenToggle()->ValueChanged.Raise(c.switchOn);
        // Six frames are 0.75 seconds, well beyond the 0.3-second delay, so a play command that
        // came late would be seen.
        Frames(6);
        EXPECT_EQ(options->fullscreenMode, c.switchOn);
        EXPECT_EQ(closed->count, 1);
        EXPECT_EQ(Commands(), std::vector<std::string>{});
        EXPECT_EQ(NameOf(first.IconTexture()), "play");
        EXPECT_EQ(NameOf(second.IconTexture()), "play");
    }
}

TEST_F(FullscreenSwitchTest, FindPlayingVideoTakesTheLastListedPlaneOnItsTexture) {
    TwoPlanes(3, 1);
    // Only the first plane is in state 3 here. Once the second is too, the later one in the list
    // wins. With states 1 and 7 neither counts, and the result is null.
    EXPECT_EQ(ArOptionsController::FindPlayingVideo(), first.surface);
    fakeplayer::Get(2).state = 3;
    Frames(1);
    EXPECT_EQ(ArOptionsController::FindPlayingVideo(), second.surface);
    fakeplayer::Get(1).state = 1;
    fakeplayer::Get(2).state = 7;
    Frames(1);
    EXPECT_EQ(ArOptionsController::FindPlayingVideo(), nullptr);
}

TEST_F(FullscreenSwitchTest, FindPlayingVideoGoesByEachPlanesRecordedState) {
    TwoPlanes(3, 1);
    // The players change without a frame: the planes' copies stay as they were.
    fakeplayer::Get(1).state = 1;
    fakeplayer::Get(2).state = 3;
    // The second player is the one in state 3 now. The first plane is still returned because no
    // frame has refreshed the copies, which shows that the search does not ask the players.
    EXPECT_EQ(ArOptionsController::FindPlayingVideo(), first.surface);
}

// --- focus ----------------------------------------------------------------

TEST_F(OptionsTest, TapRunsAutoFocusOnceThenContinuousAfterOneSecondAndLogsTheRecordedMode) {
    // The recorded mode changes only when the camera accepts a request. With both refused it stays
    // Fixed, and with only the second refused it keeps AutofocusOnce. The log line gives this
    // recorded mode, not the one last asked for.
    const struct {
        const char* name;
        bool refuseOnce, refuseContinuous;
        CameraFocusMode afterTap, afterSecond;
        const char* line;
    } cases[] = {
        {"both accepted", false, false, CameraFocusMode::AutofocusOnce, CameraFocusMode::AutofocusContinuous,
         "AutofocusContinuous"},
        {"both refused", true, true, CameraFocusMode::Fixed, CameraFocusMode::Fixed, "Fixed"},
        {"continuous refused", false, true, CameraFocusMode::AutofocusOnce, CameraFocusMode::AutofocusOnce,
         "AutofocusOnce"},
        {"once refused", true, false, CameraFocusMode::Fixed, CameraFocusMode::AutofocusContinuous,
         "AutofocusContinuous"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = engine::GameObject::Create("Options")->AddComponent<ArOptionsController>();
        Camera().ResetDevice();
        engine::Debug::ClearLog();
        // Both requests use the same camera operation, so the refusal is set for the first one
        // here and changed for the second after the tap.
        Camera().SetRefused("SetFocusMode", c.refuseOnce);
        const double tappedAt = engine::Time::time();
        controller->OnTap();
        EXPECT_EQ(CameraCalls(), std::vector<std::string>{"SetFocusMode(AutofocusOnce)"});
        EXPECT_EQ(controller->Menu()->FocusMode(), c.afterTap);
        Camera().SetRefused("SetFocusMode", c.refuseContinuous);
        // Steps through the waiting second, eight frames of 0.125, and checks in each that the
        // second request has not come early. The small margin keeps a rounding error from adding a
        // frame.
        while (engine::Time::time() < tappedAt + 1.0 - 1e-6) {
            Frames(1);
            EXPECT_EQ(Camera().Calls().size(), 1u) << "at " << engine::Time::time();
        }
        Frames(1);
        EXPECT_EQ(CameraCalls(),
                  (std::vector<std::string>{"SetFocusMode(AutofocusOnce)", "SetFocusMode(AutofocusContinuous)"}));
        EXPECT_EQ(controller->Menu()->FocusMode(), c.afterSecond);
        EXPECT_EQ(InfoLines(), std::vector<std::string>{c.line});
        // More frames go by to show that the sequence ends after its second request and does not
        // repeat.
        Frames(10);
        EXPECT_EQ(Camera().Calls().size(), 2u);
        // Removes this case's controller so that it plays no part in the next one.
        engine::Object::DestroyImmediate(controller);
    }
}

TEST_F(OptionsTest, TwoTapsHalfASecondApartRunTwoSequencesSideBySide) {
    options->OnTap();
    const double firstTap = engine::Time::time();
    while (engine::Time::time() < firstTap + 0.5 - 1e-6) Frames(1);
    options->OnTap();
    // Twelve frames are 1.5 seconds, enough for both waits to end. The first sequence finishes 1
    // second after the first tap and the second half a second later. The second tap neither
    // cancels nor delays the first, so each request appears twice.
    Frames(12);
    EXPECT_EQ(CameraCalls(), (std::vector<std::string>{
                                 "SetFocusMode(AutofocusOnce)", "SetFocusMode(AutofocusOnce)",
                                 "SetFocusMode(AutofocusContinuous)", "SetFocusMode(AutofocusContinuous)"}));
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"AutofocusContinuous", "AutofocusContinuous"}));
}

TEST_F(OptionsTest, FocusRoutineFollowsTheRoutineProtocol) {
    auto routine = options->FocusSequence();
    EXPECT_EQ(Camera().Calls().size(), 0u) << "made, not started";
    EXPECT_THROW(routine->Reset(), engine::NotSupportedException);
    // A routine disposed of before its first step must end at once without ever reaching the
    // camera.
    routine->Dispose();
    EXPECT_FALSE(routine->MoveNext());
    EXPECT_EQ(Camera().Calls().size(), 0u);

    auto fresh = options->FocusSequence();
    // The first step asks for a single autofocus and hands back the wait. The routine does not
    // measure the time itself: whoever runs it has to honour the wait, so this test can go on
    // immediately.
    EXPECT_TRUE(fresh->MoveNext());
    auto wait = std::dynamic_pointer_cast<engine::WaitForSeconds>(fresh->Current());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->seconds(), 1.0f);
    // This step makes the second request and ends the routine, which the step number -1 marks.
    // Stepping again has no effect, so the camera has exactly two calls.
    EXPECT_FALSE(fresh->MoveNext());
    EXPECT_EQ(fresh->Step(), -1);
    EXPECT_FALSE(fresh->MoveNext());
    EXPECT_EQ(Camera().Calls().size(), 2u);
}

TEST_F(OptionsTest, KitStartAsksForContinuousFocusBeforeOrAfterInit) {
    // The controller has to ask exactly once, whichever of the two comes first. If the kit is
    // already running, the request is made within Init, and otherwise when the kit starts.
    const struct {
        const char* name;
        bool startedBeforeInit;
        bool refused;
        CameraFocusMode recorded;
    } cases[] = {
        {"started before, accepted", true, false, CameraFocusMode::AutofocusContinuous},
        {"started before, refused", true, true, CameraFocusMode::Fixed},
        {"starts after, accepted", false, false, CameraFocusMode::AutofocusContinuous},
        {"starts after, refused", false, true, CameraFocusMode::Fixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset also removes the controller made by SetUp, so each case creates its own.
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        // The first value decides when the kit starts. With 0 it is running after the first frame,
        // and with 1 it is not, which the assertion below confirms.
        kit::Kit::Configure({c.startedBeforeInit ? 0.0f : 1.0f, 0, {}});
        Camera().SetRefused("SetFocusMode", c.refused);
        AddKit();
        auto controller = engine::GameObject::Create("Options")->AddComponent<ArOptionsController>();
        Frames(1);
        ASSERT_EQ(kit::Kit::isStarted(), c.startedBeforeInit);
        controller->Init();
        if (c.startedBeforeInit) {
            EXPECT_EQ(CameraCalls(), std::vector<std::string>{"SetFocusMode(AutofocusContinuous)"}) << "during Init";
        } else {
            EXPECT_EQ(CameraCalls(), std::vector<std::string>{});
            while (!kit::Kit::isStarted()) Frames(1);
        }
        // Two more frames would reveal a second request, for example from a start callback that
        // fires after Init has already asked.
        Frames(2);
        EXPECT_EQ(CameraCalls(), std::vector<std::string>{"SetFocusMode(AutofocusContinuous)"});
        EXPECT_EQ(controller->Menu()->FocusMode(), c.recorded);
        EXPECT_EQ(InfoLines(), std::vector<std::string>{}) << "nothing logged";
    }
}

TEST_F(OptionsTest, KitPauseDoesNothingAndResumeAsksForContinuousFocusWithoutRecording) {
    auto kitBehaviour = StartedKit();
    options->Init();
    // The kit was running during Init, so a focus request has already been made and must not be
    // counted below.
    Camera().ClearCalls();
    // Differs from the mode requested on resume, so that recording that request would show.
    Menu()->SetFocusMode(CameraFocusMode::AutofocusOnce);
    kitBehaviour->RaisePause(true);
    EXPECT_EQ(CameraCalls(), std::vector<std::string>{});
    kitBehaviour->RaisePause(false);
    EXPECT_EQ(CameraCalls(), std::vector<std::string>{"SetFocusMode(AutofocusContinuous)"});
    EXPECT_EQ(Menu()->FocusMode(), CameraFocusMode::AutofocusOnce);
}

TEST_F(OptionsTest, WithoutKitBehaviourInitRegistersNothingAndTapsStillFocus) {
    options->Init();
    EXPECT_EQ(CameraCalls(), std::vector<std::string>{});
    options->OnTap();
    // Ten frames are 1.25 seconds, enough for the one-second wait to end and the continuous mode
    // to be recorded.
    Frames(10);
    EXPECT_EQ(Menu()->FocusMode(), CameraFocusMode::AutofocusContinuous);
    options->Release();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// --- release ----------------------------------------------------------------

TEST_F(OptionsTest, ReleaseRemovesEveryHandlerAndIsSafeTwice) {
    auto kitBehaviour = StartedKit();
    options->Init();
    const auto menu = Menu();
    // These copies keep the switches alive after Release, which clears the menu's own pointers to
    // them. Without the copies their handlers could not be examined.
    const auto info = menu->InfoToggle();
    const auto full = menu->FullscreenToggle();
    options->Release();
    EXPECT_FALSE(info->ValueChanged.HasHandlers());
    EXPECT_FALSE(full->ValueChanged.HasHandlers());
    EXPECT_FALSE(menu->CloseButton()->Clicked.HasHandlers());
    EXPECT_EQ(menu->InfoToggle(), nullptr);
    EXPECT_EQ(menu->Title(), nullptr);
    EXPECT_EQ(menu->FullscreenToggle(), nullptr);
    // Release lets go of the title and both switches but keeps the page and the close button, so a
    // draw afterwards still finds a page.
    EXPECT_NE(menu->CloseButton(), nullptr);
    EXPECT_NE(menu->Page(), nullptr);
    Camera().ClearCalls();
    // Resuming is what normally causes a focus request, so silence here proves that the pause
    // handler is gone.
    kitBehaviour->RaisePause(false);
    EXPECT_EQ(CameraCalls(), std::vector<std::string>{}) << "no pause callback left";

    EXPECT_NO_THROW(options->Release());
    EXPECT_NO_THROW(options->DrawMenu(false));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(OptionsTest, ReleaseWithoutInitReleasesTheMenuAndRemovesNothingElse) {
    auto kitBehaviour = StartedKit();
    // Another listener of the same kind stays registered.
    auto other = engine::GameObject::Create("Other")->AddComponent<ArOptionsController>();
    other->Init();
    // This controller was never initialised, so it has no handlers to take away. Removal must go
    // by the receiver, or it would disconnect the other controller, which listens with the same
    // methods.
    options->Release();
    EXPECT_EQ(Menu()->InfoToggle(), nullptr);
    EXPECT_TRUE(other->Menu()->InfoToggle()->ValueChanged.HasHandlers());
    Camera().ClearCalls();
    kitBehaviour->RaisePause(false);
    // The single request comes from the other controller. None would mean that its handler was
    // lost, and two that the released one still listens.
    EXPECT_EQ(CameraCalls(), std::vector<std::string>{"SetFocusMode(AutofocusContinuous)"});
}

// --- extended tracking ------------------------------------------------------

TEST_F(OptionsTest, ExtendedTrackingAsksEveryTrackedImageTargetAndWarnsOnceOnAFailure) {
    AddKit();
    auto a = AddTarget("A");
    auto b = AddTarget("B");
    // Gets no observed status below, so it is not among the active trackables and must keep its
    // setting throughout.
    auto unseen = AddTarget("Unseen");
    auto c = AddTarget("C");
    // A trackable without an image target. It is one of the four active ones, and the controller
    // has to pass over it without counting it as a failure.
    auto plain = engine::GameObject::Create("Plain")->AddComponent<kit::TrackableComponent>();
    plain->targetName = "Plain";
    for (const char* name : {"A", "B", "C", "Plain"}) kit::Kit::SetObservedStatus(name, 3);
    Frames(2);
    ASSERT_EQ(kit::KitTrackerManager::Instance().GetStateManager().ActiveTrackables().size(), 4u);

    // The rows run in order on the same targets, so settings carry over. When B refuses to be
    // switched off it stays on, and C, which is asked as well, still goes off. In the third row B
    // is already on but refuses again, so the result is false although all three end up on.
    const struct {
        const char* name;
        bool on;
        bool refuseB;
        bool result;
        bool a, b, c;
        int warnings;
    } cases[] = {
        {"on, all accept", true, false, true, true, true, true, 0},
        {"off, B refuses", false, true, false, false, true, false, 1},
        {"on again, B refuses", true, true, false, true, true, true, 1},
        {"off, all accept", false, false, true, false, false, false, 0},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        engine::Debug::ClearLog();
        b.trackable->ImageTarget()->SetExtendedTrackingRefused(cs.refuseB);
        EXPECT_EQ(options->SetExtendedTracking(cs.on), cs.result);
        EXPECT_EQ(a.trackable->ImageTarget()->isExtendedTracking(), cs.a);
        EXPECT_EQ(b.trackable->ImageTarget()->isExtendedTracking(), cs.b);
        EXPECT_EQ(c.trackable->ImageTarget()->isExtendedTracking(), cs.c);
        EXPECT_FALSE(unseen.trackable->ImageTarget()->isExtendedTracking());
        const auto warnings = WarningLines();
        ASSERT_EQ(static_cast<int>(warnings.size()), cs.warnings);
        if (cs.warnings) {
            EXPECT_EQ(warnings[0], scripts::options_texts::kExtendedTrackingFailed);
        }
    }
}

TEST_F(OptionsTest, ExtendedTrackingWithoutTrackedImageTargetsSucceedsSilently) {
    // There is nobody to ask, and a request that nobody refused counts as a success.
    EXPECT_TRUE(options->SetExtendedTracking(true));
    EXPECT_TRUE(options->SetExtendedTracking(false));
    EXPECT_EQ(WarningLines(), std::vector<std::string>{});
}

// --- object tracker and camera restarts ------------------------------------

enum class TrackerAt { None, Running, Stopped };

class RestartTest : public OptionsTest {
protected:
    void Prepare(TrackerAt tracker) {
        // Without a started kit there is no object tracker at all, which is the None case. The
        // calls are cleared last because starting the kit may already have used the camera.
        if (tracker != TrackerAt::None) StartedKit();
        if (tracker == TrackerAt::Stopped) ObjectTracker()->Stop();
        Camera().ClearCalls();
    }
    static std::shared_ptr<kit::ObjectTracker> ObjectTracker() {
        // Gives null while no tracker exists, so callers check it before use unless their case has
        // one.
        return kit::KitTrackerManager::Instance().TrackerOfType<kit::ObjectTracker>();
    }
    void Fresh() {
        // Brings a case back to the state at the start of a test. SetUp comes last because it
        // builds its objects on the reset engine and kit.
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        fakeplayer::Reset();
        SetUp();
    }
};

TEST_F(RestartTest, TrackerStopAndStartSayWhetherTheyChangedIt) {
    // Each call answers whether it changed something, not whether the tracker is in the wanted
    // state. Stopping a stopped tracker is false, and starting it afterwards is true. Without a
    // tracker both are false.
    const struct {
        TrackerAt tracker;
        bool stop, start;
    } cases[] = {{TrackerAt::None, false, false}, {TrackerAt::Running, true, true}, {TrackerAt::Stopped, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tracker));
        Fresh();
        Prepare(c.tracker);
        EXPECT_EQ(options->StopObjectTracker(), c.stop);
        if (ObjectTracker()) {
            EXPECT_FALSE(ObjectTracker()->IsActive());
        }
        EXPECT_EQ(options->StartObjectTracker(), c.start);
        if (ObjectTracker()) {
            EXPECT_TRUE(ObjectTracker()->IsActive());
        }
        EXPECT_FALSE(options->StartObjectTracker()) << "already running, or none";
    }
}

TEST_F(RestartTest, RestartsSucceedOnlyWhenEveryStepDidAndAlwaysBringTheTrackerBack) {
    // Restarting towards a given direction also deinitialises the camera before it is initialised
    // again. The plain restart leaves that step out and uses the back camera.
    const std::vector<std::string> rear{"StopCamera", "InitCamera(Back)", "StartCamera"};
    const std::vector<std::string> front{"StopCamera", "DeinitCamera", "InitCamera(Front)", "StartCamera"};
    const struct {
        const char* name;
        bool withDirection;
        TrackerAt tracker;
        const char* refused;  // a camera operation, or empty
        bool result;
    } cases[] = {
        {"rear, tracker running", false, TrackerAt::Running, "", true},
        {"rear, no tracker", false, TrackerAt::None, "", true},
        {"rear, tracker stopped", false, TrackerAt::Stopped, "", true},
        {"rear, init refused", false, TrackerAt::Running, "InitCamera", false},
        {"rear, stop refused", false, TrackerAt::None, "StopCamera", false},
        {"rear, start refused", false, TrackerAt::Running, "StartCamera", false},
        {"front, tracker running", true, TrackerAt::Running, "", true},
        {"front, no tracker", true, TrackerAt::None, "", true},
        {"front, start refused", true, TrackerAt::None, "StartCamera", false},
        {"front, deinit refused", true, TrackerAt::Running, "DeinitCamera", false},
        {"front, init refused", true, TrackerAt::Running, "InitCamera", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prepare(c.tracker);
        if (*c.refused) Camera().SetRefused(c.refused, true);
        // The two overloads take different steps, so each case names the one it exercises.
        const bool result = c.withDirection ? options->RestartCamera(CameraDirection::Front) : options->RestartCamera();
        EXPECT_EQ(result, c.result);
        // A refused step makes the result false but does not end the sequence. With StopCamera
        // refused, for instance, InitCamera and StartCamera are still called, so the camera gets
        // every chance to come back.
        EXPECT_EQ(CameraCalls(), c.withDirection ? front : rear) << "every step is taken";
        if (c.tracker != TrackerAt::None) {
            // The tracker is brought back only if the restart was what stopped it. One that was
            // already stopped stays so, and a refused camera step does not keep a running one from
            // returning.
            EXPECT_EQ(ObjectTracker()->IsActive(), c.tracker == TrackerAt::Running) << "restarted when it ran";
        }
    }
}

TEST_F(OptionsTest, FlagIsAlwaysOff) { EXPECT_FALSE(options->GetFlag()); }

}  // namespace
