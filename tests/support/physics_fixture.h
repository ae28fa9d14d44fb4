#pragma once
// Physics test support: a behaviour that counts the trigger and contact events it receives, and a
// registry holding it beside the game's types.
#include <map>
#include <string>

#include "platform/engine.h"

namespace testing_support {

/// Counts events per kind and per other collider's object name ("enter:Car").
class EventCounter : public engine::Behaviour {
  public:
    static void describe(engine::Describe<EventCounter>& d);
    void onTriggerEnter(engine::Collider& c) override { note("enter", c); }
    void onTriggerStay(engine::Collider& c) override { note("stay", c); }
    void onTriggerExit(engine::Collider& c) override { note("exit", c); }
    void onContactBegin(engine::Collider& c) override {
        note("begin", c);
        ++touching;
    }
    void onContactEnd(engine::Collider& c) override {
        note("end", c);
        --touching;
    }
    int count(const std::string& kind, const std::string& other = {}) const;

    std::map<std::string, int> counts;
    int touching = 0;

  private:
    void note(const std::string& kind, engine::Collider& c);
};

/// The game's types plus EventCounter.
const engine::Registry& physicsTestRegistry();

}  // namespace testing_support
