/*
 * Checks the simulated camera device, which keeps a log of the calls made to it and can be told to
 * refuse chosen operations by name. The tests compare the log, the returned results and the device
 * state, and they set refusals both directly on the device and through the kit settings. The
 * device is a singleton, so the fixture resets the kit around each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/kit/CameraDevice.h"
#include "platform/kit/Kit.h"

namespace kittest {
namespace {

using kit::CameraDevice;

class CameraDeviceTest : public ::testing::Test {
protected:
    // Resetting before as well as after a test keeps it independent of whatever ran earlier in the
    // same process.
    void SetUp() override { kit::Kit::Reset(); }
    void TearDown() override { kit::Kit::Reset(); }
    CameraDevice& device = CameraDevice::Instance();
};

TEST_F(CameraDeviceTest, RecordsEveryCallInOrderWithArgumentAndResult) {
    // Setting a refusal is not itself logged: the five device calls below are the only entries
    // expected.
    device.SetRefused("SetFocusMode", true);
    EXPECT_TRUE(device.SetFlashTorchMode(true));
    EXPECT_FALSE(device.SetFocusMode(kit::CameraFocusMode::AutofocusOnce));
    EXPECT_TRUE(device.SetFrameFormat(kit::CameraPixelFormat::RGB888, true));
    EXPECT_TRUE(device.InitCamera(kit::CameraDirection::Back));
    EXPECT_TRUE(device.StartCamera());

    const auto& calls = device.Calls();
    ASSERT_EQ(calls.size(), 5u);
    // Arguments are logged as text: a bool as its value, an enum as its member name, a frame
    // format with its switch, and an empty string for a call that takes none.
    const std::vector<std::tuple<std::string, std::string, bool>> expected = {
        {"SetFlashTorchMode", "true", true},
        {"SetFocusMode", "AutofocusOnce", false},
        {"SetFrameFormat", "RGB888 on", true},
        {"InitCamera", "Back", true},
        {"StartCamera", "", true},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].operation, std::get<0>(expected[i])) << i;
        EXPECT_EQ(calls[i].argument, std::get<1>(expected[i])) << i;
        EXPECT_EQ(calls[i].accepted, std::get<2>(expected[i])) << i;
    }
}

// Each operation, refused, answers false and leaves the device as it was.
TEST_F(CameraDeviceTest, ARefusedCallChangesNothing) {
    // Pairs the call with a check of the state it would alter, so one loop can test operations
    // with different signatures.
    struct Case {
        std::string operation;
        std::function<bool(CameraDevice&)> call;
        std::function<bool(const CameraDevice&)> changed;
    };
    // Each call asks for something that differs from the state after a reset, for instance a focus
    // mode other than Fixed. Otherwise a change could not be told from no change.
    const std::vector<Case> cases = {
        {"SetFlashTorchMode", [](CameraDevice& d) { return d.SetFlashTorchMode(true); },
         [](const CameraDevice& d) { return d.torchOn(); }},
        {"SetFocusMode", [](CameraDevice& d) { return d.SetFocusMode(kit::CameraFocusMode::AutofocusContinuous); },
         [](const CameraDevice& d) { return d.focusMode() != kit::CameraFocusMode::Fixed; }},
        {"SetFrameFormat", [](CameraDevice& d) { return d.SetFrameFormat(kit::CameraPixelFormat::YUV, true); },
         [](const CameraDevice& d) { return d.IsFrameFormatEnabled(kit::CameraPixelFormat::YUV); }},
        {"InitCamera", [](CameraDevice& d) { return d.InitCamera(kit::CameraDirection::Front); },
         [](const CameraDevice& d) { return d.isInitialized(); }},
        {"StartCamera", [](CameraDevice& d) { return d.StartCamera(); },
         [](const CameraDevice& d) { return d.isStarted(); }},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty log and default state, which the count of one call below
        // relies on.
        device.ResetDevice();
        // Guards the table itself: a misspelt name would refuse nothing and blur the reason for a
        // failure.
        ASSERT_TRUE(CameraDevice::IsOperationName(c.operation)) << c.operation;
        device.SetRefused(c.operation, true);
        EXPECT_FALSE(c.call(device)) << c.operation;
        EXPECT_FALSE(c.changed(device)) << c.operation;
        ASSERT_EQ(device.Calls().size(), 1u) << c.operation;
        EXPECT_FALSE(device.Calls()[0].accepted) << c.operation;

        // The same call, once allowed, must make the change. This proves that the check used above
        // can see it and that the refusal was what held it back.
        device.SetRefused(c.operation, false);
        EXPECT_TRUE(c.call(device)) << c.operation;
        EXPECT_TRUE(c.changed(device)) << c.operation;
    }
}

TEST_F(CameraDeviceTest, SessionRefusalsComeThroughTheKitSettings) {
    kit::KitSettings settings;
    // Only the listed operations are refused, so the focus call that isn't in the list still
    // succeeds.
    settings.refusedCameraCalls = {"SetFlashTorchMode", "StopCamera"};
    kit::Kit::Configure(settings);
    EXPECT_FALSE(device.SetFlashTorchMode(true));
    EXPECT_FALSE(device.StopCamera());
    EXPECT_TRUE(device.SetFocusMode(kit::CameraFocusMode::AutofocusOnce));
    kit::Kit::Reset();
    EXPECT_TRUE(device.SetFlashTorchMode(true)) << "a reset kit refuses nothing";
}

TEST_F(CameraDeviceTest, FocusModeNamesAreTheMembersNames) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(kit::ToString(kit::CameraFocusMode::Fixed), "Fixed");
    EXPECT_STREQ(kit::ToString(kit::CameraFocusMode::AutofocusOnce), "AutofocusOnce");
    EXPECT_STREQ(kit::ToString(kit::CameraFocusMode::AutofocusContinuous), "AutofocusContinuous");
}

}  // namespace
}  // namespace kittest
