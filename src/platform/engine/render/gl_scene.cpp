/*
 * Draws the world's mesh renderers with OpenGL, either through the live cameras or as a map seen
 * from straight above. The constructor links one shader program and uploads each primitive mesh
 * once; after that a frame only sets uniforms and issues draw calls. Both entry points set the
 * viewport, clear, build a view-projection matrix and hand it to drawObjects, which makes one call
 * per renderer and returns the count. A GL context must be current from construction through
 * destruction.
 */
#include "platform/engine/render/gl_scene.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/render/meshes.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// Attribute locations 0 and 1 must match the pointers set up in the GlScene constructor. The world
// position is passed on because the fog depends on the distance to the eye.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * world;
}
)";

// Ambient light runs from 0.28 for a normal facing straight down to 0.42 for one facing straight
// up, and the directional light adds up to 0.75 of its colour. Fog keeps exp(-(distance *
// density)^2) of the lit colour: at density 0.004 and 250 units that is exp(-1), about 37%, and at
// density 0 it is all of it.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = uColor.rgb * (vec3(0.28 + 0.14 * sky) + diffuse * uLightColor * 0.75);
    float d = length(vWorld - uEye) * uFogDensity;
    float fog = clamp(exp(-d * d), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, lit, fog), uColor.a);
}
)";

// A compile failure is logged, not thrown, and the shader handle is returned either way, so the
// caller has one to attach and delete.
unsigned compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        Log::error(std::string("render: shader does not compile: ") + text);
    }
    return s;
}

// One renderer queued for drawing, with its matrix computed once. The pointer is borrowed from the
// world, so a list of these lasts no longer than one drawObjects call.
struct Drawn {
    const MeshRenderer* renderer;
    glm::mat4 model;
};

}  // namespace

GlScene::GlScene() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uLightColor_ = glGetUniformLocation(program_, "uLightColor");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uFogColor_ = glGetUniformLocation(program_, "uFogColor");
    uFogDensity_ = glGetUniformLocation(program_, "uFogDensity");

    // The slot in meshes_ is the numeric value of PrimitiveMesh, and drawObjects indexes it the
    // same way, so the enum must stay contiguous from 0 and match the array's size.
    for (int shape = 0; shape < static_cast<int>(meshes_.size()); ++shape) {
        const MeshData data = buildPrimitive(static_cast<PrimitiveMesh>(shape));
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (std::size_t i = 0; i < data.positions.size(); ++i) {
            const Vec3 &p = data.positions[i], &n = data.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        GpuMesh& m = meshes_[static_cast<std::size_t>(shape)];
        glGenVertexArrays(1, &m.vao);
        // The vertex array is bound first because it records the index buffer binding and the
        // attribute pointers made below; drawing then needs only this one bind.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // A vertex is six floats, so the stride is 24 bytes, with the position at byte 0 and the
        // normal at byte 12.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        m.indexCount = static_cast<int>(data.indices.size());
    }
    // Unbinding keeps later index buffer binds from altering the last mesh's vertex array.
    glBindVertexArray(0);
}

