#pragma once
// Engine time. The clock is a fixed step per frame (Engine::SetTimeStep):
// frame n runs at time n * step, and deltaTime is the step in every frame.

namespace engine {

class Time {
public:
    // Seconds since the start, at the beginning of this frame.
    static float time();
    // Duration of the last frame in seconds (the fixed step).
    static float deltaTime();
    // Frames completed since the start (0 during the first frame).
    static int frameCount();
};

}  // namespace engine
