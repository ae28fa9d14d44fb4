/*
 * Lays out waypoint graphs and drones in a test world through code instead of a scene file.
 * Waypoints have to exist before they are linked, since a link is taken from the component that
 * creating the waypoint returns. One registry, the game's types plus the test body, serves both
 * the world and the setting of fields by name.
 */
#include "support/drone_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/describe.h"
namespace testing_support {

void TestDroneBody::describe(engine::Describe<TestDroneBody>& d) {
    d.inherit<FlyingDroneSpecificScript>()
        .field("onGround", &TestDroneBody::onGround)
        .field("distanceFromGround", &TestDroneBody::distanceFromGround)
        .field("heightOfGround", &TestDroneBody::heightOfGround);
}

std::filesystem::path droneContentDir() {
    return std::filesystem::path(M120_TEST_DIR) / "scenes" / "drone";
}

namespace {

// Answers without a world: an object lookup gives null and each asset counts as present.
class NoReferences : public engine::LoadContext {
  public:
    using LoadContext::LoadContext;
    engine::SceneObject* resolveObject(std::string_view) override { return nullptr; }
    bool assetExists(std::string_view, std::string_view) override { return true; }
};

}  // namespace

bool setField(engine::Component& c, const std::string& name, const engine::Json& value) {
    // A component without type info and an unknown field name both give false before anything is
    // read.
    const engine::FieldInfo* f = c.typeInfo() ? c.typeInfo()->field(name) : nullptr;
    if (!f) return false;
    NoReferences ctx(droneTestRegistry());
    f->read(&c, value, ctx);
    return !ctx.failed();
}

const engine::Registry& droneTestRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        app::registerAllTypes(r, app::sourceLevelTable());
        r.add<TestDroneBody>("Test.DroneBody");
        return r;
    }();
    return registry;
}

DroneWaypointScript* DroneWorld::waypoint(const std::string& name, const engine::Vec3& p) {
    engine::SceneObject* o = world().createObject(name);
    o->transform().setPosition(p);
    return o->addComponent<DroneWaypointScript>();
}

void DroneWorld::link(DroneWaypointScript* from, std::initializer_list<DroneWaypointScript*> to) {
    // Links are appended, so a repeated call for the same pair stores the link twice.
    for (DroneWaypointScript* w : to) from->waypointList.emplace_back(&w->object());
}

void DroneWorld::linkBoth(DroneWaypointScript* a, DroneWaypointScript* b) {
    link(a, {b});
    link(b, {a});
}

FlyingDroneScript* DroneWorld::drone(const engine::Vec3& p) {
    engine::SceneObject* o = world().createObject("Drone");
    o->transform().setPosition(p);
    o->addComponent<TestDroneBody>();
    auto* d = o->addComponent<FlyingDroneScript>();
    // Called by hand so that a test can reach the strategies before it runs a frame.
    d->InitializeModes();
    return d;
}

}  // namespace testing_support
