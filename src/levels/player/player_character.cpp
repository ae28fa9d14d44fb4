/*
 * Turns a stored push into movement and picks the clip that suits it. setMove() and look() take
 * the input; onFrame() converts the push to a speed and a direction in the figure's own axes,
 * moves the figure, then measures the distance really covered, and that measured speed chooses the
 * clip. Fall() sets `fallen`, after which pushes and turns have no effect and the fall clip is
 * left to play, while gravity goes on acting.
 */
#include "levels/player/player_character.h"

#include <algorithm>
#include <cmath>
#include "platform/describe.h"

namespace {

// Below this deflection the stick walks; from it to a full push the speed rises to running.
constexpr float kWalkDeflection = 0.6f;
// Pressed onto the ground while standing on it, so a walk down a slope or a step keeps contact.
constexpr float kGroundStick = -2.0f;

}  // namespace

// Two straight lines that meet at walkSpeed, so the speed does not jump at 0.6. With speeds 2 and
// 5, a deflection of 0.3 gives 1, and 0.8 gives 2 + 3 * 0.2 / 0.4 = 3.5, cut to 2 while aiming.
float PlayerCharacter::speedFor(float deflection) const {
    const float d = std::clamp(deflection, 0.0f, 1.0f);
    float s = d <= kWalkDeflection
                  ? walkSpeed * d / kWalkDeflection
                  : walkSpeed + (runSpeed - walkSpeed) * (d - kWalkDeflection) / (1 - kWalkDeflection);
    if (aiming) s = std::min(s, walkSpeed);
    return s;
}

// Only a push longer than 1 is shortened: (1, 1) becomes about (0.71, 0.71), so a diagonal is no
// faster, while a half push stays half.
void PlayerCharacter::setMove(engine::Vec2 p) {
    push = p;
    if (const float len = glm::length(push); len > 1) push /= len;
}

void PlayerCharacter::look(float yawDegrees, float pitchDegrees) {
    if (fallen) return;
    // Yaw turns the object itself, whereas pitch is only stored for lookPitch() to report, so the
    // figure does not tilt.
    transform().rotate(engine::Vec3(0, yawDegrees, 0), engine::Space::World);
    pitch = std::clamp(pitch + pitchDegrees, minPitch, maxPitch);
}

void PlayerCharacter::onFrame() {
    const float dt = time().delta();
    if (dt <= 0) return;
    auto* controller = object().getComponent<engine::CharacterController>();
    const float deflection = fallen ? 0 : glm::length(push);
    const float target = speedFor(deflection);
    const engine::Vec3 dir = deflection > 1e-4f ? transform().right() * (push.x / deflection) +
                                                      transform().forward() * (push.y / deflection)
                                                : engine::Vec3(0);
    // Flattened and brought back to length 1, so a tilted figure still moves at full speed across
    // the ground.
    engine::Vec3 flat(dir.x, 0, dir.z);
    if (glm::length(flat) > 1e-4f) flat = glm::normalize(flat);
    const bool grounded = controller && controller->isGrounded();
    // In the air gravity adds up from frame to frame; on the ground the value restarts, so a later
    // drop does not begin with speed piled up while standing.
    verticalSpeed = grounded ? kGroundStick : verticalSpeed + engine::Physics::gravity(world()).y * dt;
    const engine::Vec3 before = transform().position();
    // Across first, then down: one diagonal sweep would lose its skin width along the slant each frame.
    if (controller) {
        controller->move(flat * target * dt);
        controller->move(engine::Vec3(0, verticalSpeed * dt, 0));
    } else {
        // Without a controller only the flat movement is applied; verticalSpeed moves nothing.
        transform().setPosition(before + flat * target * dt);
    }
    const engine::Vec3 moved = transform().position() - before;
    // Measured from the real displacement, so a figure held by a wall idles even with the stick
    // fully pushed.
    currentSpeed = glm::length(engine::Vec2(moved.x, moved.z)) / dt;
    if (fallen) return;
    // With speeds 2 and 5 the walk gives way to the run at 3.5; at 3 the walk clip plays at rate
    // 1.5.
    if (currentSpeed < 0.1f)
        playClip(idleClip, 1);
    else if (currentSpeed < (walkSpeed + runSpeed) * 0.5f)
        playClip(walkClip, currentSpeed / walkSpeed);
    else
        playClip(runClip, currentSpeed / runSpeed);
}

void PlayerCharacter::playClip(const engine::AnimationAsset& clip, float rate) {
    auto* animation = object().getComponent<engine::Animation>();
    if (!animation || clip.empty()) return;
    // Set before the early return, so a clip already playing follows the speed without starting
    // over.
    animation->setSpeed(rate);
    if (playing == clip.name && animation->isPlaying()) return;
    playing = clip.name;
    animation->setClip(clip);
    animation->setWrapMode(engine::WrapMode::Loop);
    animation->play();
}

void PlayerCharacter::Fall() {
    if (fallen) return;
    fallen = true;
    push = {0, 0};
    auto* animation = object().getComponent<engine::Animation>();
    if (!animation || fallClip.empty()) return;
    playing = fallClip.name;
    animation->setSpeed(1);
    animation->setClip(fallClip);
    animation->setWrapMode(engine::WrapMode::ClampForever);
    animation->play();
}

void PlayerCharacter::describe(engine::Describe<PlayerCharacter>& d) {
    d.field("walkSpeed", &PlayerCharacter::walkSpeed)
        .field("runSpeed", &PlayerCharacter::runSpeed)
        .field("minPitch", &PlayerCharacter::minPitch)
        .field("maxPitch", &PlayerCharacter::maxPitch)
        .field("idleClip", &PlayerCharacter::idleClip)
        .field("walkClip", &PlayerCharacter::walkClip)
        .field("runClip", &PlayerCharacter::runClip)
        .field("fallClip", &PlayerCharacter::fallClip)
        .field("pitch", &PlayerCharacter::pitch)
        .field("verticalSpeed", &PlayerCharacter::verticalSpeed)
        .field("currentSpeed", &PlayerCharacter::currentSpeed)
        .field("aiming", &PlayerCharacter::aiming)
        .field("fallen", &PlayerCharacter::fallen)
        .handler("Fall", &PlayerCharacter::Fall)
        .handler("speed", &PlayerCharacter::speed);
}
