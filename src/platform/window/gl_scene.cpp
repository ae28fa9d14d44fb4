#include "platform/window/gl_scene.h"

#include "platform/window/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/render/meshes.h"
#include "platform/engine/render/particles.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// Each instance brings its model and normal matrices, colour and material as vertex attributes.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iMaterial;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vObject;
out vec3 vSize;
out vec3 vFaceNormal;
out vec4 vShadow;
flat out vec4 vColor;
flat out int vMaterial;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormal * aNormal;
    // Patterns are laid out in metres along the object's own axes, so a stretched box keeps square slabs.
    vSize = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vObject = aPosition * vSize;
    vFaceNormal = aNormal;
    vColor = iColor;
    vMaterial = int(iMaterial + 0.5);
    // Looked up a little off the surface, so a face does not shadow itself.
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vShadow = uLightViewProj * vec4(world.xyz + n * uShadowTexel * 1.5, 1.0);
    gl_Position = uViewProj * world;
}
)";

// The shadow map's pass: depth only, as the sun sees the instances.
const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * iModel * vec4(aPosition, 1.0); }
)";

const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// Materials draw their detail from the object's position and size: no texture files, no extra draws.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec3 vObject;
in vec3 vSize;
in vec3 vFaceNormal;
in vec4 vShadow;
flat in vec4 vColor;
flat in int vMaterial;
uniform float uTime;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

// The plain look (low quality) keeps each material's colour and structure (lane dashes, window rows)
// without the noise, the swell or the shadow taps, which a software renderer pays for at every pixel.
#ifdef PLAIN
float hash(vec2 p) { return 0.5; }
float noise(vec2 p) { return 0.5; }
#else
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
#endif
float band(float x, float lo, float hi) { return step(lo, x) * step(x, hi); }

// How much sun reaches the point: four filtered taps of the shadow map for a soft edge, fading out
// towards the border of the area the map covers.
float sunlight() {
#ifdef PLAIN
    return 1.0;
#endif
    if (uShadows == 0) return 1.0;
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    vec2 edge = min(s.xy, 1.0 - s.xy);
    if (min(edge.x, edge.y) <= 0.0 || s.z >= 1.0) return 1.0;
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(s.xy + vec2(-0.9, -0.9) * texel, s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.9, -0.9) * texel, s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(-0.9, 0.9) * texel, s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.9, 0.9) * texel, s.z));
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, sum * 0.25, fade);
}

