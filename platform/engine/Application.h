#pragma once
// The application: quit requests, platform code, and loading the first scene.

#include <string>

namespace engine {

// The engine's platform codes.
enum class RuntimePlatform { OSXEditor = 0, IPhonePlayer = 8, Android = 11 };

class Application {
public:
    // A request: the frame that is running finishes, then the loop ends
    // (Engine::QuitRequested becomes true).
    static void Quit();
    static bool isQuitRequested();

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);  // runner and tests
    static bool isEditor() { return platform() == RuntimePlatform::OSXEditor; }

    // Asks for scene `index` (only 0, the first scene, exists) to be loaded
    // anew at the end of the frame: every scene object is destroyed (with
    // OnDestroy) and the scene file given to Engine::SetFirstScene is loaded.
    static void LoadLevel(int index);
};

}  // namespace engine
