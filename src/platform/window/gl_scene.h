#pragma once
// Draws the 3D view: every live camera in depth order, the sky with its clouds, the mesh renderers lit
// by one directional light with a soft shadow map, with fog, and the particles over them. Every mesh
// renderer of one shape (a primitive or a named mesh) is one instanced draw. Needs a current OpenGL
// 3.3 context.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/components.h"
#include "platform/window/gl_particles.h"

namespace engine {

class World;
struct MeshData;

class GlScene {
  public:
    /// `shadowSize` texels a side for the sun's shadow map; 0 draws without shadows.
    explicit GlScene(int shadowSize = 1024);
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    /// Draws into the bound framebuffer of `width`×`height`; returns the number of draw calls.
    /// `time` in seconds moves the water; `shadows` off draws the sun's light without its shadows. With
    /// no live camera the scene is drawn as the camera last seen in it saw it (a level that switches its
    /// camera off with the player stays in view behind its panels).
    int draw(const World& world, int width, int height, double time = 0.0, bool shadows = true);
    /// Draws the scene straight down from `height` metres above `centre` into the viewport (x, y,
    /// width, height in pixels, y up) of the bound framebuffer, `span` metres across, with `up` (a
    /// horizontal direction) at the top; returns the draw calls.
    int drawTopDown(const World& world, const Vec3& centre, const Vec3& up, float span, float height, int x,
                    int y, int width, int heightPixels);

    bool shadowsOn() const { return shadowSize_ > 0 && shadowsWanted_; }
    /// The look to draw: the sun's shadows (where there is a map), the plain materials, and the
    /// resolution of the 3D view as a share of the window's (insets given in window pixels follow it).
    void setLook(bool shadows, bool plain, float resolution) {
        shadowsWanted_ = shadows;
        plainLook_ = plain;
        resolution_ = resolution;
    }

  private:
    /// One shape's vertices and two instance lists (opaque, translucent), each with its own vertex array.
    struct GpuMesh {
        unsigned vbo = 0, ibo = 0;
        int indexCount = 0;
        std::array<unsigned, 2> vao{}, instances{};
        std::array<int, 2> count{};
    };
    /// One renderer's instance attributes: model matrix, normal matrix, colour, material.
    struct Instance {
        float model[16];
        float normal[9];
        float colour[4];
        float material;
    };
    GpuMesh upload(const MeshData& data) const;
    /// The shape a renderer draws, its named mesh made and uploaded the first time one asks for it;
    /// -1 for a named mesh that cannot be made (logged once).
    int shapeOf(const World& world, const MeshRenderer& renderer);
    struct Sun {
        Vec3 direction;
        Vec3 colour;
        bool shadows;
    };
    Sun sunOf(const World& world) const;
    /// What one camera sees: enough to draw the view again once the camera is gone.
    struct View {
        glm::mat4 view;
        float fieldOfView, nearClip, farClip;
        Vec3 eye, forward;
        Vec4 background;
        float fog;
    };
    static View viewOf(const Camera& camera);
    int drawView(const World& world, const Sun& sun, const View& view, float aspect, bool first);
    /// Uploads every live mesh renderer as an instance of its shape.
    void collect(const World& world);
    /// Renders the opaque instances' depth as the sun sees the area around `eye` looking along `forward`.
    int drawShadowMap(const Sun& sun, const Vec3& eye, const Vec3& forward);
    int drawObjects(const Sun& sun, const glm::mat4& viewProjection, const Vec3& eye, const Vec4& fogColor,
                    float fogDensity);
    int drawSky(const glm::mat4& viewProjection, const Vec3& horizon, const Sun& sun);

    /// The mesh program and its uniforms: the full look and the plain one.
    struct Shading {
        unsigned program = 0;
        int uViewProj = -1, uLightDir = -1, uLightColor = -1, uEye = -1, uFogColor = -1, uFogDensity = -1,
            uTime = -1, uLightViewProj = -1, uShadows = -1, uShadowMap = -1, uShadowTexel = -1;
        static Shading linked(const char* vertex, const char* fragment);
    };
    Shading full_, plain_;
    bool plainLook_ = false;
    bool shadowsWanted_ = true;
    float resolution_ = 1.0f;
    /// The five primitives first, then the named meshes in the order they were first drawn.
    std::vector<GpuMesh> meshes_;
    std::unordered_map<std::string, int> named_;
    std::vector<std::array<std::vector<Instance>, 2>> lists_;
    /// The sky's program and its uniforms: two layers of clouds, and one for the plain look.
    struct SkyShading {
        unsigned program = 0;
        int uInverseViewProj = -1, uHorizon = -1, uSunDir = -1, uSunColor = -1, uTime = -1, uClouds = -1;
        static SkyShading linked(const char* vertex, const char* fragment);
    };
    SkyShading sky_, plainSky_;
    unsigned skyVao_ = 0, clouds_ = 0;
    unsigned depthProgram_ = 0;
    int uDepthViewProj_ = -1;
    int shadowSize_ = 0;
    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    /// The sun's view and projection of the last shadow map; valid while `shadowReady_`.
    glm::mat4 lightViewProj_{1.0f};
    bool shadowReady_ = false;
    /// The view of the camera last drawn, and the scene it was drawn in.
    std::optional<View> heldView_;
    std::string heldScene_;
    double time_ = 0.0;
    GlParticles particles_;
};

}  // namespace engine
