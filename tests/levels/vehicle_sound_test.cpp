/*
 * Pins engine pitch, tyre squeal and wake length at chosen speeds and slips, including values
 * beyond where each curve levels off.
 */
#include <gtest/gtest.h>

#include "levels/vehicles/vehicle_sound.h"
#include "levels/vehicles/wake.h"

namespace {

TEST(VehicleSound, TheEnginesPitchFollowsTheSpeedAndTheTyresTheSlide) {
    VehicleSound sound;
    // Halfway to 25 the pitch is halfway from 0.7 to 2.0, which is 1.35.
    const struct { float speed, pitch; } pitches[] = {{0, 0.7f}, {12.5f, 1.35f}, {25, 2.0f}, {60, 2.0f}};
    for (const auto& p : pitches) EXPECT_FLOAT_EQ(sound.pitchAt(p.speed), p.pitch) << p.speed;
    // Squeal starts above 2: 5 is halfway to 8, giving 0.4 of 0.8.
    const struct { float slip, volume; } squeals[] = {{0, 0}, {2, 0}, {5, 0.4f}, {8, 0.8f}, {20, 0.8f}};
    for (const auto& s : squeals) EXPECT_FLOAT_EQ(VehicleSound::squealAt(s.slip), s.volume) << s.slip;
}

TEST(Wake, TheWakeStretchesWithTheHeadwayAndIsGoneAtRest) {
    Wake wake;
    const struct {
        float speed, length;
    } lengths[] = {{0, 0}, {0.4f, 0}, {-5, 0}, {5, 0.5f}, {10, 1}, {30, 1}};
    for (const auto& l : lengths) EXPECT_FLOAT_EQ(wake.lengthAt(l.speed), l.length) << l.speed;
}

}  // namespace
