/*
 * Draws triangles with one GLES2 program that serves solid, textured and coverage fills, chosen by
 * a uniform. The constructor compiles and links the shaders and looks up the uniform locations
 * once. Draw then sets all of the program's uniforms, the texture and the vertex arrays on each
 * call, so nothing depends on values left by an earlier draw. It sets no blend or depth state, so
 * whatever the caller has set applies.
 */
#include "platform/engine/render/QuadPipeline.h"

#include "platform/gl/EglContext.h"

#include <GLES2/gl2.h>

#include <stdexcept>
#include <string>

namespace engine::render {

namespace {

// Attribute slots shared by the constructor, which binds the shader names to them, and Draw, which
// feeds vertex data to them.
constexpr GLuint kPosition = 0;
constexpr GLuint kUv = 1;

const char* const kVertexShader = R"(
attribute vec3 a_position;
attribute vec2 a_uv;
uniform mat4 u_mvp;
uniform vec2 u_uvScale;
uniform vec2 u_uvOffset;
varying vec2 v_uv;
void main() {
    v_uv = a_uv * u_uvScale + u_uvOffset;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// The wrap comes before the row flip: with both on, v = 1.25 wraps to 0.25 and then flips to 0.75.
// fract also brings negative coordinates into range, so -0.25 becomes 0.75. The u_mode numbers
// must match ModeOf.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_mode;
uniform bool u_repeat;
uniform bool u_flipRows;
varying vec2 v_uv;
void main() {
    vec2 uv = u_repeat ? fract(v_uv) : v_uv;
    if (u_flipRows) uv.y = 1.0 - uv.y;
    if (u_mode == 0) {
        gl_FragColor = u_color;
    } else if (u_mode == 1) {
        gl_FragColor = texture2D(u_texture, uv) * u_color;
    } else {
        gl_FragColor = vec4(u_color.rgb, u_color.a * texture2D(u_texture, uv).a);
    }
}
)";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero. With no log the length is 0; the buffer still has
    // one character, and GL is told to write nothing.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it is copied before the delete.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader does not compile: " + log);
    }
    return shader;
}

int ModeOf(Fill fill) {
    switch (fill) {
        case Fill::Solid: return 0;
        case Fill::Texture: return 1;
        case Fill::Coverage: return 2;
    }
    return 0;
}

}  // namespace

// A constructor that throws never gets its destructor run, so each failure path deletes the GL
// objects made so far before the exception leaves.
QuadPipeline::QuadPipeline() {
    if (!gl::IsContextCurrent()) throw std::runtime_error("drawing needs a current GL context");
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Attribute bindings take effect only at link time, so they must be set before glLinkProgram.
    glBindAttribLocation(program_, kPosition, "a_position");
    glBindAttribLocation(program_, kUv, "a_uv");
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error("shader program does not link: " + log);
    }
    mvp_ = glGetUniformLocation(program_, "u_mvp");
    uvScale_ = glGetUniformLocation(program_, "u_uvScale");
    uvOffset_ = glGetUniformLocation(program_, "u_uvOffset");
    color_ = glGetUniformLocation(program_, "u_color");
    mode_ = glGetUniformLocation(program_, "u_mode");
    repeat_ = glGetUniformLocation(program_, "u_repeat");
    flipRows_ = glGetUniformLocation(program_, "u_flipRows");
    sampler_ = glGetUniformLocation(program_, "u_texture");
}

QuadPipeline::~QuadPipeline() {
    if (program_ != 0 && gl::IsContextCurrent()) glDeleteProgram(program_);
}

void QuadPipeline::Draw(const Mat4& mvp, const Vertex* vertices, std::size_t count,
                        const FillStyle& style) {
    if (count == 0) return;
    // A texture-less textured fill would sample texture 0: draw the colour.
    const Fill fill = style.texture == 0 ? Fill::Solid : style.fill;
    glUseProgram(program_);
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.data());
    glUniform2f(uvScale_, style.uvScale.x, style.uvScale.y);
    glUniform2f(uvOffset_, style.uvOffset.x, style.uvOffset.y);
    glUniform4f(color_, style.color.r, style.color.g, style.color.b, style.color.a);
    glUniform1i(mode_, ModeOf(fill));
    glUniform1i(repeat_, style.repeat ? 1 : 0);
    glUniform1i(flipRows_, style.flipRows ? 1 : 0);
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fill == Fill::Solid ? 0 : style.texture);

    // With no buffer bound, the pointers below are read as client memory rather than buffer
    // offsets. The vertices therefore need to live only until glDrawArrays returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    // Both arrays step by a whole Vertex, five floats or 20 bytes; the texture coordinates start
    // 12 bytes in, after x, y and z.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].x);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].u);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    // Left enabled, these arrays would keep pointing at the caller's vertices after they may be
    // gone.
    glDisableVertexAttribArray(kPosition);
    glDisableVertexAttribArray(kUv);
}

}  // namespace engine::render