void main() {
    vec3 n = normalize(vNormal);
    // A face seen from behind (a thin plane from below) is lit as the side that faces the eye.
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    vec3 albedo = vColor.rgb;
    float shine = 0.0;
    bool top = abs(vFaceNormal.y) > 0.5;
    // The long horizontal axis of the object, and the distance across it from its middle line.
    float along = vSize.x > vSize.z ? vObject.x : vObject.z;
    float across = vSize.x > vSize.z ? vObject.z : vObject.x;
    float halfWidth = 0.5 * min(vSize.x, vSize.z);
    if (vMaterial == 1) {  // asphalt: grain, worn patches and white edge lines
        albedo *= 0.85 + 0.25 * noise(vWorld.xz * 9.0) + 0.12 * noise(vWorld.xz * 0.4);
        if (top && halfWidth > 1.5 && abs(abs(across) - (halfWidth - 0.35)) < 0.12) albedo = vec3(0.86, 0.86, 0.8);
    } else if (vMaterial == 2) {  // lane marking: dashes 3 m long every 6 m
        if (fract(along / 6.0) > 0.5) discard;
    } else if (vMaterial == 3) {  // grass: patches of lighter and darker blades
        float v = noise(vWorld.xz * 0.25) * 0.6 + noise(vWorld.xz * 2.3) * 0.3 + noise(vWorld.xz * 17.0) * 0.25;
        albedo *= 0.7 + 0.55 * v;
        albedo.g *= 1.0 + 0.1 * noise(vWorld.xz * 0.07);
    } else if (vMaterial == 4) {  // sand: wind ripples and grain
        float ripple = 0.5 + 0.5 * sin(vWorld.x * 2.1 + noise(vWorld.xz * 0.5) * 6.0);
        albedo *= 0.88 + 0.1 * ripple + 0.12 * noise(vWorld.xz * 23.0);
    } else if (vMaterial == 5) {  // water: moving swell and glints of the sun
#ifndef PLAIN
        float w = sin(vWorld.x * 0.7 + uTime * 1.3) + sin(vWorld.z * 0.9 - uTime * 1.1) +
                  0.5 * sin((vWorld.x + vWorld.z) * 2.3 + uTime * 2.7);
        albedo *= 0.85 + 0.08 * w + 0.1 * noise(vWorld.xz * 0.6 + uTime * 0.15);
        n = normalize(n + vec3(0.08 * cos(vWorld.x * 0.7 + uTime * 1.3), 0.0, 0.08 * cos(vWorld.z * 0.9 - uTime * 1.1)));
#endif
        shine = 0.9;
    } else if (vMaterial == 6) {  // building: rows of windows on the walls, a darker roof
        if (!top) {
            float h = abs(vFaceNormal.x) > 0.5 ? vObject.z : vObject.x;
            float y = vObject.y + 0.5 * vSize.y;
            float fx = fract(h / 3.0 + 0.5), fy = fract(y / 3.2);
            bool window = y > 2.0 && y < vSize.y - 0.8 && band(fx, 0.22, 0.78) > 0.5 && band(fy, 0.3, 0.82) > 0.5;
            if (window) {
                float lit = step(0.82, hash(floor(vec2(h / 3.0 + 0.5, y / 3.2)) + floor(vWorld.xz * 0.01)));
                albedo = mix(vec3(0.16, 0.22, 0.32), vec3(0.95, 0.85, 0.55), lit * 0.7);
                shine = 0.5;
            } else {
                albedo *= 0.92 + 0.08 * noise(vec2(h, y) * 3.0);
            }
        } else {
            albedo *= 0.62;
        }
    } else if (vMaterial == 7) {  // pavement and kerbs: slabs of 1.5 m with joints
        vec2 slab = fract(vWorld.xz / 1.5);
        float joint = 1.0 - 0.25 * (1.0 - band(slab.x, 0.04, 0.96) * band(slab.y, 0.04, 0.96));
        albedo *= joint * (0.92 + 0.1 * hash(floor(vWorld.xz / 1.5)));
    } else if (vMaterial == 8) {  // glass: dark, with the sky's sheen
        albedo = mix(albedo, vec3(0.5, 0.65, 0.8), 0.35);
        shine = 0.8;
    }
    float sun = sunlight();
    float diffuse = max(dot(n, -uLightDir), 0.0) * sun;
    float sky = 0.5 + 0.5 * n.y;
    // Light from the sky above and bounced off the ground below, so faces turned from the sun read.
    vec3 ambient = mix(vec3(0.36, 0.33, 0.3), vec3(0.55, 0.62, 0.75), sky) * 0.7;
    vec3 lit = albedo * (ambient + diffuse * uLightColor * 0.8);
    if (shine > 0.0) {
        vec3 toEye = normalize(uEye - vWorld);
        lit += shine * sun * uLightColor * pow(max(dot(reflect(uLightDir, n), toEye), 0.0), 40.0);
    }
    if (vMaterial == 9) lit = albedo;  // a lamp shines in its own colour, in sun or shade
    float d = length(vWorld - uEye) * uFogDensity;
    float fog = clamp(exp(-d * d), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, lit, fog), vColor.a);
}
)";

// The sky behind everything: the camera's background colour at the horizon, a deeper blue overhead.
const char* kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 zenith = uHorizon * vec3(0.45, 0.55, 0.8) + vec3(0.0, 0.03, 0.12);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, zenith, pow(up, 0.55));
    colour = mix(colour, uHorizon * 0.92, clamp(-dir.y * 4.0, 0.0, 1.0));
    fragColor = vec4(colour, 1.0);
}
)";

unsigned compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    const std::string glsl = contextGlsl(source);
    const char* lines = glsl.c_str();
    glShaderSource(s, 1, &lines, nullptr);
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

