/*
 * Creates a GLES2 context that has no window or surface behind it and makes it current at once.
 * Each context shares one process-wide display but owns its own EGL context, which its destructor
 * releases. Setup runs in a fixed order of display, API binding, config, context and make-current,
 * and a step that fails throws with EGL's last error. The string queries read from whichever
 * context is current on the calling thread, not from the object they are called on.
 */
#include "platform/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <stdexcept>

namespace gl {

struct EglContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("EGL: ") + what + " (error 0x" +
                             std::to_string(eglGetError()) + ")");
}

// The display is opened once per process and never terminated: terminating
// it unloads the driver, and the driver's own allocations would then show up
// as leaks of an unknown module.
EGLDisplay OpenSurfacelessDisplay() {
    static EGLDisplay shared = EGL_NO_DISPLAY;
    if (shared != EGL_NO_DISPLAY) return shared;
    // This is an extension entry point, so it is looked up at run time rather than linked.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) Fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) Fail("no surfaceless display");
    if (eglInitialize(display, nullptr, nullptr) == EGL_FALSE) Fail("eglInitialize failed");
    // Stored only after initialization succeeds, so a failed attempt is tried again by the next
    // context.
    shared = display;
    return display;
}

}  // namespace

EglContext::EglContext() : impl_(std::make_unique<Impl>()) {
    impl_->display = OpenSurfacelessDisplay();
    // The bound API is per-thread state that eglCreateContext reads; without this the thread's
    // current API would decide the kind of context.
    if (eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE) Fail("eglBindAPI failed");

    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(impl_->display, configAttribs, &config, 1, &count) == EGL_FALSE ||
        count == 0) {
        // The surfaceless platform may offer configs without surface types.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        if (eglChooseConfig(impl_->display, anyAttribs, &config, 1, &count) == EGL_FALSE ||
            count == 0)
            Fail("no GLES2 config");
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    impl_->context = eglCreateContext(impl_->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (impl_->context == EGL_NO_CONTEXT) Fail("eglCreateContext failed");
    MakeCurrent();
}

EglContext::~EglContext() {
    if (impl_->display == EGL_NO_DISPLAY) return;
    // EGL defers destroying a context while it is current, so it is released from this thread
    // first.
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (impl_->context != EGL_NO_CONTEXT) eglDestroyContext(impl_->display, impl_->context);
}

void EglContext::MakeCurrent() {
    // With no surface there is no default framebuffer to draw to, so rendering needs a framebuffer
    // object.
    if (eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context) ==
        EGL_FALSE)
        Fail("eglMakeCurrent failed");
}

bool EglContext::HasExtension(const std::string& name) const {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) return false;
    // Padding both sides with spaces makes the search match whole names only:
    // "GL_OES_texture_float" is not found inside "GL_OES_texture_float_linear".
    const std::string list = std::string(" ") + all + " ";
    return list.find(" " + name + " ") != std::string::npos;
}

std::string EglContext::Renderer() const {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r != nullptr ? r : "";
}

bool IsContextCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

}  // namespace gl
