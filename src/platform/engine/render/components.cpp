/*
 * Turns the scene's view components into what drawing needs: a camera's pose and lens become view
 * and projection matrices, and the live cameras are put in drawing order. The projection and the
 * horizontal half-angle both go through verticalFieldOfView, so they agree on how an upright view
 * is treated. Cameras, mesh renderers and lights tell the world when they are enabled or disabled.
 * registerRenderTypes has to run on a registry before these types can be found there by name.
 */
#include "platform/engine/render/components.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/audio/audio.h"
#include "platform/engine/describe.h"
#include "platform/engine/render/particles.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// Scene files may write the shape in lower or upper case.
constexpr EnumEntry kMeshes[] = {
    {"box", 0},    {"sphere", 1},   {"cylinder", 2}, {"capsule", 3}, {"plane", 4}, {"Box", 0},
    {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3},  {"Plane", 4},   {"cube", 0},  {"Cube", 0},
};

}  // namespace

// The pointer only selects the overload by its type; its value is not read.
std::span<const EnumEntry> enumEntries(PrimitiveMesh*) {
    return kMeshes;
}

namespace {

const EnumEntry kMaterials[] = {
    {"Plain", 0},  {"Asphalt", 1},  {"Marking", 2},  {"Grass", 3}, {"Sand", 4},
    {"Water", 5},  {"Building", 6}, {"Pavement", 7}, {"Glass", 8}, {"Lamp", 9},
    {"Gloss", 10}, {"Brick", 11},   {"Office", 12},  {"Roof", 13}, {"Foliage", 14},
};

}  // namespace

std::span<const EnumEntry> enumEntries(SurfaceMaterial*) {
    return kMaterials;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so the object's scale cannot stretch the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The game looks along +z; OpenGL's view space looks along -z.
    return glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

float verticalFieldOfView(float fieldOfView, float aspect) {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    aspect = std::max(aspect, 0.01f);
    if (aspect >= 1.0f) return fov;
    // An upright view keeps fieldOfView across its width and widens the vertical angle to match.
    // With 60 degrees and aspect 0.5, tan 30 is 0.577, divided by 0.5 gives 1.155, and the
    // vertical angle becomes about 98 degrees.
    const float half = std::atan(std::tan(glm::radians(fov) * 0.5f) / aspect);
    return std::min(glm::degrees(half * 2.0f), 179.0f);
}

float halfHorizontalFieldOfView(float fieldOfView, float aspect) {
    const float vertical = verticalFieldOfView(fieldOfView, aspect);
    // Multiplying by the aspect goes from the vertical half-angle to the horizontal one: the 98
    // degrees of a 60 degree view at aspect 0.5 come back as 30.
    return glm::degrees(std::atan(std::tan(glm::radians(vertical) * 0.5f) * std::max(aspect, 0.01f)));
}

glm::mat4 perspectiveProjection(float fieldOfView, float nearClip, float farClip, float aspect) {
    const float nearPlane = std::max(nearClip, 0.001f);
    // The far plane is kept at least one percent beyond the near one, since the projection divides
    // by their distance.
    const float farPlane = std::max(farClip, nearPlane * 1.01f);
    return glm::perspective(glm::radians(verticalFieldOfView(fieldOfView, aspect)), std::max(aspect, 0.01f),
                            nearPlane, farPlane);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return perspectiveProjection(fieldOfView, nearClipPlane, farClipPlane, aspect);
}

GuiRect Camera::pixelRect() const {
    const Application& app = world().app();
    return GuiRect{0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("fogDensity", &Camera::fogDensity);
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("color", &MeshRenderer::color)
        .field("material", &MeshRenderer::material);
}

void Light::describe(Describe<Light>& d) {
    d.field("color", &Light::color).field("intensity", &Light::intensity).field("shadows", &Light::shadows);
}

void Camera::onEnable() {
    world().liveChanged<Camera>();
}
void Camera::onDisable() {
    world().liveChanged<Camera>();
}

void MeshRenderer::onEnable() {
    world().liveChanged<MeshRenderer>();
}
void MeshRenderer::onDisable() {
    world().liveChanged<MeshRenderer>();
}

void Light::onEnable() {
    world().liveChanged<Light>();
}
void Light::onDisable() {
    world().liveChanged<Light>();
}

std::vector<Camera*> camerasInOrder(const World& world) {
    std::vector<Camera*> cameras = world.liveOfType<Camera>();
    // The sort is stable so that cameras of equal depth keep the order liveOfType gave them, and
    // do not swap places between calls.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void registerRenderTypes(Registry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Light>("Light");
    registerParticleTypes(registry);
    registerAudioTypes(registry);
}

}  // namespace engine
