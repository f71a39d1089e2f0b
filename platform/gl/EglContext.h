#pragma once
// A headless OpenGL ES 2 context on Mesa's surfaceless EGL platform.
//
// The context is made current on the thread that creates it; all GL calls of
// the process happen on that thread (the engine's main thread).

#include <memory>
#include <string>

namespace gl {

class EglContext {
public:
    // Creates and makes current a GLES2 context. Throws std::runtime_error
    // with a readable reason when no context can be had.
    EglContext();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    void MakeCurrent();
    bool HasExtension(const std::string& name) const;
    std::string Renderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True when some GLES context is current on the calling thread.
bool IsContextCurrent();

}  // namespace gl
