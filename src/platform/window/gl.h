#pragma once
// OpenGL for the window face: OpenGL 3.3 core through libepoxy on the desktop, WebGL2 (OpenGL ES 3.0)
// in the browser. The shaders are written once, as GLSL 3.30; `contextGlsl` gives the text the
// context compiles.
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
#endif

/// `source` as the context's shading language: GLSL ES 3.00 takes the same body once its version line
/// names it and gives the precisions that 3.30 leaves implicit.
inline std::string contextGlsl(std::string_view source) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view desktop = "#version 330 core\n";
    if (source.starts_with(desktop))
        return std::string(kGlslVersion) +
               "\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n" +
               std::string(source.substr(desktop.size()));
#endif
    return std::string(source);
}

/// Multisampled targets resolve by themselves in OpenGL ES; the desktop switches it on.
inline void enableMultisample() {
#ifndef __EMSCRIPTEN__
    glEnable(GL_MULTISAMPLE);
#endif
}

}  // namespace engine
