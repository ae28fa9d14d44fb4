/*
 * Renders a world with OpenGL: an optional shadow map from the sun, then for each camera the sky,
 * the opaque and blended meshes, and the particles. collect gathers the mesh renderers into
 * instance lists per shape and uploads them, so it must run before the shadow and object passes,
 * which draw whatever counts it left. drawTopDown draws a map-like view into a rectangle of the
 * target and collects again for itself. Shapes are uploaded once and kept in meshes_, whose index
 * ties together meshes_, lists_ and named_. GL must be current from construction to destruction.
 */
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
#include "platform/engine/render/cloud_noise.h"
#include "platform/engine/render/mesh_library.h"
#include "platform/engine/render/meshes.h"
#include "platform/engine/render/particles.h"
#include "platform/engine/world.h"
#include "platform/window/gl_scene_shaders.h"

namespace engine {

namespace {

// Logs a failed compile and returns the shader regardless, so link can treat both cases alike.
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

// These index the two-element arrays used throughout: the lists of a shape, and the vertex arrays,
// instance buffers and counts of a GpuMesh.
constexpr std::size_t kOpaque = 0, kBlended = 1;
// The sun's shadow covers this many metres round the point in front of the camera.
constexpr float kShadowRadius = 55.0f;
// Texels a side of the clouds' picture.
constexpr int kCloudSize = 256;

// The program keeps what it needs after linking, so the two shaders are released here and the
// caller owns just the program.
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
    // GLSL wants #version before anything else, so the define goes on the second line. The source
    // must have a line break after its version line; contextGlsl can then still recognise that
    // line at the start.
    const std::size_t line = text.find('\n') + 1;
    return text.insert(line, std::string("#define ") + define + "\n");
}

}  // namespace

// Looks the uniforms up once per program. A name the linker dropped gives -1, which the glUniform
// calls silently ignore, so both the full and the PLAIN variant can be driven by the same code.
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

GlScene::SkyShading GlScene::SkyShading::linked(const char* vertex, const char* fragment) {
    SkyShading s;
    s.program = link(vertex, fragment);
    s.uInverseViewProj = glGetUniformLocation(s.program, "uInverseViewProj");
    s.uHorizon = glGetUniformLocation(s.program, "uHorizon");
    s.uSunDir = glGetUniformLocation(s.program, "uSunDir");
    s.uSunColor = glGetUniformLocation(s.program, "uSunColor");
    s.uTime = glGetUniformLocation(s.program, "uTime");
    s.uClouds = glGetUniformLocation(s.program, "uClouds");
    return s;
}

