// A GLES context for the C program, made current for the rest of its life.
#include <exception>
#include <memory>

#include "platform/gl/EglContext.h"

extern "C" int MakeHeadlessContextCurrent(void) {
    static std::unique_ptr<gl::EglContext> context;
    try {
        context = std::make_unique<gl::EglContext>();
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}
