/*
 * Eases the camera's distance toward the walking or aiming one, finds a pivot beside the figure's
 * head, then steps back from that pivot along the view. Both moves go through clearDistance(), so
 * a wall shortens the sideways offset as well as the retreat. The eased distance also sets how far
 * out the pivot lies, so it has to be updated before the pivot is worked out.
 */
#include "levels/player/shoulder_camera.h"

#include <algorithm>
#include <cmath>

#include "levels/player/player_character.h"
#include "levels/player/weapon.h"
#include "platform/describe.h"

float ShoulderCamera::clearDistance(const engine::Vec3& origin, const engine::Vec3& direction,
                                    float length) const {
    engine::RaycastHit hit;
    // The ray runs past length by margin, so a wall just beyond the end still counts: with length
    // 3.2 and margin 0.2, a hit at 3.3 gives 3.1.
    if (engine::Physics::raycast(world(), origin, direction, hit, length + margin, lineOfSightMask,
                                 engine::TriggerQuery::Ignore))
        return std::max(0.0f, hit.distance - margin);
    return length;
}

void ShoulderCamera::onAfterFrame() {
    engine::SceneObject* figure = target.get();
    if (!figure) return;
    const Weapon* w = weapon.get();
    const float want = std::max(w && w->isAiming() ? aimDistance : distance, framingDistance());
    // Covers a share of the gap, capped at the whole of it so a long frame cannot overshoot: from
    // 3.2 toward 1.4 at speed 8, a 0.05 s frame covers 40 percent and gives 2.48.
    current += (want - current) * std::min(1.0f, zoomSpeed * time().unscaledDelta());
    const auto* character = figure->getComponent<PlayerCharacter>();
    const float pitch = character ? character->lookPitch() : 0;
    const engine::Quat rotation =
        engine::math::fromEuler(engine::Vec3(pitch, figure->transform().eulerAngles().y, 0));
    const engine::Vec3 head = figure->transform().position() + engine::Vec3(0, height, 0);
    const engine::Vec3 right = rotation * engine::Vec3(1, 0, 0);
    // The pivot moves out to the aiming shoulder as the camera closes in.
    const float aimed =
        distance > aimDistance ? std::clamp((distance - current) / (distance - aimDistance), 0.0f, 1.0f) : 0;
    const engine::Vec3 pivot =
        head + right * clearDistance(head, right, shoulder + (aimShoulder - shoulder) * aimed);
    const engine::Vec3 back = rotation * engine::Vec3(0, 0, -1);
    transform().setPosition(pivot + back * clearDistance(pivot, back, current));
    transform().setRotation(rotation);
}

// On a narrow screen (a phone held upright) the figure beside the view's centre would leave it: the
// camera stays back far enough that the shoulder it looks over stays within three quarters of the half
// width.
float ShoulderCamera::framingDistance() const {
    const auto* view = getComponent<engine::Camera>();
    if (!view) return 0;
    const engine::Vec2 screen = engine::screenSizeOf(const_cast<ShoulderCamera*>(this)->world());
    const float half =
        engine::halfHorizontalFieldOfView(view->fieldOfView, screen.x / std::max(screen.y, 1.0f));
    // With a half view of 15 degrees and shoulder 0.55 this is 0.55 / tan(11.25 degrees), about
    // 2.77 m, which then wins over an aiming distance of 1.4.
    return shoulder / std::tan(glm::radians(0.75f * half));
}

void ShoulderCamera::describe(engine::Describe<ShoulderCamera>& d) {
    d.field("target", &ShoulderCamera::target)
        .field("weapon", &ShoulderCamera::weapon)
        .field("distance", &ShoulderCamera::distance)
        .field("aimDistance", &ShoulderCamera::aimDistance)
        .field("height", &ShoulderCamera::height)
        .field("shoulder", &ShoulderCamera::shoulder)
        .field("aimShoulder", &ShoulderCamera::aimShoulder)
        .field("lineOfSightMask", &ShoulderCamera::lineOfSightMask)
        .field("margin", &ShoulderCamera::margin)
        .field("zoomSpeed", &ShoulderCamera::zoomSpeed)
        .field("current", &ShoulderCamera::current);
}
