#pragma once
// Draws the world's particles as camera-facing quads, one instanced draw for the blended looks (puffs,
// flames, debris, marks) and one for the sparks, whose light is added onto what lies behind.
// Needs a current OpenGL 3.3 context.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class ParticleModule;

class GlParticles {
  public:
    GlParticles();
    ~GlParticles();
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    /// Draws every live particle into the bound framebuffer over the depth of what is already drawn;
    /// returns the draw calls (0 to 2).
    int draw(const ParticleModule& particles, const glm::mat4& view, const glm::mat4& projection,
             const Vec3& fogColor, float fogDensity);

  private:
    struct Instance {
        float position[3];
        float size;
        float colour[4];
        float velocity[3];
        float look;
    };
    unsigned program_ = 0, vao_ = 0, corners_ = 0, instances_ = 0;
    int uView_ = -1, uProjection_ = -1, uFogColor_ = -1, uFogDensity_ = -1;
    /// A blended particle's distance along the view (more negative is farther) and its place.
    struct Depth {
        float z;
        std::uint32_t index;
    };
    std::vector<Instance> blended_, glowing_, sorted_;
    std::vector<Depth> depths_;
};

}  // namespace engine
