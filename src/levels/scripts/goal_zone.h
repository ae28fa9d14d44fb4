#pragma once
// The goal zone of a driving level: a trigger that takes the player's vehicle out of play, runs the
// level's closing animation for a while and reports the level complete. One behaviour serves every
// level; each registered name (`Level_3.PArking` …) makes it with its level's settings from the
// level table: its fields, what it switches and in which order, and the wait.
#include <memory>
#include <vector>

#include "levels/scripts/level_table.h"
#include "platform/engine_fwd.h"

namespace levels {

class GoalZone : public engine::Behaviour {
  public:
    explicit GoalZone(std::shared_ptr<const ZoneSettings> settings);

    void onFirstFrame() override;
    /// A collider tagged "Player" starts the closing sequence; any other is ignored.
    void onTriggerEnter(engine::Collider& other) override;

    /// Registers the zone under the settings' name, with their fields and closing sequence.
    static void registerAs(engine::Registry& registry, std::shared_ptr<const ZoneSettings> settings);

  private:
    engine::Routine closingSequence();

    std::shared_ptr<const ZoneSettings> settings_;
    std::vector<ObjectRef> fields_;
};

}  // namespace levels
