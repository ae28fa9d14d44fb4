#include "flow/time_left_label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flow/game_manager.h"
#include "platform/describe.h"

std::string TimeLeftLabel::textFor(bool countdownRan, float secondsLeft) {
    if (!countdownRan) return "No time limit";
    // Whole seconds down, as the HUD's timer shows them.
    const int total = static_cast<int>(std::floor(std::max(secondsLeft, 0.0f)));
    char text[32];
    // 125.9 s gives 2:05; minutes may pass 59, so 3725 s gives 62:05.
    std::snprintf(text, sizeof text, "Time left %d:%02d", total / 60, total % 60);
    return text;
}

void TimeLeftLabel::onEnable() {
    engine::TextLabel* text = label.get();
    if (!text) return;
    const GameManager* game = GameManager::instance.get();
    // The clock that ran out is the one shown: a mission clock's end is not the countdown's.
    if (game &&
        (game->lossReason == LossReason::MissionClock || game->lossReason == LossReason::GetawayEscaped)) {
        text->text = "Mission clock 0:00";
        return;
    }
    const bool ran = game && game->timer && game->m_text;
    text->text = textFor(ran, ran ? game->m_leftTime : 0.0f);
}

void TimeLeftLabel::describe(engine::Describe<TimeLeftLabel>& d) {
    d.field("label", &TimeLeftLabel::label);
}

void registerTimeLeftLabelTypes(engine::Registry& registry) {
    registry.add<TimeLeftLabel>("TimeLeftLabel");
}