// Packs the mesh into one interleaved vertex buffer and builds two vertex arrays over it, one per
// instance list. The instance buffers stay empty until collect fills them. The mesh needs a normal
// for each position, since normals are read by the same index.
GlScene::GpuMesh GlScene::upload(const MeshData& data) const {
    // Per vertex: position, normal, offset in metres, paint (rgb and material).
    constexpr std::size_t kFloats = 13;
    // Offsets and paints are optional and count only when there is one per position; a list of
    // another length is ignored as a whole and the defaults below are used.
    const bool offsets = data.offsets.size() == data.positions.size();
    const bool paints = data.paints.size() == data.positions.size();
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * kFloats);
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        const Vec3 &p = data.positions[i], &n = data.normals[i];
        const Vec3 o = offsets ? data.offsets[i] : Vec3(0.0f);
        const Vec4 c = paints ? data.paints[i] : Vec4(1, 1, 1, -1);
        interleaved.insert(interleaved.end(),
                           {p.x, p.y, p.z, n.x, n.y, n.z, o.x, o.y, o.z, c.x, c.y, c.z, c.w});
    }
    GpuMesh m;
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(data.indices.size());
    glGenVertexArrays(2, m.vao.data());
    glGenBuffers(2, m.instances.data());
    const auto stride = static_cast<GLsizei>(kFloats * sizeof(float));
    auto vertex = [&](GLuint location, GLint size, std::size_t offsetFloats) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetFloats * sizeof(float)));
    };
    // Both vertex arrays share the vertices and indices and differ in their instance buffer, so
    // the opaque and blended instances of a shape can be loaded at the same time.
    for (std::size_t list = 0; list < 2; ++list) {
        glBindVertexArray(m.vao[list]);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // The index buffer's binding belongs to the vertex array, so it has to be bound again
        // inside each one.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        vertex(0, 3, 0);
        vertex(1, 3, 3);
        vertex(11, 3, 6);
        vertex(12, 4, 9);
        // glVertexAttribPointer records the buffer bound at the time of the call, so the instance
        // buffer is bound only after the four vertex attributes are set.
        glBindBuffer(GL_ARRAY_BUFFER, m.instances[list]);
        // Locations 2..5 the model matrix's columns, 6..8 the normal matrix's, 9 colour, 10 material.
        auto attribute = [](GLuint location, GLint size, std::size_t offsetFloats) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(offsetFloats * sizeof(float)));
            glVertexAttribDivisor(location, 1);
        };
        // A matrix takes one attribute location per column: column 2 of the model matrix goes to
        // location 4 and starts 8 floats into it.
        for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, offsetof(Instance, model) / sizeof(float) + 4 * c);
        for (GLuint c = 0; c < 3; ++c)
            attribute(6 + c, 3, offsetof(Instance, normal) / sizeof(float) + 3 * c);
        attribute(9, 4, offsetof(Instance, colour) / sizeof(float));
        attribute(10, 1, offsetof(Instance, material) / sizeof(float));
    }
    // The vertex array is released first, so later buffer bindings cannot change it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return m;
}

// A negative shadow size counts as 0, and 0 skips the shadow map altogether. The framebuffer bound
// by the caller is bound again at the end.
GlScene::GlScene(int shadowSize) : shadowSize_(std::max(shadowSize, 0)) {
    full_ = Shading::linked(shaders::kMeshVertex, shaders::kMeshFragment);
    plain_ = Shading::linked(shaders::kMeshVertex, withDefine(shaders::kMeshFragment, "PLAIN").c_str());
    sky_ = SkyShading::linked(shaders::kSkyVertex, shaders::kSkyFragment);
    plainSky_ = SkyShading::linked(shaders::kSkyVertex, withDefine(shaders::kSkyFragment, "PLAIN").c_str());
    depthProgram_ = link(shaders::kDepthVertex, shaders::kDepthFragment);
    uDepthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
    // The core profile refuses to draw without a vertex array, so the sky gets one with no
    // attributes.
    glGenVertexArrays(1, &skyVao_);
    // The primitives must fill slots 0 to 4 in the order of the enum, because shapeOf uses a
    // renderer's mesh value directly as an index into meshes_.
    for (int shape = 0; shape < 5; ++shape)
        meshes_.push_back(upload(buildPrimitive(static_cast<PrimitiveMesh>(shape))));

    const std::vector<std::uint8_t> clouds = cloudNoise(kCloudSize);
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    // Rows of one-byte texels are packed without padding. A width of 256 would also suit the
    // default alignment of 4, but with 1 any kCloudSize is read correctly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE, clouds.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Builds the smaller levels from the one just uploaded; the minifying filter set next reads
    // them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);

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
        // With comparison on, a lookup returns how far the given depth passes the test instead of
        // the stored depth, which is what a shadow sampler expects.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        GLint previous = 0;
        // Remembered because the caller may have its own framebuffer bound instead of the default
        // one.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // The framebuffer has depth and no colour, so GL is told to neither write nor read a
        // colour buffer.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning("render: the shadow map cannot be set up; drawing without shadows");
            // From here on the scene counts as having no shadow map. The texture and framebuffer
            // already made keep their names, and the destructor deletes them.
            shadowSize_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
}

