/*
 * Checks that a context can draw without a window and offers the BGRA texture extension. The
 * drawing test clears a small texture through a framebuffer and reads one pixel back.
 */
#include "platform/gl/EglContext.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EglContext, RendersIntoAnOffscreenFramebuffer) {
    // The context comes first because GL calls need a current one; being a local, it also outlives
    // the deletions at the end.
    gl::EglContext context;
    ASSERT_TRUE(gl::IsContextCurrent());

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null pointer allocates storage without filling it; the clear gives it its content.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Clearing or reading an incomplete framebuffer is a GL error, so the test stops here.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> pixel(4);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[3], 255);

    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
}

TEST(EglContext, OffersBgraUploads) {
    gl::EglContext context;
    EXPECT_TRUE(context.HasExtension("GL_EXT_texture_format_BGRA8888")) << context.Renderer();
}

}  // namespace
