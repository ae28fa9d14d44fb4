#pragma once
// Draws the 3D view: every live camera in depth order, the mesh renderers lit by one directional light,
// with fog. Needs a current OpenGL 3.3 context.
#include <array>

#include "platform/engine/render/components.h"

namespace engine {

class World;

class GlScene {
public:
    GlScene();
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    /// Draws into the bound framebuffer of `width`×`height`; returns the number of draw calls.
    /// `time` in seconds moves the water.
    int draw(const World& world, int width, int height, double time = 0.0);
    /// Draws the scene straight down from `height` metres above `centre` into the viewport (x, y,
    /// width, height in pixels, y up) of the bound framebuffer, `span` metres across, with `up` (a
    /// horizontal direction) at the top; returns the draw calls.
    int drawTopDown(const World& world, const Vec3& centre, const Vec3& up, float span, float height, int x, int y,
                    int width, int heightPixels);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    int drawObjects(const World& world, const glm::mat4& viewProjection, const Vec3& eye, const Vec4& fogColor,
                    float fogDensity);
    int drawSky(const glm::mat4& viewProjection, const Vec3& horizon);

    unsigned program_ = 0;
    std::array<GpuMesh, 5> meshes_{};
    int uModel_ = -1, uViewProj_ = -1, uNormal_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1,
        uEye_ = -1, uFogColor_ = -1, uFogDensity_ = -1, uMaterial_ = -1, uTime_ = -1;
    unsigned skyProgram_ = 0, skyVao_ = 0;
    int uInverseViewProj_ = -1, uHorizon_ = -1;
    double time_ = 0.0;
};

}  // namespace engine
