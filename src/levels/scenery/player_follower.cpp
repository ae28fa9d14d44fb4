/*
 * Walks a character towards its target in physics steps until it has come close, then stands it
 * still. Each step takes the walking branch, the standing branch or neither, by distance and by
 * isNear, which nothing here clears once it is set.
 */
#include "levels/scenery/player_follower.h"

#include <algorithm>
#include <sstream>

#include "platform/describe.h"

void PlayerFollower::onFirstFrame() {
    controller = object().getComponent<engine::CharacterController>();
    play(Idle, engine::WrapMode::Loop);
}

// Without an Animation component the character still moves, just unanimated.
void PlayerFollower::play(const engine::AnimationAsset& clip, engine::WrapMode mode) {
    engine::Animation* animation = object().getComponent<engine::Animation>();
    if (!animation) return;
    animation->setClip(clip);
    animation->setWrapMode(mode);
    animation->play();
}

void PlayerFollower::onPhysicsStep() {
    engine::SceneObject* target = targetPlayer.get();
    if (!target) return;
    engine::Transform& self = object().transform();
    const engine::Vec3 toTarget = target->transform().position() - self.position();
    const float d = glm::length(toTarget);
    std::ostringstream line;
    line << "Distance: " << d;
    engine::Log::info(line.str());

    const float step = time().physicsDelta();
    // With the default range, a first approach still walks at 4 m, because this branch returns
    // before the standing test. At 3 m isNear is set, and the character then stays put even if the
    // target moves off.
    if (d <= static_cast<float>(followRange) && d > kStopRange && !isNear) {
        // Height is dropped so the turn stays level; a target straight above or below gives no
        // heading.
        const engine::Vec3 flat(toTarget.x, 0, toTarget.z);
        if (glm::length(flat) > 0)
            self.setRotation(
                glm::slerp(self.rotation(), engine::math::lookRotation(flat), std::min(step * 10.0f, 1.0f)));
        engine::Log::info("InSide Outer IF");
        engine::CharacterController* body = controller.get();
        // Only a grounded step renews the velocity, which also discards the built-up fall speed;
        // in the air the old heading carries on.
        if (body && body->isGrounded()) {
            engine::Log::info("Inside Inner IF");
            moveDirection = self.transformDirection(engine::Vec3(0, 0, 10)) * maxForwardSpeed;
        }
        // At gravity 20 and a 0.02 s step, 0.4 comes off the vertical speed.
        moveDirection.y = moveDirection.y - gravity * step;
        if (body) body->move(moveDirection * step);
        play(Walk, engine::WrapMode::Once);
        return;
    }
    if (d <= kStandRange) {
        isNear = true;
        play(Idle, engine::WrapMode::Once);
    }
}

void PlayerFollower::describe(engine::Describe<PlayerFollower>& d) {
    d.field("controller", &PlayerFollower::controller)
        .field("moveDirection", &PlayerFollower::moveDirection)
        .field("maxForwardSpeed", &PlayerFollower::maxForwardSpeed)
        .field("gravity", &PlayerFollower::gravity)
        .field("Idle", &PlayerFollower::Idle)
        .field("Walk", &PlayerFollower::Walk)
        .field("targetPlayer", &PlayerFollower::targetPlayer)
        .field("followRange", &PlayerFollower::followRange)
        .field("isNear", &PlayerFollower::isNear);
}
