#pragma once
// The 3D view's components: cameras, primitive mesh renderers and the directional light.
#include <span>

#include "platform/engine/assets.h"
#include "platform/engine/gui.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/registry.h"

namespace engine {

class World;

/// A view of the scene. Every live camera draws, lowest `depth` first, so a camera with a higher depth
/// draws over the others; switching cameras is activating their objects.
/// A perspective projection of `fieldOfView` degrees (clamped to 1..179) for a viewport of `aspect`.
/// The field of view spans the shorter side: the height of a landscape view, the width of an upright
/// one (a phone held upright sees as much across as it would held sideways see up and down).
glm::mat4 perspectiveProjection(float fieldOfView, float nearClip, float farClip, float aspect);
/// The vertical field of view that projection uses, in degrees.
float verticalFieldOfView(float fieldOfView, float aspect);
/// Half the horizontal field of view of a view of `aspect`, in degrees.
float halfHorizontalFieldOfView(float fieldOfView, float aspect);

class Camera : public Component {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Drawing order among the live cameras.
    float depth = 0.0f;
    /// The colour the lowest camera clears to, and the colour of the fog.
    Vec4 backgroundColor{0.53f, 0.72f, 0.90f, 1.0f};
    /// Exponential-squared fog density per metre; 0 turns the fog off.
    float fogDensity = 0.004f;

    /// World-to-view matrix: the camera looks along its forward (+z), y up, in OpenGL's view space.
    glm::mat4 viewMatrix() const;
    /// Perspective projection for a viewport of `aspect` = width / height.
    glm::mat4 projectionMatrix(float aspect) const;
    /// Where the camera draws, in screen pixels from the top-left corner (x, y, width, height): every
    /// camera draws over the whole screen.
    GuiRect pixelRect() const;

    static void describe(Describe<Camera>& d);

  protected:
    void onEnable() override;
    void onDisable() override;
};

/// The primitive shapes a MeshRenderer draws, in object units: a box of 1×1×1, a sphere of
/// diameter 1, a cylinder and a capsule of radius 0.5 and height 2 along y, a plane of 10×10 on xz.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane };
std::span<const EnumEntry> enumEntries(PrimitiveMesh*);

/// The look of a surface, drawn from its colour by the renderer's own procedural patterns: road
/// asphalt with its edge lines, dashed lane markings, grass and sand with variation, moving water,
/// building fronts with rows of windows, pavement slabs, tinted glass, lamps that shine in their own
/// colour whatever the light, glossy paintwork, brick fronts with windows, office fronts of glass
/// panes, roof tiles and leaves.
enum class SurfaceMaterial {
    Plain,
    Asphalt,
    Marking,
    Grass,
    Sand,
    Water,
    Building,
    Pavement,
    Glass,
    Lamp,
    Gloss,
    Brick,
    Office,
    Roof,
    Foliage
};
std::span<const EnumEntry> enumEntries(SurfaceMaterial*);

/// Draws a primitive mesh, or the named mesh `model` in its place, in its colour and material, lit by
/// the directional light and the sky; a disabled renderer or an inactive object draws nothing.
class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    /// A named mesh of the world's MeshLibrary ("mesh:Car"); empty draws `mesh`.
    MeshAsset model;
    /// RGBA, 0..1; alpha below 1 blends.
    Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    SurfaceMaterial material = SurfaceMaterial::Plain;

    static void describe(Describe<MeshRenderer>& d);

  protected:
    void onEnable() override;
    void onDisable() override;
};

/// The scene's directional light: it shines along its object's forward and, with `shadows`, opaque
/// meshes cast soft shadows from it. Without one the view uses a sun from above and behind the default
/// camera, with shadows.
class Light : public Component {
  public:
    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;

    static void describe(Describe<Light>& d);

  protected:
    void onEnable() override;
    void onDisable() override;
};

/// The live cameras of the world in drawing order: ascending depth, scene order among equals.
std::vector<Camera*> camerasInOrder(const World& world);

/// Registers Camera, MeshRenderer, Light, ParticleEmitter and the audio components.
void registerRenderTypes(Registry& registry);

}  // namespace engine
