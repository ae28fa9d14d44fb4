/*
 * Turns a distance travelled into a position and facing on a closed chain of legs. The first frame
 * places the object at the stored distance before any time is added; later frames advance the
 * distance and place it again.
 */
#include "levels/scenery/ambient_loop.h"

#include <cmath>

#include "platform/describe.h"

void AmbientLoop::onFirstFrame() {
    place();
}

void AmbientLoop::onFrame() {
    travelled += speed * time().delta();
    place();
}

// The loop closes from the last point back to the first; fewer than two points is no loop at all.
void AmbientLoop::place() {
    const std::size_t n = points.size();
    if (n < 2) return;
    float length = 0;
    for (std::size_t i = 0; i < n; ++i) length += glm::length(points[(i + 1) % n] - points[i]);
    if (!(length > 0)) return;
    // One lap is taken off so the distance stays small, and a negative speed wraps round: on a 40
    // m loop, -5 becomes 35.
    travelled = std::fmod(travelled, length);
    if (travelled < 0) travelled += length;
    float left = travelled;
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec3 from = points[i];
        const engine::Vec3 leg = points[(i + 1) % n] - from;
        const float legLength = glm::length(leg);
        if (legLength <= 0) continue;
        // The last leg keeps whatever remains, since rounding can leave slightly more than its
        // length; fmin then holds the object at its end.
        if (left > legLength && i + 1 < n) {
            left -= legLength;
            continue;
        }
        const engine::Vec3 way = leg / legLength;
        engine::Transform& t = transform();
        t.setLocalPosition(from + way * std::fmin(left, legLength));
        t.setLocalRotation(engine::math::lookRotation(way));
        return;
    }
}

void AmbientLoop::describe(engine::Describe<AmbientLoop>& d) {
    d.field("points", &AmbientLoop::points)
        .field("speed", &AmbientLoop::speed)
        .field("travelled", &AmbientLoop::travelled);
}