// One mesh renderer as its shape's instance attributes: model matrix, normal matrix, colour, material.
struct Instance {
    float model[16];
    float normal[9];
    float colour[4];
    float material;
};
constexpr std::size_t kOpaque = 0, kBlended = 1;
// The sun's shadow covers this many metres round the point in front of the camera.
constexpr float kShadowRadius = 55.0f;

unsigned link(const char* vertex, const char* fragment) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// The same source with `define` set, right after its #version line.
std::string withDefine(const char* source, const char* define) {
    std::string text(source);
    const std::size_t line = text.find('\n') + 1;
    return text.insert(line, std::string("#define ") + define + "\n");
}

}  // namespace

GlScene::Shading GlScene::Shading::linked(const char* vertex, const char* fragment) {
    Shading s;
    s.program = link(vertex, fragment);
    s.uTime = glGetUniformLocation(s.program, "uTime");
    s.uViewProj = glGetUniformLocation(s.program, "uViewProj");
    s.uLightDir = glGetUniformLocation(s.program, "uLightDir");
    s.uLightColor = glGetUniformLocation(s.program, "uLightColor");
    s.uEye = glGetUniformLocation(s.program, "uEye");
    s.uFogColor = glGetUniformLocation(s.program, "uFogColor");
    s.uFogDensity = glGetUniformLocation(s.program, "uFogDensity");
    s.uLightViewProj = glGetUniformLocation(s.program, "uLightViewProj");
    s.uShadows = glGetUniformLocation(s.program, "uShadows");
    s.uShadowMap = glGetUniformLocation(s.program, "uShadowMap");
    s.uShadowTexel = glGetUniformLocation(s.program, "uShadowTexel");
    return s;
}

