/*
 * Plays a sound at most once for each of the last ten whole seconds of GameManager's countdown,
 * and stays silent once the level is over or completed.
 */
#include "flow/countdown_beeps.h"

#include <cmath>

#include "flow/game_manager.h"
#include "platform/describe.h"

// Rounds up, so 9.2 gives 10 and 0.3 gives 1; the negated test also turns NaN into 0.
int CountdownBeeps::beepSecond(float secondsLeft) {
    if (!(secondsLeft > 0) || secondsLeft > 10.0f) return 0;
    return static_cast<int>(std::ceil(secondsLeft));
}

void CountdownBeeps::onFrame() {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->timer || game->isOver || game->isCompleted) return;
    const int second = beepSecond(game->m_leftTime);
    if (second == 0 || second == lastBeep_) return;
    // Frames within the same second now stop at the test above.
    lastBeep_ = second;
    if (engine::AudioSource* source = beep.get()) source->play();
}

void CountdownBeeps::describe(engine::Describe<CountdownBeeps>& d) {
    d.field("beep", &CountdownBeeps::beep);
}

void registerCountdownBeepsTypes(engine::Registry& registry) {
    registry.add<CountdownBeeps>("CountdownBeeps");
}