GlScene::~GlScene() {
    glDeleteTextures(1, &clouds_);
    for (GpuMesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(2, m.instances.data());
        glDeleteVertexArrays(2, m.vao.data());
    }
    glDeleteProgram(full_.program);
    glDeleteProgram(plain_.program);
    glDeleteProgram(sky_.program);
    glDeleteProgram(plainSky_.program);
    glDeleteProgram(depthProgram_);
    glDeleteVertexArrays(1, &skyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
}

// The first live light is the sun and further ones are ignored. Without a light, a fixed warm sun
// shining downwards is used, with shadows on. The colour is multiplied by the intensity, so its
// channels can exceed 1.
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

// Returns the index into meshes_ for a renderer, or -1 when its model cannot be made. A named
// model is built and uploaded on first use, which can make meshes_ grow in the middle of collect.
int GlScene::shapeOf(const World& world, const MeshRenderer& renderer) {
    if (renderer.model.empty()) return static_cast<int>(renderer.mesh);
    if (auto it = named_.find(renderer.model.name); it != named_.end()) return it->second;
    int shape = -1;
    if (const auto* library = world.module<MeshLibrary>()) {
        if (auto made = library->make(renderer.model.name)) {
            shape = static_cast<int>(meshes_.size());
            meshes_.push_back(upload(*made));
        } else {
            Log::error("render: " + made.error());
        }
    } else {
        Log::error("render: mesh:" + renderer.model.name + ": no mesh library in this world");
    }
    // Failures are stored too, as -1, so a missing model is logged once and not tried again on
    // each frame.
    named_.emplace(renderer.model.name, shape);
    return shape;
}

// Rebuilds the instance lists from the live renderers and uploads them. The result replaces that
// of the previous call, and the counts in meshes_ decide what the later passes draw.
void GlScene::collect(const World& world) {
    for (auto& lists : lists_) {
        lists[kOpaque].clear();
        lists[kBlended].clear();
    }
    for (const MeshRenderer* r : world.liveOfType<MeshRenderer>()) {
        const int shape = shapeOf(world, *r);
        if (shape < 0) continue;
        // shapeOf may just have added a mesh, so the lists must catch up before they are indexed.
        if (lists_.size() < meshes_.size()) lists_.resize(meshes_.size());
        const glm::mat4 model = r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals at right angles to stretched surfaces: a scale of 2
        // along x becomes 0.5 for the normal's x.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        Instance in{};
        std::copy_n(glm::value_ptr(model), 16, in.model);
        std::copy_n(glm::value_ptr(normal), 9, in.normal);
        std::copy_n(glm::value_ptr(r->color), 4, in.colour);
        in.material = static_cast<float>(r->material);
        // Anything visibly see-through goes to the blended list: alpha 1 is opaque, 0.5 is
        // blended. Blended objects also cast no shadow, as the shadow pass draws the opaque list
        // alone.
        const std::size_t list = r->color.w < 0.999f ? kBlended : kOpaque;
        lists_[static_cast<std::size_t>(shape)][list].push_back(in);
    }
    // Needed again for shapes no renderer used, since the loop below walks the whole of meshes_.
    lists_.resize(meshes_.size());
    for (std::size_t shape = 0; shape < meshes_.size(); ++shape) {
        for (std::size_t list = 0; list < 2; ++list) {
            const std::vector<Instance>& v = lists_[shape][list];
            GpuMesh& m = meshes_[shape];
            // Set for empty lists as well; otherwise a shape whose last instance has gone would
            // still be drawn from its old buffer.
            m.count[list] = static_cast<int>(v.size());
            if (v.empty()) continue;
            glBindBuffer(GL_ARRAY_BUFFER, m.instances[list]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Instance)), v.data(),
                         GL_STREAM_DRAW);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Copies the values out of the camera, so a held view stays valid after the camera itself is gone.
GlScene::View GlScene::viewOf(const Camera& camera) {
    const Transform& t = camera.transform();
    return {camera.viewMatrix(), camera.fieldOfView, camera.nearClipPlane,   camera.farClipPlane,
            t.position(),        t.forward(),        camera.backgroundColor, camera.fogDensity};
}

// Draws the world through its cameras in order and returns the number of draw calls. While cameras
// exist, the last one's view is remembered; if they vanish within the same scene, the world goes
// on being drawn from that view. With neither a camera nor a view to hold, the target is just
// cleared.
int GlScene::draw(const World& world, int width, int height, double time, bool shadows) {
    time_ = time;
    // A map from an earlier frame must not be used, so it counts as missing until drawShadowMap
    // has run again.
    shadowReady_ = false;
    const std::vector<Camera*> cameras = camerasInOrder(world);
    if (!cameras.empty()) {
        heldView_ = viewOf(*cameras.back());
        heldScene_ = world.sceneName();
    }
    // The scene's name must match, so a new scene without a camera is not shown from the old
    // scene's viewpoint.
    const bool held = cameras.empty() && heldView_ && heldScene_ == world.sceneName();
    if (cameras.empty() && !held) {
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return 0;
    }
    // Comes before the shadow pass, which draws the counts set here.
    collect(world);
    const Sun sun = sunOf(world);
    int calls = 0;
    // The camera drawn last is the one the player sees: the shadows cover its view.
    const View seen = held ? *heldView_ : viewOf(*cameras.back());
    if (shadows && shadowsOn() && sun.shadows) calls += drawShadowMap(sun, seen.eye, seen.forward);
    glViewport(0, 0, width, height);
    // A height of 0 is treated as 1 to avoid dividing by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    if (held) return calls + drawView(world, sun, seen, aspect, true);
    // The first camera clears colour and draws the sky; later ones clear depth alone and are laid
    // over its picture.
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
    if (first) calls += drawSky(vp, Vec3(bg), sun);
    calls += drawObjects(sun, vp, view.eye, bg, view.fog);
    // Particles come last because they are tested against the depth the opaque objects wrote and
    // blend over what is already there.
    if (const auto* particles = world.module<ParticleModule>())
        calls += particles_.draw(*particles, view.view, proj, Vec3(bg), view.fog);
    return calls;
}

// Renders the opaque instances as seen from the sun into the shadow map, and leaves lightViewProj_
// and shadowReady_ for drawObjects. Needs collect to have run and the shadow framebuffer to exist.
int GlScene::drawShadowMap(const Sun& sun, const Vec3& eye, const Vec3& forward) {
    // Centred ahead of the eye on the ground plane's level, where most of what is seen lies.
    Vec3 ahead(forward.x, 0, forward.z);
    // Looking straight up or down leaves no horizontal direction, so +z stands in.
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    // The centre lies 30.25 m ahead, so along the view the covered square reaches at least 85 m
    // forwards and about 25 m back on level ground.
    const Vec3 focus = eye + ahead * (kShadowRadius * 0.55f);
    // lookAt cannot build its axes when up is parallel to the view direction, so a nearly vertical
    // sun uses z instead.
    const Vec3 up = std::abs(sun.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The view sits at the origin and only turns with the sun. The camera's movement enters
    // through the projection's bounds, where it can be snapped to the texel grid.
    const glm::mat4 view = glm::lookAt(Vec3(0), sun.direction, up);
    // Snapped to whole texels, so the shadows' edges do not crawl as the camera moves.
    const float texel = 2.0f * kShadowRadius / static_cast<float>(shadowSize_);
    Vec3 centre = Vec3(view * glm::vec4(focus, 1.0f));
    // With a map of 2048 a texel is about 0.0537 m, so a centre at x = 10 moves to 186 texels,
    // about 9.99.
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    // View space has negative z in front while near and far are distances, hence the minus signs.
    // A centre at z = -30 gives -220 to 280, which is 250 m either side of it.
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
    // Pushes the stored depths slightly away from the sun, so that a lit surface does not shadow
    // itself through rounding.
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
    // The caller's framebuffer is restored but not its viewport, so draw sets the viewport again
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    shadowReady_ = true;
    return calls;
}

// Draws the world from straight above into a rectangle of the target; up gives the direction that
// points to the top of the picture and span the width shown in metres. An empty rectangle or span
// draws nothing. The shadow map of the last draw is reused if it made one.
int GlScene::drawTopDown(const World& world, const Vec3& centre, const Vec3& up, float span, float height,
                         int x, int y, int width, int heightPixels) {
    if (width <= 0 || heightPixels <= 0 || span <= 0) return 0;
    // Given in the window's pixels; the 3D view may be drawn at a lower resolution.
    x = static_cast<int>(std::lround(x * resolution_));
    y = static_cast<int>(std::lround(y * resolution_));
    // Rounding could bring a thin rectangle down to nothing, so at least one pixel is kept: 1
    // pixel at a resolution of 0.25 rounds to 0 and becomes 1.
    width = std::max(static_cast<int>(std::lround(width * resolution_)), 1);
    heightPixels = std::max(static_cast<int>(std::lround(heightPixels * resolution_)), 1);
    const Vec4 ground(0.15f, 0.2f, 0.15f, 1);
    glViewport(x, y, width, heightPixels);
    // glClear ignores the viewport but obeys the scissor box; without it the clear would wipe the
    // whole picture around the rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, heightPixels);
    glClearColor(ground.x, ground.y, ground.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Vec3 top(up.x, 0, up.z);
    // Flattened to the horizontal, so it can never be parallel to the downward view; a vertical up
    // falls back to +z.
    top = glm::length(top) > 1e-4f ? glm::normalize(top) : Vec3(0, 0, 1);
    // Keeps the eye at least 1 m above the centre, as lookAt needs two different points.
    const float lift = std::max(height, 1.0f);
    const Vec3 eye = centre + Vec3(0, lift, 0);
    // Height follows the rectangle's shape so nothing is stretched: a span of 100 in 200 by 100
    // pixels shows 50 m to each side and 25 m up and down.
    const float hx = span * 0.5f, hy = hx * static_cast<float>(heightPixels) / static_cast<float>(width);
    const glm::mat4 view = glm::lookAt(eye, centre, top);
    // The game's world is left-handed (+x right of +z): swapping left and right keeps it unmirrored.
    const glm::mat4 proj = glm::ortho(hx, -hx, -hy, hy, 0.1f, lift + 500.0f);
    // Overwrites the lists left by draw, so the view does not depend on draw having run first. A
    // fog density of 0 is passed with it, so height does not haze the ground.
    collect(world);
    return drawObjects(sunOf(world), proj * view, eye, ground, 0.0f);
}

// Fills the background before the objects. Depth test and writes are off, so whatever comes later
// covers the sky; drawObjects turns the test back on.
int GlScene::drawSky(const glm::mat4& viewProjection, const Vec3& horizon, const Sun& sun) {
    const SkyShading& sh = plainLook_ ? plainSky_ : sky_;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(sh.program);
    glUniformMatrix4fv(sh.uInverseViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(sh.uHorizon, 1, glm::value_ptr(horizon));
    glUniform3fv(sh.uSunDir, 1, glm::value_ptr(sun.direction));
    glUniform3fv(sh.uSunColor, 1, glm::value_ptr(sun.colour));
    // Wrapped each hour because a float loses fine steps as it grows: 7250 seconds is passed as
    // 50.
    glUniform1f(sh.uTime, static_cast<float>(std::fmod(time_, 3600.0)));
    // The clouds use texture unit 1, and unit 0 is made active again afterwards for code that
    // binds without choosing a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glUniform1i(sh.uClouds, 1);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    return 1;
}

// Draws the lists of the last collect with one instanced call per shape and list, opaque first.
// Shared by the camera views and the top-down view, which differ in the matrices, eye and fog they
// pass.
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
    // The size of one shadow texel in metres. Without shadows 0 is passed, which also avoids
    // dividing by a shadow size of 0.
    glUniform1f(sh.uShadowTexel, shadows ? 2.0f * kShadowRadius / static_cast<float>(shadowSize_) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_ : 0);
    glUniform1i(sh.uShadowMap, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Culling is off, so both sides of a triangle are drawn whatever its winding. The mirrored
    // projection of drawTopDown reverses the winding and relies on this.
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
    // Blended objects are hidden by opaque ones but write no depth, so one does not block another
    // behind it. They are drawn by shape and in collecting order, not sorted by distance.
    glDepthMask(GL_FALSE);
    drawList(kBlended);
    // Turned on again here because the next view's depth clear would have no effect with the mask
    // off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace engine
