/*
 * Turns the live particles into per-instance records and draws them as quads with one shader
 * program, which picks the shape and shading by each particle's look. The constructor sets up the
 * program, a shared quad and a vertex array that reads one instance buffer; draw refills that
 * buffer for each list. Blended particles are sorted by depth and drawn first, then the sparks are
 * added on top. Constructor, draw and destructor all need the GL context to be current.
 */
#include "platform/window/gl_particles.h"

#include "platform/window/gl.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/render/particles.h"

namespace engine {

namespace {

// Corners are placed in view space, so a puff always faces the eye; a spark is stretched along its
// motion as the eye sees it, and a mark lies flat on the ground in world space.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColour;
layout(location = 3) in vec4 iVelocityLook;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColour;
out float vDistance;
flat out int vLook;
void main() {
    vec3 centre = iPositionSize.xyz;
    float size = iPositionSize.w;
    vLook = int(iVelocityLook.w + 0.5);
    vCorner = aCorner;
    vColour = iColour;
    vec4 eyePos;
    if (vLook == 4) {
        vec3 world = centre + vec3(aCorner.x, 0.0, aCorner.y) * (0.5 * size) + vec3(0.0, 0.03, 0.0);
        eyePos = uView * vec4(world, 1.0);
    } else {
        eyePos = uView * vec4(centre, 1.0);
        vec2 offset = aCorner * (0.5 * size);
        if (vLook == 2) {
            vec3 v = mat3(uView) * iVelocityLook.xyz;
            vec2 along = length(v.xy) > 1e-3 ? normalize(v.xy) : vec2(0.0, 1.0);
            vec2 side = vec2(-along.y, along.x);
            float stretch = 1.0 + clamp(length(iVelocityLook.xyz) * 0.08, 0.0, 4.0);
            offset = (along * aCorner.y * stretch + side * aCorner.x * 0.25) * (0.5 * size);
        }
        eyePos.xy += offset;
    }
    vDistance = length(eyePos.xyz);
    gl_Position = uProjection * eyePos;
}
)";

// vCorner runs from -1 to 1 across the quad, so r2 reaches 1 at the middle of each side and 2 at
// the corners. Fog falls off with the square of distance times density: at 100 m and a density of
// 0.01, d is 1 and about 37% of the colour is left.
const char* kFragmentShader = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
in float vDistance;
flat in int vLook;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    float alpha;
    vec3 colour = vColour.rgb;
    if (vLook == 0) {         // puff: soft round edge
        alpha = pow(max(1.0 - r2, 0.0), 1.5);
    } else if (vLook == 1) {  // flame: a hot yellow core fading to its colour, ragged at the rim
        float rim = 0.75 + 0.25 * sin(atan(vCorner.y, vCorner.x) * 5.0 + vDistance * 3.0);
        alpha = clamp((rim - r2) * 2.5, 0.0, 1.0);
        colour = mix(colour, vec3(1.0, 0.9, 0.45), clamp(1.0 - r2 * 3.0, 0.0, 1.0) * 0.7);
    } else if (vLook == 2) {  // spark: a thin bright streak
        alpha = max(1.0 - abs(vCorner.x) * 1.6, 0.0) * max(1.0 - abs(vCorner.y), 0.0);
        colour = mix(colour, vec3(1.0), 0.4);
    } else if (vLook == 3) {  // debris: a hard chip, darker on one side
        if (max(abs(vCorner.x), abs(vCorner.y)) > 0.7) discard;
        alpha = 1.0;
        colour *= 0.75 + 0.25 * vCorner.y;
    } else {                  // mark: a soft-edged patch on the ground
        float edge = max(abs(vCorner.x), abs(vCorner.y));
        alpha = clamp((1.0 - edge) * 4.0, 0.0, 1.0);
    }
    alpha *= vColour.a;
    if (alpha < 0.01) discard;
    float d = vDistance * uFogDensity;
    float fog = clamp(exp(-d * d), 0.0, 1.0);
    // Sparks are added onto the scene, so they fade into fog by fading out; flames shine whatever the light.
    if (vLook == 2) fragColor = vec4(colour, alpha * fog);
    else fragColor = vec4(mix(uFogColor, colour, fog), alpha);
}
)";

