/*
 * Tallies physics events under text keys, so a test can ask how often each kind happened, overall
 * or with one named object.
 */
#include "support/physics_fixture.h"

#include "app/game.h"
#include "platform/describe.h"

namespace testing_support {

void EventCounter::describe(engine::Describe<EventCounter>& d) {
    d.field("touching", &EventCounter::touching);
}

void EventCounter::note(const std::string& kind, engine::Collider& c) {
    ++counts[kind];
    ++counts[kind + ":" + c.object().name()];
}

int EventCounter::count(const std::string& kind, const std::string& other) const {
    // An empty other name asks for the total of the kind. A key never noted gives 0, and the
    // lookup adds no entry.
    auto it = counts.find(other.empty() ? kind : kind + ":" + other);
    return it == counts.end() ? 0 : it->second;
}

const engine::Registry& physicsTestRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        app::registerAllTypes(r, app::sourceLevelTable());
        r.add<EventCounter>("EventCounter");
        return r;
    }();
    return registry;
}

}  // namespace testing_support
