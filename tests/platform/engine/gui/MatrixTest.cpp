// The GUI matrix: scaling about a pivot moves what is drawn and where it is
// hit; each pass starts from the identity again.

#include "tests/platform/engine/gui/GuiTestSupport.h"

namespace guitest {
namespace {

using engine::GUI;
using engine::GUIUtility;

// Screen 480 x 800: the centre is (240, 400). Halving about it draws the
// button (0, 0, 100, 100) at (120, 200, 50, 50).
const Rect kButton(0, 0, 100, 100);

// Draws one button at half size and counts its clicks, so that drawing and hit testing can be
// checked against the same matrix.
class GuiMatrixTest : public GuiTest {
protected:
    // The scaling has to come before the button, as it applies to the calls that follow it in the
    // pass.
    void DrawScaled() {
        GUIUtility::ScaleAroundPivot(Vector2(0.5f, 0.5f), Vector2(240, 400));
        if (GUI::Button(kButton, "OK", style)) ++clicks;
    }
    // Sends the press and the release in separate frames at the same point. The count keeps
    // growing over a test, so a click shows as a change from its value before.
    bool ClickAt(Vector2 p) {
        const int before = clicks;
        Frame([&] { DrawScaled(); }, p, {EventType::MouseDown});
        Frame([&] { DrawScaled(); }, p, {EventType::MouseUp});
        return clicks > before;
    }
    void SetUp() override {
        GuiTest::SetUp();
        // A texture of its own lets QuadsShowing pick out the button's background by name.
        style.normal.background = Swatch(10, 20, 30);
    }
    engine::GUIStyle style;
    int clicks = 0;
};

TEST_F(GuiMatrixTest, ScaledButtonIsDrawnAboutThePivot) {
    Frame([&] { DrawScaled(); });
    const auto quads = QuadsShowing(NameOf(style.normal.background));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x, 120);
    EXPECT_FLOAT_EQ(quads[0].y, 200);
    EXPECT_FLOAT_EQ(quads[0].width, 50);
    EXPECT_FLOAT_EQ(quads[0].height, 50);
}

TEST_F(GuiMatrixTest, ScaledButtonIsHitWhereItIsDrawn) {
    struct Probe {
        Vector2 at;
        bool hit;
    };
    // The drawn button spans x 120 to 170 and y 200 to 250; (171, 225) misses by one unit.
    const Probe probes[] = {
        {{121, 201}, true},   // drawn corner
        {{169, 249}, true},   // drawn far corner
        {{50, 50}, false},    // inside the unscaled rectangle only
        {{110, 190}, false},  // just outside the drawn one
        {{171, 225}, false},
    };
    for (const auto& p : probes) EXPECT_EQ(ClickAt(p.at), p.hit) << p.at.x << "," << p.at.y;
}

TEST_F(GuiMatrixTest, ScalingsComposeWithTheCurrentMatrix) {
    Vector2 screen;
    Pass(EventType::Repaint, {}, [&] {
        GUIUtility::ScaleAroundPivot(Vector2(2, 2), Vector2(0, 0));
        GUIUtility::ScaleAroundPivot(Vector2(3, 3), Vector2(10, 10));
        // The order matters: scaling by 3 about (10, 10) first would take 5 to -5, and doubling
        // would then give -10.
        screen = GUIUtility::GUIToScreenPoint(Vector2(5, 5));
    });
    // First x2 about the origin: (10, 10); then x3 about (10, 10): stays.
    EXPECT_FLOAT_EQ(screen.x, 10);
    EXPECT_FLOAT_EQ(screen.y, 10);
}

// If the matrix left by the Layout pass carried over, the Repaint pass of the first frame would
// already draw the button 25 wide.
TEST_F(GuiMatrixTest, ScalingDoesNotCompoundFromPassToPass) {
    for (int frame = 0; frame < 3; ++frame) {
        Frame([&] { DrawScaled(); });
        const auto quads = QuadsShowing(NameOf(style.normal.background));
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].width, 50) << "frame " << frame;
    }
}

TEST_F(GuiMatrixTest, PointsConvertBothWaysThroughMatrixAndArea) {
    Vector2 gui, back;
    Pass(EventType::Repaint, {}, [&] {
        GUIUtility::ScaleAroundPivot(Vector2(2, 2), Vector2(240, 400));
        engine::GUILayout::BeginArea(Rect(200, 380, 40, 40));
        // The point is the pivot, which scaling leaves in place, so just the area's origin is
        // taken off: 240 - 200 = 40 and 400 - 380 = 20. Converting back must return the same
        // screen point.
        gui = GUIUtility::ScreenToGUIPoint(Vector2(240, 400));
        back = GUIUtility::GUIToScreenPoint(gui);
        engine::GUILayout::EndArea();
    });
    EXPECT_FLOAT_EQ(gui.x, 40);
    EXPECT_FLOAT_EQ(gui.y, 20);
    EXPECT_FLOAT_EQ(back.x, 240);
    EXPECT_FLOAT_EQ(back.y, 400);
}

TEST_F(GuiMatrixTest, ACollapsedMatrixIsHitNowhere) {
    int presses = 0;
    auto draw = [&] {
        // Scaling by zero puts every point at (0, 0) and cannot be inverted, so no GUI point
        // belongs to the pointer. The pointer is placed at (0, 0) itself, the one spot where a hit
        // might be expected.
        GUIUtility::ScaleAroundPivot(Vector2(0, 0), Vector2(0, 0));
        if (GUI::Button(kButton, "OK")) ++presses;
    };
    Frame(draw, {0, 0}, {EventType::MouseDown});
    Frame(draw, {0, 0}, {EventType::MouseUp});
    EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace guitest
