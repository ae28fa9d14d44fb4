#pragma once
// The guide arrow that points the way to the next thing to do.
#include <vector>

#include "levels/scenery/look_at_target_controller.h"
#include "platform/engine_fwd.h"

/// Points `arrow` at the first leg still to go: leg i is `targets[i]`, still to go while `until[i]` is
/// active (the target itself where `until` has no entry i). With every leg done the arrow is put away.
class GuideArrow : public engine::Behaviour {
  public:
    engine::Ref<LookAtTargetController> arrow;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    std::vector<engine::Ref<engine::SceneObject>> until;
    /// The leg pointed at; the number of targets once every leg is done.
    int leg = 0;

    void onFrame() override;

    static void describe(engine::Describe<GuideArrow>& d);

  private:
    bool toGo(std::size_t i) const;
};
