#pragma once
// The handheld device's full-screen movie call. The stand-in records the
// calls; the runner or a test decides what happens next.

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class FullScreenMovieControlMode { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class FullScreenMovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

struct FullScreenMovieCall {
    std::string path;
    Color background;
    FullScreenMovieControlMode controlMode;
    FullScreenMovieScalingMode scalingMode;
};

class Handheld {
public:
    static bool PlayFullScreenMovie(const std::string& path, Color background = Color::black(),
                                    FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full,
                                    FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit);
    static const std::vector<FullScreenMovieCall>& MovieCalls();
};

}  // namespace engine
