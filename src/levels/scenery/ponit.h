/*
 * Declares a marker with one flag, which its first frame clears.
 */
#pragma once
// A point marker.
#include "platform/engine_fwd.h"

class Ponit : public engine::Behaviour {
  public:
    bool Assigned = false;

    void onFirstFrame() override;

    static void describe(engine::Describe<Ponit>& d);
};
