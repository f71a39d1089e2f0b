// Camera settings: what reaches the kit's camera and when, refusals, a scene
// without a kit, the torch toggle, and the scene fields with their tooltips.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitBehaviour.h"
#include "scripts/ar/CameraSettings.h"

using kit::CameraFocusMode;
using kit::CameraPixelFormat;
using scripts::CameraSettings;

namespace {

constexpr float kStep = 0.25f;
// 0.5 / 0.25 is two steps, so two frames pass without the kit and the third brings its first
// update. The frame counts in the tests rest on this ratio, so changing either constant means
// changing them too.
constexpr float kKitStart = 0.5f;  // the kit's first trackables update is in frame 3

class CameraSettingsTest : public ::testing::Test {
protected:
    // The start time is configured after the kit's reset and before a test adds a KitBehaviour.
    void SetUp() override {
        engine::Engine::Reset();
        kit::Kit::Reset();
        kit::Kit::Install();
        engine::Engine::SetTimeStep(kStep);
        kit::KitSettings settings;
        settings.startAt = kKitStart;
        kit::Kit::Configure(settings);
    }
    void TearDown() override {
        for (const auto& e : engine::Debug::Entries())
            EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
        engine::Engine::Reset();
        kit::Kit::Reset();
    }

    // Kept out of SetUp so that a test can choose when the kit appears, or leave it out
    // altogether.
    static engine::Ref<kit::KitBehaviour> AddKit() {
        return engine::GameObject::Create("Kit")->AddComponent<kit::KitBehaviour>();
    }
    // The fields are filled in before another frame runs, so the component's Start already finds
    // the test's values, as it would with values from a scene.
    static engine::Ref<CameraSettings> AddSettings(bool flash, CameraFocusMode focus, CameraPixelFormat format) {
        auto settings = engine::GameObject::Create("ARCamera")->AddComponent<CameraSettings>();
        settings->flashOnStart = flash;
        settings->focusMode = focus;
        settings->pixelFormat = format;
        return settings;
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::RunFrame();
    }

    // The camera calls of the three settings, as "Operation(argument)".
    static std::vector<std::string> SettingCalls() {
        // Other operations in the device's record are skipped and the order of the rest is kept,
        // so comparing this list checks order, arguments and repeats at once.
        std::vector<std::string> out;
        for (const auto& c : kit::CameraDevice::Instance().Calls())
            if (c.operation == "SetFlashTorchMode" || c.operation == "SetFocusMode" || c.operation == "SetFrameFormat")
                out.push_back(c.operation + "(" + c.argument + ")");
        return out;
    }
};

// The expected calls are listed in sending order: torch, focus, then format if one is set.
struct ApplyCase {
    const char* name;
    bool flash;
    CameraFocusMode focus;
    CameraPixelFormat format;
    std::vector<std::string> calls;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a parameter
// by name. It has to stay in the same namespace as ApplyCase.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class Apply : public CameraSettingsTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(Apply, SendsTheSettingsOnceInOrderOnTheFirstTrackablesUpdate) {
    const auto& c = GetParam();
    AddKit();
    auto settings = AddSettings(c.flash, c.focus, c.format);

    // Two frames are one short of the kit's first update. An empty list here shows that Start
    // alone sends nothing.
    Frames(2);  // Start has run; the kit has not started yet
    EXPECT_EQ(SettingCalls(), std::vector<std::string>{});
    EXPECT_FALSE(settings->Applied());

    Frames(1);  // the kit starts and updates its trackables
    EXPECT_EQ(SettingCalls(), c.calls);
    EXPECT_TRUE(settings->Applied());