// A failed compile is logged and the shader is still returned, so the caller has a name to attach
// and delete in either case.
unsigned compileShader(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    const std::string glsl = contextGlsl(source);
    // glShaderSource takes a pointer to the text, so the converted string is kept in a local until
    // the call is done.
    const char* lines = glsl.c_str();
    glShaderSource(s, 1, &lines, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        Log::error(std::string("render: particle shader does not compile: ") + text);
    }
    return s;
}

}  // namespace

GlParticles::GlParticles() {
    const GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    uView_ = glGetUniformLocation(program_, "uView");
    uProjection_ = glGetUniformLocation(program_, "uProjection");
    uFogColor_ = glGetUniformLocation(program_, "uFogColor");
    uFogDensity_ = glGetUniformLocation(program_, "uFogDensity");

    // Corners in triangle strip order. They span 2 units, which is why the vertex shader
    // multiplies by half the size.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Each attribute takes four floats, so it also picks up the field after the named one:
    // position brings size, colour its alpha, velocity brings look. The order of Instance's fields
    // must therefore stay as it is; the offsets are 0, 16 and 32 bytes in a stride of 48.
    auto attribute = [](GLuint location, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offset));
        // Advances once per instance instead of once per vertex, so the four corners share one
        // particle's data.
        glVertexAttribDivisor(location, 1);
    };
    attribute(1, offsetof(Instance, position));
    attribute(2, offsetof(Instance, colour));
    attribute(3, offsetof(Instance, velocity));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GlParticles::~GlParticles() {
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

int GlParticles::draw(const ParticleModule& particles, const glm::mat4& view, const glm::mat4& projection,
                      const Vec3& fogColor, float fogDensity) {
    // Cleared rather than rebuilt, so the vectors keep their capacity from one call to the next.
    blended_.clear();
    glowing_.clear();
    depths_.clear();
    for (std::size_t i = 0; i < particles.alive(); ++i) {
        const ParticleModule::View p = particles.at(i);
        // The look travels as a float and the vertex shader rounds it back to an integer, so the
        // values of ParticleLook must match the numbers tested in both shaders.
        const Instance in{{p.position.x, p.position.y, p.position.z},
                          p.size,
                          {p.colour.x, p.colour.y, p.colour.z, p.colour.w},
                          {p.velocity.x, p.velocity.y, p.velocity.z},
                          static_cast<float>(p.look)};
        // Sparks are added to the picture, and sums do not depend on order, so they skip the sort.
        if (p.look == ParticleLook::Spark) {
            glowing_.push_back(in);
            continue;
        }
        // Blended particles are drawn farthest first, so a fireball shows through the smoke behind it.
        depths_.push_back(
            {(view * glm::vec4(p.position, 1.0f)).z, static_cast<std::uint32_t>(blended_.size())});
        blended_.push_back(in);
    }
    // The eye looks along negative z in view space, so ascending z puts a particle at -20 before
    // one at -5.
    std::sort(depths_.begin(), depths_.end(), [](const Depth& a, const Depth& b) { return a.z < b.z; });
    sorted_.clear();
    // Only the small depth records are sorted; the instances are then copied once into place
    // through their index.
    for (const Depth& d : depths_) sorted_.push_back(blended_[d.index]);
    blended_.swap(sorted_);
    // Returns before any GL call, so an empty frame leaves the GL state alone.
    if (blended_.empty() && glowing_.empty()) return 0;
    glUseProgram(program_);
    glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform3fv(uFogColor_, 1, glm::value_ptr(fogColor));
    glUniform1f(uFogDensity_, fogDensity > 0.0f ? fogDensity : 0.0f);
    glBindVertexArray(vao_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Particles are tested against the scene's depth but write none, so a soft quad does not cut
    // holes in those drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    int calls = 0;
    auto drawList = [&](const std::vector<Instance>& list, GLenum destination) {
        if (list.empty()) return;
        glBlendFunc(GL_SRC_ALPHA, destination);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // Both lists go through the same buffer. Giving it new contents replaces its storage,
        // while the vertex array goes on referring to it by name.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
        ++calls;
    };
    drawList(blended_, GL_ONE_MINUS_SRC_ALPHA);
    drawList(glowing_, GL_ONE);
    // Depth writes must be on again before the next depth clear, because glClear obeys the mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace engine
