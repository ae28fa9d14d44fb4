/*
 * Checks the seats each frame and reports the objective once all of them are filled.
 */
#include "levels/missions/passenger_count.h"

#include "platform/describe.h"

void PassengerCount::onFrame() {
    // An empty list would otherwise count as everyone seated and report immediately.
    if (reported || seated.empty()) return;
    for (const auto& s : seated)
        if (!s || !s->activeInHierarchy()) return;
    reported = true;
    levels::reportMissionDone(mission, "PassengerCount");
}

void PassengerCount::describe(engine::Describe<PassengerCount>& d) {
    d.field("seated", &PassengerCount::seated)
        .field("mission", &PassengerCount::mission)
        .field("reported", &PassengerCount::reported);
}