GlScene::GlScene(int shadowSize) : shadowSize_(std::max(shadowSize, 0)) {
    full_ = Shading::linked(kVertexShader, kFragmentShader);
    plain_ = Shading::linked(kVertexShader, withDefine(kFragmentShader, "PLAIN").c_str());
    skyProgram_ = link(kSkyVertexShader, kSkyFragmentShader);
    depthProgram_ = link(kDepthVertexShader, kDepthFragmentShader);
    uInverseViewProj_ = glGetUniformLocation(skyProgram_, "uInverseViewProj");
    uHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    uDepthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
    glGenVertexArrays(1, &skyVao_);

    for (int shape = 0; shape < static_cast<int>(meshes_.size()); ++shape) {
        const MeshData data = buildPrimitive(static_cast<PrimitiveMesh>(shape));
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (std::size_t i = 0; i < data.positions.size(); ++i) {
            const Vec3 &p = data.positions[i], &n = data.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        GpuMesh& m = meshes_[static_cast<std::size_t>(shape)];
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(data.indices.size());
        glGenVertexArrays(2, m.vao.data());
        glGenBuffers(2, m.instances.data());
        for (std::size_t list = 0; list < 2; ++list) {
            glBindVertexArray(m.vao[list]);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glBindBuffer(GL_ARRAY_BUFFER, m.instances[list]);
            // Locations 2..5 the model matrix's columns, 6..8 the normal matrix's, 9 colour, 10 material.
            auto attribute = [](GLuint location, GLint size, std::size_t offsetFloats) {
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(offsetFloats * sizeof(float)));
                glVertexAttribDivisor(location, 1);
            };
            for (GLuint c = 0; c < 4; ++c)
                attribute(2 + c, 4, offsetof(Instance, model) / sizeof(float) + 4 * c);
            for (GLuint c = 0; c < 3; ++c)
                attribute(6 + c, 3, offsetof(Instance, normal) / sizeof(float) + 3 * c);
            attribute(9, 4, offsetof(Instance, colour) / sizeof(float));
            attribute(10, 1, offsetof(Instance, material) / sizeof(float));
        }
    }
    glBindVertexArray(0);

    if (shadowSize_ > 0) {
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Linear filtering of a depth comparison gives each tap a blend of four texels: softer edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning("render: the shadow map cannot be set up; drawing without shadows");
            shadowSize_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
}

GlScene::~GlScene() {
    for (GpuMesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(2, m.instances.data());
        glDeleteVertexArrays(2, m.vao.data());
    }
    glDeleteProgram(full_.program);
    glDeleteProgram(plain_.program);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(depthProgram_);
    glDeleteVertexArrays(1, &skyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
}

GlScene::Sun GlScene::sunOf(const World& world) const {
    Sun sun{glm::normalize(Vec3(-0.35f, -1.0f, 0.45f)), Vec3(1.0f, 0.96f, 0.88f), true};
    if (const auto& lights = world.liveOfType<Light>(); !lights.empty()) {
        const Light* light = lights.front();
        sun.direction = glm::normalize(light->transform().forward());
        sun.colour = Vec3(light->color) * light->intensity;
        sun.shadows = light->shadows;
    }
    return sun;
}

void GlScene::collect(const World& world) {
    std::array<std::array<std::vector<Instance>, 2>, 5> lists;
    for (const MeshRenderer* r : world.liveOfType<MeshRenderer>()) {
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        Instance in{};
        std::copy_n(glm::value_ptr(model), 16, in.model);
        std::copy_n(glm::value_ptr(normal), 9, in.normal);
        std::copy_n(glm::value_ptr(r->color), 4, in.colour);
        in.material = static_cast<float>(r->material);
        const std::size_t list = r->color.w < 0.999f ? kBlended : kOpaque;
        lists[static_cast<std::size_t>(r->mesh)][list].push_back(in);
    }
    for (std::size_t shape = 0; shape < meshes_.size(); ++shape) {
        for (std::size_t list = 0; list < 2; ++list) {
            const std::vector<Instance>& v = lists[shape][list];
            GpuMesh& m = meshes_[shape];
            m.count[list] = static_cast<int>(v.size());
            if (v.empty()) continue;
            glBindBuffer(GL_ARRAY_BUFFER, m.instances[list]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Instance)), v.data(),
                         GL_STREAM_DRAW);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GlScene::View GlScene::viewOf(const Camera& camera) {
    const Transform& t = camera.transform();
    return {camera.viewMatrix(), camera.fieldOfView, camera.nearClipPlane,   camera.farClipPlane,
            t.position(),        t.forward(),        camera.backgroundColor, camera.fogDensity};
}

int GlScene::draw(const World& world, int width, int height, double time, bool shadows) {
    time_ = time;
    shadowReady_ = false;
    const std::vector<Camera*> cameras = camerasInOrder(world);
    if (!cameras.empty()) {
        heldView_ = viewOf(*cameras.back());
        heldScene_ = world.sceneName();
    }
    const bool held = cameras.empty() && heldView_ && heldScene_ == world.sceneName();
    if (cameras.empty() && !held) {
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return 0;
    }
    collect(world);
    const Sun sun = sunOf(world);
    int calls = 0;
    // The camera drawn last is the one the player sees: the shadows cover its view.
    const View seen = held ? *heldView_ : viewOf(*cameras.back());
    if (shadows && shadowsOn() && sun.shadows) calls += drawShadowMap(sun, seen.eye, seen.forward);
    glViewport(0, 0, width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    if (held) return calls + drawView(world, sun, seen, aspect, true);
    for (const Camera* camera : cameras)
        calls += drawView(world, sun, viewOf(*camera), aspect, camera == cameras.front());
    return calls;
}

int GlScene::drawView(const World& world, const Sun& sun, const View& view, float aspect, bool first) {
    const Vec4& bg = view.background;
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    const glm::mat4 proj = perspectiveProjection(view.fieldOfView, view.nearClip, view.farClip, aspect);
    const glm::mat4 vp = proj * view.view;
    int calls = 0;
    if (first) calls += drawSky(vp, Vec3(bg));
    calls += drawObjects(sun, vp, view.eye, bg, view.fog);
    if (const auto* particles = world.module<ParticleModule>())
        calls += particles_.draw(*particles, view.view, proj, Vec3(bg), view.fog);
    return calls;
}

int GlScene::drawShadowMap(const Sun& sun, const Vec3& eye, const Vec3& forward) {
    // Centred ahead of the eye on the ground plane's level, where most of what is seen lies.
    Vec3 ahead(forward.x, 0, forward.z);
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    const Vec3 focus = eye + ahead * (kShadowRadius * 0.55f);
    const Vec3 up = std::abs(sun.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(Vec3(0), sun.direction, up);
    // Snapped to whole texels, so the shadows' edges do not crawl as the camera moves.
    const float texel = 2.0f * kShadowRadius / static_cast<float>(shadowSize_);
    Vec3 centre = Vec3(view * glm::vec4(focus, 1.0f));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const glm::mat4 proj =
        glm::ortho(centre.x - kShadowRadius, centre.x + kShadowRadius, centre.y - kShadowRadius,
                   centre.y + kShadowRadius, -centre.z - 250.0f, -centre.z + 250.0f);
    lightViewProj_ = proj * view;

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    int calls = 0;
    for (const GpuMesh& m : meshes_) {
        if (m.count[kOpaque] == 0) continue;
        glBindVertexArray(m.vao[kOpaque]);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, m.count[kOpaque]);
        ++calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    shadowReady_ = true;
    return calls;
}

int GlScene::drawTopDown(const World& world, const Vec3& centre, const Vec3& up, float span, float height,
                         int x, int y, int width, int heightPixels) {
    if (width <= 0 || heightPixels <= 0 || span <= 0) return 0;
    // Given in the window's pixels; the 3D view may be drawn at a lower resolution.
    x = static_cast<int>(std::lround(x * resolution_));
    y = static_cast<int>(std::lround(y * resolution_));
    width = std::max(static_cast<int>(std::lround(width * resolution_)), 1);
    heightPixels = std::max(static_cast<int>(std::lround(heightPixels * resolution_)), 1);
    const Vec4 ground(0.15f, 0.2f, 0.15f, 1);
    glViewport(x, y, width, heightPixels);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, heightPixels);
    glClearColor(ground.x, ground.y, ground.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Vec3 top(up.x, 0, up.z);
    top = glm::length(top) > 1e-4f ? glm::normalize(top) : Vec3(0, 0, 1);
    const float lift = std::max(height, 1.0f);
    const Vec3 eye = centre + Vec3(0, lift, 0);
    const float hx = span * 0.5f, hy = hx * static_cast<float>(heightPixels) / static_cast<float>(width);
    const glm::mat4 view = glm::lookAt(eye, centre, top);
    // The game's world is left-handed (+x right of +z): swapping left and right keeps it unmirrored.
    const glm::mat4 proj = glm::ortho(hx, -hx, -hy, hy, 0.1f, lift + 500.0f);
    collect(world);
    return drawObjects(sunOf(world), proj * view, eye, ground, 0.0f);
}

int GlScene::drawSky(const glm::mat4& viewProjection, const Vec3& horizon) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    glUniformMatrix4fv(uInverseViewProj_, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(uHorizon_, 1, glm::value_ptr(horizon));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    return 1;
}

int GlScene::drawObjects(const Sun& sun, const glm::mat4& viewProjection, const Vec3& eye,
                         const Vec4& fogColor, float fogDensity) {
    const bool shadows = shadowReady_ && sun.shadows;
    const Shading& sh = plainLook_ ? plain_ : full_;
    glUseProgram(sh.program);
    glUniformMatrix4fv(sh.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(sh.uLightDir, 1, glm::value_ptr(sun.direction));
    glUniform3fv(sh.uLightColor, 1, glm::value_ptr(sun.colour));
    glUniform3fv(sh.uEye, 1, glm::value_ptr(eye));
    glUniform3f(sh.uFogColor, fogColor.x, fogColor.y, fogColor.z);
    glUniform1f(sh.uFogDensity, std::max(fogDensity, 0.0f));
    glUniform1f(sh.uTime, static_cast<float>(std::fmod(time_, 3600.0)));
    glUniform1i(sh.uShadows, shadows ? 1 : 0);
    glUniformMatrix4fv(sh.uLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform1f(sh.uShadowTexel, shadows ? 2.0f * kShadowRadius / static_cast<float>(shadowSize_) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_ : 0);
    glUniform1i(sh.uShadowMap, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    int calls = 0;
    auto drawList = [&](std::size_t list) {
        for (const GpuMesh& m : meshes_) {
            if (m.count[list] == 0) continue;
            glBindVertexArray(m.vao[list]);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, m.count[list]);
            ++calls;
        }
    };
    glDisable(GL_BLEND);
    drawList(kOpaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawList(kBlended);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace engine
