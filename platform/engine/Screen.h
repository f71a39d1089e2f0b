#pragma once
// The device screen as the scripts see it.
//
// Size: the stand-in is configured with the size in portrait; in a landscape
// orientation width and height are swapped. A change of orientation takes
// effect at once.
// Orientation: while the orientation is set to AutoRotation, reading it
// gives a concrete one: the device orientation (SetDeviceOrientation) when
// the auto-rotation flag for it is on, else the last concrete orientation.

namespace engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
const char* ToString(ScreenOrientation orientation);

class Screen {
public:
    static int width();
    static int height();
    static float dpi();

    static ScreenOrientation orientation();
    static void set_orientation(ScreenOrientation value);
    // The value last set (AutoRotation stays AutoRotation here).
    static ScreenOrientation requestedOrientation();

    static bool autorotateToPortrait();
    static void set_autorotateToPortrait(bool value);
    static bool autorotateToPortraitUpsideDown();
    static void set_autorotateToPortraitUpsideDown(bool value);
    static bool autorotateToLandscapeLeft();
    static void set_autorotateToLandscapeLeft(bool value);
    static bool autorotateToLandscapeRight();
    static void set_autorotateToLandscapeRight(bool value);

    // Stand-in control (runner and tests).
    static void Configure(int portraitWidth, int portraitHeight, float dpi);
    static void SetDeviceOrientation(ScreenOrientation concrete);
};

}  // namespace engine
