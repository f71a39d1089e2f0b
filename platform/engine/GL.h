#pragma once
// The engine's GL state notice: scripts call InvalidateState after GL work
// done outside the engine. The stand-in counts the calls.

namespace engine {

class GL {
public:
    static void InvalidateState();
    static int invalidateStateCount();
};

}  // namespace engine
