// Every solid piece of a level stops the level's vehicle at its top speed, and every level's boundary
// holds: each case starts the vehicle short of a solid (or of the course's edge) at full speed with
// full power on, and checks that no visible part of it gets into anything solid and that it never
// passes the solid's face.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/meshes/game_meshes.h"
#include "levels/vehicles/helicopter/helicopter_controller.h"
#include "levels/vehicles/plane/plane_flight.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "support/level_play.h"
#include "support/test_world.h"

using engine::Quat;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

enum class Drive { Wheels, Heli, Plane };

struct Case {
    const char* name;
    /// The level (0: the helicopter's free-flight course "Main") and its vehicle.
    int level;
    const char* vehicle;
    Drive drive;
    /// Where the vehicle starts (level-local x and z, world y), its heading and speed.
    float x, y, z, yaw, speed;
    /// How far ahead the face of what it is aimed at lies.
    float reach;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A solid box of the level, in the world.
struct Solid {
    std::string name;
    Vec3 centre;
    Quat rotation;
    Vec3 half;
};

void collectSolids(engine::SceneObject& o, const engine::SceneObject& vehicle, std::vector<Solid>& out) {
    if (!o.activeInHierarchy() || &o == &vehicle) return;
    for (const auto& c : o.components()) {
        const auto* box = dynamic_cast<const engine::BoxCollider*>(c.get());
        if (!box || !box->enabled() || box->isTrigger()) continue;
        const engine::Transform& t = o.transform();
        const Vec3 half = box->size() * glm::abs(t.lossyScale()) * 0.5f;
        const Vec3 centre = t.position() + t.rotation() * (box->center() * t.lossyScale());
        if (centre.y + half.y < 0.05f) continue;  // the ground the vehicles run on
        out.push_back({o.name(), centre, t.rotation(), half});
    }
    for (const auto& ch : o.children()) collectSolids(*ch, vehicle, out);
}

// The vertices of the game's named mesh `name` (made once).
const std::vector<Vec3>& namedMeshPoints(const std::string& name) {
    static std::map<std::string, std::vector<Vec3>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::vector<Vec3>& points = made[name];
    for (const engine::MeshRecipe& r : app::gameMeshes())
        if (r.name == name) points = r.make().positions;
    return points;
}

// Points on the surface of every visible part of the vehicle (its course arrow and wake excepted): a
// named mesh's vertices, a primitive's corners and rims.
void collectPoints(const engine::SceneObject& o, std::vector<Vec3>& out) {
    if (!o.activeInHierarchy() || o.name() == "Arrow" || o.name() == "Wake") return;
    if (const auto* mesh = o.getComponent<engine::MeshRenderer>()) {
        if (!mesh->model.empty()) {
            const std::vector<Vec3>& points = namedMeshPoints(mesh->model.name);
            EXPECT_FALSE(points.empty())
                << o.name() << " draws mesh:" << mesh->model.name << ", which the game lacks";
            for (const Vec3& p : points) out.push_back(o.transform().transformPoint(p));
        } else if (mesh->mesh == engine::PrimitiveMesh::Box) {
            for (int i = 0; i < 8; ++i)
                out.push_back(o.transform().transformPoint(
                    Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f)));
        } else {
            // Round parts: eight points round the rim (a cylinder's two rims, a sphere's waist).
            const float h = mesh->mesh == engine::PrimitiveMesh::Cylinder ? 0.5f : 0;
            for (int k = 0; k < 8; ++k) {
                const float a = 0.785398f * static_cast<float>(k);
                for (float y : {h, -h})
                    out.push_back(
                        o.transform().transformPoint(Vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a))));
            }
        }
    }
    for (const auto& ch : o.children()) collectPoints(*ch, out);
}

float depthIn(const Solid& s, const Vec3& p) {
    const Vec3 room = s.half - glm::abs(glm::inverse(s.rotation) * (p - s.centre));
    return std::min({room.x, room.y, room.z});
}

// Fields set as a scene sets them (the plane's airspeed is private).
struct NoReferences : engine::LoadContext {
    using engine::LoadContext::LoadContext;
    engine::SceneObject* resolveObject(std::string_view) override { return nullptr; }
    bool assetExists(std::string_view, std::string_view) override { return false; }
};

void setField(engine::Component& c, const char* name, const engine::Json& value) {
    NoReferences context(app::gameRegistry());
    c.typeInfo()->field(name)->read(&c, value, context);
}

class LevelSolids : public ::testing::TestWithParam<Case> {};

