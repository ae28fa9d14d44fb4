#pragma once
// Behaviours for engine tests: a hook recorder with a field of every supported kind.
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "support/test_world.h"

namespace testing_support {

enum class Mood { Calm = 0, Busy = 3, Gone = 7 };
std::span<const engine::EnumEntry> enumEntries(Mood*);

/// Every hook it receives goes into one shared journal as "NAME.hook".
class Recorder : public engine::Behaviour {
  public:
    static std::vector<std::string>& journal();
    static void describe(engine::Describe<Recorder>& d);

    void onCreate() override { note("onCreate"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onFirstFrame() override {
        note("onFirstFrame");
        if (holdTimeAtStart) world().time().setScale(0);
    }
    void onPhysicsStep() override {
        ++physicsSteps;
        if (recordSteps) note("onPhysicsStep");
    }
    void onFrame() override {
        ++frames;
        if (recordSteps) note("onFrame");
    }
    void onAfterFrame() override {
        if (recordSteps) note("onAfterFrame");
    }

    void ping() { ++pings; }
    void add(int n) { total += n; }
    void scale(float f) { ratio *= f; }
    int pingsSoFar() const { return pings; }
    engine::Routine countdown(float seconds);

    bool recordSteps = false;
    /// Sets the time scale to 0 in its first frame, as a briefing that holds the game does.
    bool holdTimeAtStart = false;
    bool flag = false;
    int pings = 0;
    int total = 0;
    long long big = 0;
    float ratio = 1;
    double precise = 0;
    std::string label;
    engine::Vec2 point2{0, 0};
    engine::Vec3 point3{0, 0, 0};
    Mood mood = Mood::Calm;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Recorder> peer;
    std::vector<engine::Ref<engine::SceneObject>> items;
    std::vector<int> numbers;
    engine::TemplateAsset prefab;
    int physicsSteps = 0;
    int frames = 0;
    static int instances;

  private:
    void note(const char* hook) { journal().push_back(object().name() + "." + hook); }
};

/// A plain behaviour of another type, for lookups by type.
class Marker : public engine::Behaviour {
  public:
    static void describe(engine::Describe<Marker>& d) { d.field("id", &Marker::id); }
    int id = 0;
};

/// The registry the engine tests load their scenes with.
const engine::Registry& testRegistry();

}  // namespace testing_support
