#include "levels/missions/stop_to_board.h"

#include "levels/scenery/player_follower.h"
#include "platform/describe.h"

void StopToBoard::onFirstFrame() {
    if (!follower) follower = getComponent<PlayerFollower>();
}

// The speed is measured from the vehicle's movement, so it holds for a body driven by its wheels and
// for one moved by its script alike.
void StopToBoard::onPhysicsStep() {
    const engine::SceneObject* v = vehicle.get();
    PlayerFollower* walk = follower.get();
    if (!v || !walk) return;
    const engine::Vec3 at = v->transform().position();
    const float step = time().physicsDelta();
    const bool standing =
        measured_ && step > 0 && engine::math::horizontalDistance(at, lastPosition_) / step < standingSpeed;
    lastPosition_ = at;
    measured_ = true;
    if (walk->enabled() != standing) walk->setEnabled(standing);
}

void StopToBoard::describe(engine::Describe<StopToBoard>& d) {
    d.field("vehicle", &StopToBoard::vehicle)
        .field("follower", &StopToBoard::follower)
        .field("standingSpeed", &StopToBoard::standingSpeed);
}