    // Eight further updates must leave the list as it was, which proves that the settings are sent
    // once and not on each update.
    Frames(8);  // the kit keeps updating every frame
    EXPECT_EQ(SettingCalls(), c.calls);
}

// The lambda at the end turns each case's name into part of the test name, so names must be unique
// and made of letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    Settings, Apply,
    ::testing::Values(
        // The torch is switched off explicitly; format 0 sends no format call.
        ApplyCase{"TorchOffFixedNoFormat", false, CameraFocusMode::Fixed, CameraPixelFormat::Unset,
                  {"SetFlashTorchMode(false)", "SetFocusMode(Fixed)"}},
        ApplyCase{"TorchOnContinuousNoFormat", true, CameraFocusMode::AutofocusContinuous, CameraPixelFormat::Unset,
                  {"SetFlashTorchMode(true)", "SetFocusMode(AutofocusContinuous)"}},
        ApplyCase{"TorchOnOnceRgb888", true, CameraFocusMode::AutofocusOnce, CameraPixelFormat::RGB888,
                  {"SetFlashTorchMode(true)", "SetFocusMode(AutofocusOnce)", "SetFrameFormat(RGB888 on)"}},
        ApplyCase{"TorchOffFixedGrayscale", false, CameraFocusMode::Fixed, CameraPixelFormat::Grayscale,
                  {"SetFlashTorchMode(false)", "SetFocusMode(Fixed)", "SetFrameFormat(Grayscale on)"}}),
    [](const ::testing::TestParamInfo<ApplyCase>& param) { return std::string(param.param.name); });

TEST_F(CameraSettingsTest, AComponentStartedLateWaitsForTheNextUpdateAfterItsStart) {
    AddKit();
    // The kit's first update came in frame 3, so it is already past when the component is added.
    // The component cannot rely on catching that one.
    Frames(5);  // the kit has been updating for a while
    auto settings = AddSettings(true, CameraFocusMode::AutofocusOnce, CameraPixelFormat::Unset);
    // Adding the component sends nothing by itself, even with the kit already running.
    EXPECT_EQ(SettingCalls(), std::vector<std::string>{});
    Frames(1);  // Start, then the kit's update in the same frame
    EXPECT_EQ(SettingCalls(), (std::vector<std::string>{"SetFlashTorchMode(true)", "SetFocusMode(AutofocusOnce)"}));
    EXPECT_TRUE(settings->Applied());
}

TEST_F(CameraSettingsTest, RefusedSettingsDoNotStopTheOthersAndAreNotRetried) {
    auto& device = kit::CameraDevice::Instance();
    // The first two settings are refused and the third is not, so the format call shows that a
    // refusal does not end the sequence.
    device.SetRefused("SetFlashTorchMode", true);
    device.SetRefused("SetFocusMode", true);
    AddKit();
    auto settings = AddSettings(true, CameraFocusMode::AutofocusContinuous, CameraPixelFormat::RGBA8888);
    // The settings go out in frame 3. The three frames after that would reveal a retry as extra
    // calls.
    Frames(6);

    // This is the device's unfiltered record, while SettingCalls filters it. Indexes 0 to 2 below
    // match the three settings only as long as no other camera operation is recorded before them.
    const auto& calls = device.Calls();
    ASSERT_EQ(SettingCalls(), (std::vector<std::string>{"SetFlashTorchMode(true)", "SetFocusMode(AutofocusContinuous)",
                                                        "SetFrameFormat(RGBA8888 on)"}));
    EXPECT_FALSE(calls[0].accepted);
    EXPECT_FALSE(calls[1].accepted);
    EXPECT_TRUE(calls[2].accepted);
    // Applied means that the settings were sent, not that the device accepted them.
    EXPECT_TRUE(settings->Applied());
    EXPECT_FALSE(device.torchOn());
    EXPECT_TRUE(device.IsFrameFormatEnabled(CameraPixelFormat::RGBA8888));
    EXPECT_TRUE(engine::Debug::Entries().empty()) << "a refusal is not reported";
}

TEST_F(CameraSettingsTest, WithoutAKitNothingIsEverApplied) {
    auto settings = AddSettings(true, CameraFocusMode::AutofocusContinuous, CameraPixelFormat::RGB565);
    // Ten frames are 2.5 seconds, far beyond the configured start at 0.5. What is missing is a
    // KitBehaviour in the scene, not time.
    Frames(10);
    EXPECT_EQ(SettingCalls(), std::vector<std::string>{});
    EXPECT_FALSE(settings->Applied());
    EXPECT_TRUE(engine::Debug::Entries().empty());
}

