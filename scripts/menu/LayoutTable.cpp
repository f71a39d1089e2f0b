#include "scripts/menu/LayoutTable.h"

#include <utility>

#include "platform/engine/Screen.h"
#include "scripts/menu/MenuTexts.h"
#include "scripts/menu/MenuWidget.h"
#include "scripts/menu/Resources.h"

namespace scripts {
namespace {

// (y, height) of each row in units of the 800-unit reference width.
constexpr std::pair<float, float> kRows[LayoutTable::kRowCount] = {
    {0, 96},   {96, 80},  {178, 80}, {260, 80}, {342, 80}, {437, 53}, {490, 80},
    {572, 80}, {669, 53}, {722, 80}, {804, 80}, {920, 70}, {506, 53}, {357, 53},
    {410, 80}, {492, 80}, {589, 53}, {642, 80}, {724, 80}, {806, 80}, {888, 80},
    {424, 80}, {519, 53}, {572, 80}, {654, 80}};

// The texts of menu layouts the app does not show (yet); the first and the
// 62nd are the two the app uses elsewhere.
std::array<std::string, LayoutTable::kTextCount> Texts() {
    return {resource_paths::kBlockerBackground,
            "Settings", "Camera", "Flash", "Torch on at start", "Focus", "Fixed focus",
            "Focus once", "Continuous focus", "Tracking", "Extended tracking",
            "Object tracker", "Front camera", "Back camera", "Restart camera", "Video",
            "Play on the picture", "Play full screen", "Autoplay", "Volume", "Mute",
            "Loop", "Show keyframe", "Gaze start", "Gaze time", "Content", "Show content",
            "Hide content", "Targets", "Target found", "Target lost", "Information",
            "Help", "About", "Version", "Licences", "Language", "English", "Back",
            "Done", "Cancel", "Apply", "Reset", "On", "Off", "Yes", "No", "Loading",
            "Ready", "Paused", "Stopped", "Playing", "Failed", "Not ready",
            "End reached", "Tap to play", "Double tap for the menu", "Point at a picture",
            "Hold the camera still", "Move closer", "Too dark", menu_texts::kOptionsTitle,
            "Close"};
}

LayoutTable::Values Build() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    LayoutTable::Values v;
    // Both y and height are divided by the width unit, so rows keep their shape on any screen: the
    // second row, {96, 80}, becomes y 0.12 and height 0.1.
    for (const auto& [y, height] : kRows)
        v.rows.emplace_back(0.0f, y / kReferenceWidth, 1.0f, height / kReferenceWidth);
    // On a 1080 x 1920 screen the bar starts at 1920 - 135 = 1785 and is 94.5 high, which leaves
    // 40.5 pixels free below it.
    v.bottomBar = engine::Rect(0, h - w * 100.0f / kReferenceWidth, w, w * 70.0f / kReferenceWidth);
    v.fullScreen = engine::Rect(0, 0, w, h);
    v.texts = Texts();
    return v;
}

}  // namespace

// The result is dropped on purpose: the call only forces the table to be built now.
LayoutTable::LayoutTable() { Table(); }

const LayoutTable::Values& LayoutTable::Table() {
    // A function-local static is built once, even when threads race for it; if Build throws, the
    // next call tries again.
    static const Values values = Build();
    return values;
}

}  // namespace scripts
