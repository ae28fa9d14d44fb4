/*
 * Gives the engine tests a component whose fields, handlers and routine are reachable by name, and
 * a registry that knows it. Hooks of all recorders go into a single journal that lives as long as
 * the process, so entries stay from one test to the next until something clears them.
 */
#include "support/test_types.h"

#include "platform/describe.h"
namespace testing_support {

namespace {
// The values have gaps, so a mood's number is not its index: Busy is 3 but sits at index 1.
constexpr engine::EnumEntry kMoods[] = {{"Calm", 0}, {"Busy", 3}, {"Gone", 7}};
}

std::span<const engine::EnumEntry> enumEntries(Mood*) {
    return kMoods;
}

// One value shared by all recorders, though it is registered beside the per-object fields.
int Recorder::instances = 0;

std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> j;
    return j;
}

void Recorder::describe(engine::Describe<Recorder>& d) {
    d.field("recordSteps", &Recorder::recordSteps)
        .field("holdTimeAtStart", &Recorder::holdTimeAtStart)
        .field("flag", &Recorder::flag)
        .field("pings", &Recorder::pings)
        .field("total", &Recorder::total)
        .field("big", &Recorder::big)
        .field("ratio", &Recorder::ratio)
        .field("precise", &Recorder::precise)
        .field("label", &Recorder::label)
        .field("point2", &Recorder::point2)
        .field("point3", &Recorder::point3)
        .field("mood", &Recorder::mood)
        .field("other", &Recorder::other)
        .field("peer", &Recorder::peer)
        .field("items", &Recorder::items)
        .field("numbers", &Recorder::numbers)
        .field("prefab", &Recorder::prefab)
        .field("instances", &Recorder::instances)
        .handler("ping", &Recorder::ping)
        .handler("add", &Recorder::add)
        .handler("scale", &Recorder::scale)
        .handler("pingsSoFar", &Recorder::pingsSoFar)
        .routine("countdown", &Recorder::countdown);
}

// The label stays at "counting" until the wait is over and the routine is resumed.
engine::Routine Recorder::countdown(float seconds) {
    label = "counting";
    co_await engine::waitSeconds(seconds);
    label = "done";
}

const engine::Registry& testRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        app::registerAllTypes(r, app::sourceLevelTable());
        r.add<Recorder>("Recorder");
        r.add<Marker>("Test.Marker");
        return r;
    }();
    return registry;
}

}  // namespace testing_support
