#pragma once
// A wheel that spins about its own axes.
#include "platform/engine_fwd.h"

class WheelMover : public engine::Behaviour {
  public:
    float turnSpeed = 10;
    bool X = false;
    bool Y = false;
    bool Z = false;
    float direction = 1;

    void onFrame() override;

    static void describe(engine::Describe<WheelMover>& d);
};