TEST_F(CameraSettingsTest, ToggleFlashFlipsTheSettingAndSwitchesTheTorchAtOnce) {
    auto& device = kit::CameraDevice::Instance();
    AddKit();
    auto settings = AddSettings(false, CameraFocusMode::Fixed, CameraPixelFormat::Unset);

    // Before the settings are applied: the toggle acts now and is what is applied later.
    EXPECT_TRUE(settings->ToggleFlash());
    // The toggle turned the stored value from false to true and switched the torch without waiting
    // for a kit update. It does not count as applying the settings, so the flag below stays false.
    EXPECT_TRUE(settings->flashOnStart);
    EXPECT_TRUE(device.torchOn());
    EXPECT_FALSE(settings->Applied());
    Frames(3);
    // The first torch call comes from the toggle and the second from the normal sending in frame
    // 3, which uses the flipped value.
    EXPECT_EQ(SettingCalls(), (std::vector<std::string>{"SetFlashTorchMode(true)", "SetFlashTorchMode(true)",
                                                        "SetFocusMode(Fixed)"}));

    // After: each toggle switches the torch; its answer is the device's.
    EXPECT_TRUE(settings->ToggleFlash());
    // This toggle returned true although it switched the torch off: the result tells whether the
    // device accepted the change, not the new torch state.
    EXPECT_FALSE(device.torchOn());
    device.SetRefused("SetFlashTorchMode", true);
    // The stored value goes from false to true, the device refuses, and the torch stays off. From
    // here the stored value and the real torch differ.
    EXPECT_FALSE(settings->ToggleFlash());
    EXPECT_TRUE(settings->flashOnStart) << "the stored setting flips even when the device refuses";
    EXPECT_FALSE(device.torchOn());
    EXPECT_TRUE(settings->Applied());
}

TEST_F(CameraSettingsTest, TheSceneSetsTheThreeSettingsWhoseTooltipsTheInspectorShows) {
    // The lookup by name works only if the component is registered under exactly this string,
    // which scene files also use as the type.
    const auto* type = engine::TypeRegistry::Instance().Find("CameraSettings");
    ASSERT_NE(type, nullptr);
    const struct {
        const char* field;
        engine::FieldKind kind;
        const char* tooltip;
    } cases[] = {
        {"flashOnStart", engine::FieldKind::Bool, "Set flashlight on start?"},
        {"focusMode", engine::FieldKind::Enum, "What kind focus mode?"},
        {"pixelFormat", engine::FieldKind::Enum, "What is pixel format the AR camera?"},
    };
    for (const auto& c : cases) {
        // The field is looked up by the name a scene file would use, so renaming a registered
        // field fails here.
        const auto* field = engine::TypeRegistry::Instance().FindField(*type, c.field);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->kind, c.kind) << c.field;
        EXPECT_EQ(field->tooltip, c.tooltip) << c.field;
        EXPECT_TRUE(field->isPublic) << c.field;
        EXPECT_FALSE(field->hideInInspector) << c.field;
    }
    EXPECT_EQ(engine::TypeRegistry::Instance().FindField(*type, "applied"), nullptr)
        << "the applied flag is not a scene setting";

    // The same settings now arrive as scene text, with the enum values written as names. This
    // checks the way from the file through the fields to the camera calls, which the other tests
    // bypass by assigning the fields directly.
    engine::SceneLoader::LoadText(R"({ "objects": [
        { "name": "Kit", "components": [ { "type": "KitBehaviour" } ] },
        { "name": "ARCamera", "components": [ { "type": "CameraSettings", "fields": {
            "flashOnStart": true, "focusMode": "AutofocusContinuous", "pixelFormat": "YUV" } } ] } ] })",
                                  "camera.json");
    // Three frames again reach the kit's first update, because the loaded kit uses the start time
    // configured in SetUp.
    Frames(3);
    EXPECT_EQ(SettingCalls(), (std::vector<std::string>{"SetFlashTorchMode(true)", "SetFocusMode(AutofocusContinuous)",
                                                        "SetFrameFormat(YUV on)"}));
}

}  // namespace