TEST_P(LevelSolids, StopTheVehicleAtTopSpeed) {
    const Case& c = GetParam();
    TestWorld w;
    std::string root;
    Vec3 origin(0);
    if (c.level == 0) {
        ASSERT_TRUE(w->loadSceneNow("Main"));
        w.frames(2);
    } else {
        testing_support::openLevel(w, c.level);
        testing_support::takeTheWheel(w, c.level);
        root = testing_support::levelRoot(c.level);
        origin = w.object(root).transform().position();
    }
    engine::SceneObject& vehicle = w.object(root + "/" + c.vehicle);
    input::InputModule& in = *input::inputOf(w.world());
    engine::Transform& t = vehicle.transform();
    const Vec3 start = origin + Vec3(c.x, c.y, c.z);
    t.setPosition(start);
    t.setEulerAngles(Vec3(0, c.yaw, 0));
    const Vec3 ahead = t.forward();
    if (auto* body = vehicle.getComponent<engine::RigidBody>()) {
        body->setVelocity(ahead * c.speed);
        body->setAngularVelocity(Vec3(0));
    }
    switch (c.drive) {
        case Drive::Wheels:
            in.holdAxis("Throttle", 1);
            break;
        case Drive::Heli: {
            auto* heli = vehicle.getComponent<HelicopterController>();
            heli->IsOnGround = false;
            heli->setEngineForce(14);
            in.setKey('w', true);
            break;
        }
        case Drive::Plane:
            setField(*vehicle.getComponent<PlaneFlight>(), "speed", c.speed);
            setField(*vehicle.getComponent<PlaneFlight>(), "heading", c.yaw);
            in.holdAxis("DroneForwardBack", 1);
            break;
    }
    std::vector<Solid> solids;
    if (c.level == 0)
        for (const auto& r : w->roots()) collectSolids(*r, vehicle, solids);
    else
        collectSolids(w.object(root), vehicle, solids);
    float deepest = 0, farthest = 0;
    std::string into;
    for (int f = 0; f < 240; ++f) {
        w.frames(1);
        farthest = std::max(farthest, glm::dot(t.position() - start, ahead));
        std::vector<Vec3> points;
        collectPoints(vehicle, points);
        for (const Solid& s : solids)
            for (const Vec3& p : points)
                if (const float d = depthIn(s, p); d > deepest) {
                    deepest = d;
                    into = s.name;
                }
    }
    // A helicopter held against a tower rocks on it: every touch counts as ground and takes its keys
    // away, and its tilt is set anew every step, so it stays within a hand's breadth of the wall.
    const float slack = c.drive == Drive::Heli ? 0.2f : 0.05f;
    EXPECT_LT(deepest, slack) << "a part of " << c.vehicle << " got " << deepest << " m into " << into;
    EXPECT_LT(farthest, c.reach) << c.vehicle << " went " << farthest << " m on";
}

const Case kCases[] = {
    {"car_into_the_boundary", 1, "Car", Drive::Wheels, 0, 0.8f, 1130, 0, 28, 29},
    {"car_into_a_building", 1, "Car", Drive::Wheels, 0, 0.8f, 600, 270, 28, 10},
    {"car_into_a_parked_car", 1, "Car", Drive::Wheels, 5.5f, 0.8f, 40, 0, 28, 28},
    {"car_into_the_truck", 3, "Car", Drive::Wheels, 12, 0.8f, 104, 90, 28, 19},
    {"bus_into_roadworks", 8, "Bus", Drive::Wheels, 4, 1.1f, 60, 0, 18, 33},
    {"bus_into_a_building", 8, "Bus", Drive::Wheels, 0, 1.1f, 300, 270, 18, 11},
    {"bus_into_the_boundary", 8, "Bus", Drive::Wheels, 0, 1.1f, 320, 0, 18, 45},
    {"ship_into_an_island", 6, "Ship", Drive::Wheels, 20, 0.3f, 90, 0, 14, 20},
    {"ship_into_the_shore", 6, "Ship", Drive::Wheels, -50, 0.3f, 200, 270, 14, 20},
    {"ship_into_a_rock", 6, "Ship", Drive::Wheels, -12, 0.3f, 90, 0, 14, 28},
    {"ship_under_the_pier", 6, "Ship", Drive::Wheels, 30, 0.3f, 735, 0, 14, 23},
    {"ship_into_the_breakwater", 6, "Ship", Drive::Wheels, 0, 0.3f, -20, 180, 14, 20},
    {"ship_into_the_quay", 5, "Ship", Drive::Wheels, 0, 0.3f, 130, 0, 14, 28},
    {"heli_into_a_tower", 7, "Heli", Drive::Heli, 12, 12, 20, 0, 20, 29},
    {"heli_into_a_tower_sideways", 7, "Heli", Drive::Heli, -40, 12, 40, 90, 20, 21},
    {"heli_past_the_edge", 7, "Heli", Drive::Heli, 0, 12, 500, 270, 20, 60},
    {"course_heli_into_a_tower", 0, "Heli", Drive::Heli, 20, 12, 30, 0, 20, 26},
    {"course_heli_past_the_edge", 0, "Heli", Drive::Heli, 60, 12, 40, 90, 20, 40},
    {"plane_into_the_lighthouse", 9, "Plane", Drive::Plane, 300, 14, 1640, 0, 45, 57},
    {"plane_into_the_rock", 9, "Plane", Drive::Plane, -150, 9, 840, 0, 45, 47},
    {"plane_past_the_edge", 9, "Plane", Drive::Plane, 900, 30, 1400, 90, 45, 100},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolids, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
