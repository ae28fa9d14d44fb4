/*
 * Checks the text a speed readout shows for a speed in m/s and an optional height, and that its
 * fields are registered by name.
 */
#include <gtest/gtest.h>

#include "levels/vehicles/speed_readout.h"
#include "support/registration_check.h"

namespace {

TEST(SpeedReadout, ReadsWholeKilometresPerHourAndTheHeightInTheAir) {
    // A case without a height takes the short form. 45 m/s × 3.6 is 162 km/h, and 0.13 gives
    // 0.468, which reads as 0.
    const struct {
        float speed;
        std::optional<float> height;
        const char* text;
    } cases[] = {
        {0.0f, std::nullopt, "0 km/h"},
        {10.0f, std::nullopt, "36 km/h"},
        {-5.0f, std::nullopt, "18 km/h"},  // reversing reads as a speed, not a sign
        {0.13f, std::nullopt, "0 km/h"},
        {45.0f, 31.4f, "Airspeed 162 km/h  Height 31 m"},
        {0.0f, 0.0f, "Airspeed 0 km/h  Height 0 m"},
        {2.0f, -0.3f, "Airspeed 7 km/h  Height 0 m"},  // settling below the pad's reading is still 0
    };
    for (const auto& c : cases) EXPECT_EQ(SpeedReadout::textFor(c.speed, c.height), c.text) << c.speed;
}

TEST(SpeedReadout, ItsFieldsAreReachableByName) {
    support::expectRegistered({{"SpeedReadout", {"card", "label", "vehicle", "kmh", "height"}, {}}});
}

}  // namespace