GlScene::~GlScene() {
    for (GpuMesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteProgram(program_);
}

int GlScene::draw(const World& world, int width, int height) {
    glViewport(0, 0, width, height);
    const std::vector<Camera*> cameras = camerasInOrder(world);
    if (cameras.empty()) {
        glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return 0;
    }
    int calls = 0;
    bool first = true;
    for (const Camera* camera : cameras) {
        const Vec4& bg = camera->backgroundColor;
        glClearColor(bg.x, bg.y, bg.z, 1.0f);
        // Only the first camera clears the colour. Later ones clear just the depth, so they draw
        // over the earlier picture without being hidden by its geometry.
        glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        first = false;
        // The height is raised to at least 1 so that a viewport of zero height does not divide by
        // zero.
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        const glm::mat4 vp = camera->projectionMatrix(aspect) * camera->viewMatrix();
        calls += drawObjects(world, vp, camera->transform().position(), bg, camera->fogDensity);
    }
    return calls;
}

int GlScene::drawTopDown(const World& world, const Vec3& centre, const Vec3& up, float span, float height, int x,
                         int y, int width, int heightPixels) {
    // An empty area returns before any GL state is touched; the width is also a divisor below.
    if (width <= 0 || heightPixels <= 0 || span <= 0) return 0;
    const Vec4 ground(0.15f, 0.2f, 0.15f, 1);
    glViewport(x, y, width, heightPixels);
    // glClear ignores the viewport but obeys the scissor box, so without it the whole target would
    // be wiped instead of the map's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, heightPixels);
    glClearColor(ground.x, ground.y, ground.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Only the horizontal part of `up` can orient a view from above. If almost nothing is left, +z
    // is used, because lookAt needs an up vector that is not parallel to the view direction.
    Vec3 top(up.x, 0, up.z);
    top = glm::length(top) > 1e-4f ? glm::normalize(top) : Vec3(0, 0, 1);
    // At least 1 unit of lift keeps the eye apart from the centre, which lookAt needs for a
    // direction.
    const float lift = std::max(height, 1.0f);
    const Vec3 eye = centre + Vec3(0, lift, 0);
    // `span` is the world width shown, and the height follows the rectangle's shape: a span of 200
    // in 400×300 pixels gives hx 100 and hy 75.
    const float hx = span * 0.5f, hy = hx * static_cast<float>(heightPixels) / static_cast<float>(width);
    const glm::mat4 view = glm::lookAt(eye, centre, top);
    // The game's world is left-handed (+x right of +z): swapping left and right keeps it unmirrored.
    const glm::mat4 proj = glm::ortho(hx, -hx, -hy, hy, 0.1f, lift + 500.0f);
    // Zero density turns the fog off, so height above the ground does not fade the map.
    return drawObjects(world, proj * view, eye, ground, 0.0f);
}

int GlScene::drawObjects(const World& world, const glm::mat4& viewProjection, const Vec3& eye, const Vec4& fogColor,
                         float fogDensity) {
    // Renderers with alpha below 0.999 go to the blended list, which is drawn after the opaque one
    // so that it mixes with finished surfaces.
    std::vector<Drawn> opaque, blended;
    for (const MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
        const Transform& t = r->transform();
        const glm::mat4 model = t.localToWorldMatrix();
        (r->color.w < 0.999f ? blended : opaque).push_back({r, model});
    }
    // The direction is the way the light travels, here mostly downwards; the shader negates it to
    // point towards the light. A Light in the world replaces both defaults.
    Vec3 lightDir = glm::normalize(Vec3(-0.35f, -1.0f, 0.45f));
    Vec3 lightColor(1.0f, 0.96f, 0.88f);
    if (const Light* light = world.findObjectOfType<Light>()) {
        lightDir = glm::normalize(light->transform().forward());
        lightColor = Vec3(light->color) * light->intensity;
    }
    // The program must be in use before the glUniform calls, which write to the current program.
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(lightDir));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(lightColor));
    glUniform3fv(uEye_, 1, glm::value_ptr(eye));
    glUniform3f(uFogColor_, fogColor.x, fogColor.y, fogColor.z);
    glUniform1f(uFogDensity_, std::max(fogDensity, 0.0f));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    int calls = 0;
    auto drawList = [&](const std::vector<Drawn>& list) {
        for (const Drawn& d : list) {
            const GpuMesh& m = meshes_[static_cast<std::size_t>(d.renderer->mesh)];
            // The inverse transpose keeps normals perpendicular under uneven scale: a scale of 2
            // along x multiplies a normal's x by 0.5. The shader restores unit length.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(d.model));
            glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4fv(uColor_, 1, glm::value_ptr(d.renderer->color));
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
            ++calls;
        }
    };
    glDisable(GL_BLEND);
    drawList(opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against opaque depth but write none, so one of them cannot
    // hide another drawn later.
    glDepthMask(GL_FALSE);
    drawList(blended);
    // Depth writes must be back on before the next camera, since glClear leaves the depth buffer
    // alone while the mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace engine
