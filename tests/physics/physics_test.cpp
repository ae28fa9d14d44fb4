/*
 * Drives the physics through small JSON scenes and checks ray and sphere queries, trigger and
 * contact events, rigid bodies, collider changes, the character controller and repeatability. A
 * typical test loads a scene, runs frames of 0.02 s, and reads back transforms, velocities, query
 * hits or the counts an EventCounter has kept. Expected values are worked out from the sizes in
 * the scene, where a box or sphere given no size is 1 m across, so a changed default or step
 * length would move many of them.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/engine/physics/physics_module.h"
#include "support/physics_fixture.h"
#include "support/test_world.h"

using engine::Physics;
using engine::RaycastHit;
using engine::TriggerQuery;
using engine::Vec3;
using testing_support::EventCounter;
using testing_support::TestWorld;

namespace {

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : w(testing_support::physicsTestRegistry()) {}
    // This and body() dereference the component unchecked, so the path must name an object that
    // carries it.
    EventCounter& counter(const std::string& path) { return *w.object(path).getComponent<EventCounter>(); }
    engine::RigidBody& body(const std::string& path) {
        return *w.object(path).getComponent<engine::RigidBody>();
    }
    // One frame of exactly one physics step each.
    void steps(int n) {
        // Fifty steps make one second of simulated time; the distances and counts expected below
        // rest on that.
        for (int i = 0; i < n; ++i) w->runFrame(0.02f);
    }
    TestWorld w;
};

// On the +z line the near faces are at 2.5 (Zone), 4.5 (Wall) and 9.5 (Far); Side's is at x 2.5.
// Wall's layer is outside the default mask, so a default ray goes through it to Far.
constexpr const char* kQueryScene = R"({"objects":[
    {"name":"Zone","position":[0,1,3],"components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"Wall","layer":"Ignore Raycast","position":[0,1,5],"components":[{"type":"BoxCollider"}]},
    {"name":"Far","position":[0,1,10],"components":[{"type":"BoxCollider"}]},
    {"name":"Side","layer":4,"position":[3,1,0],"components":[{"type":"SphereCollider"}]}]})";

// One query and its expected result. A sphere case always uses a radius of 0.5, and its distance
// is how far the centre travels before touching, not the distance to the point touched.
struct CastCase {
    const char* what;
    bool sphere;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    TriggerQuery triggers;
    const char* hitName;  // null: nothing hit
    float distance;
};

TEST_F(PhysicsTest, RayAndSphereCastsHonourMasksTriggersAndLength) {
    ASSERT_TRUE(w.loadScene(kQueryScene));
    const std::uint32_t all = engine::kAllLayers, dflt = engine::kDefaultRaycastLayers;
    // A direction of length 2 still expects 9.5, so distances are in metres and not in multiples
    // of the direction. The grazing sphere runs 0.4 m outside the box's edge (0.9 − 0.5), so with
    // radius 0.5 it touches when its centre is √(0.25 − 0.16) = 0.3 m short of the face: 9.5 − 0.3
    // = 9.2. The head-on sphere stops a full radius short, at 9.0.
    const CastCase cases[] = {
        {"a ray meets the trigger first",
         false,
         {0, 1, 0},
         {0, 0, 1},
         Physics::kInfinity,
         dflt,
         TriggerQuery::Collide,
         "Zone",
         2.5f},
        {"ignoring triggers skips Ignore Raycast too",
         false,
         {0, 1, 0},
         {0, 0, 2},
         Physics::kInfinity,
         dflt,
         TriggerQuery::Ignore,
         "Far",
         9.5f},
        {"every layer sees the wall",
         false,
         {0, 1, 0},
         {0, 0, 1},
         Physics::kInfinity,
         all,
         TriggerQuery::Ignore,
         "Wall",
         4.5f},
        {"the length limit stops short",
         false,
         {0, 1, 0},
         {0, 0, 1},
         9.0f,
         dflt,
         TriggerQuery::Ignore,
         nullptr,
         0},
        {"a mask of the water layer only",
         false,
         {0, 1, 0},
         {1, 0, 0},
         Physics::kInfinity,
         1u << 4,
         TriggerQuery::Collide,
         "Side",
         2.5f},
        {"a mask without the water layer",
         false,
         {0, 1, 0},
         {1, 0, 0},
         Physics::kInfinity,
         1u,
         TriggerQuery::Collide,
         nullptr,
         0},
        {"a ray beside the box misses",
         false,
         {0.9f, 1, 0},
         {0, 0, 1},
         Physics::kInfinity,
         dflt,
         TriggerQuery::Ignore,
         nullptr,
         0},
        {"a sphere beside the box grazes it",
         true,
         {0.9f, 1, 0},
         {0, 0, 1},
         Physics::kInfinity,
         dflt,
         TriggerQuery::Ignore,
         "Far",
         9.2f},
        {"a sphere stops a radius before the face",
         true,
         {0, 1, 0},
         {0, 0, 1},
         Physics::kInfinity,
         dflt,
         TriggerQuery::Ignore,
         "Far",
         9.0f},
        {"a sphere with the default mask meets the trigger",
         true,
         {0, 1, 0},
         {0, 0, 1},
         20,
         dflt,
         TriggerQuery::Collide,
         "Zone",
         2.0f},
        {"a zero direction hits nothing",
         false,
         {0, 1, 0},
         {0, 0, 0},
         Physics::kInfinity,
         all,
         TriggerQuery::Collide,
         nullptr,
         0},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = c.sphere ? Physics::sphereCast(w.world(), c.origin, 0.5f, c.direction, hit,
                                                        c.maxDistance, c.mask, c.triggers)
                                  : Physics::raycast(w.world(), c.origin, c.direction, hit, c.maxDistance,
                                                     c.mask, c.triggers);
        ASSERT_EQ(got, c.hitName != nullptr);
        // With nothing hit there is no object to name, so the checks on the hit are skipped.
        if (!got) continue;
        EXPECT_EQ(hit.object()->name(), c.hitName);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
    }
}

TEST_F(PhysicsTest, RayHitReportsPointNormalAndTheBoolFormAgrees) {
    ASSERT_TRUE(w.loadScene(kQueryScene));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(0, 1, 0), Vec3(0, 0, 1), hit, Physics::kInfinity,
                                 engine::kDefaultRaycastLayers, TriggerQuery::Ignore));
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Far has a collider but no body, so the hit carries an object and a null rigid body.
    EXPECT_EQ(hit.rigidBody(), nullptr);
    // This form takes no hit and leaves the mask, length and trigger handling at their defaults.
    // Turned round to face −z, where the scene holds nothing, it must return false.
    EXPECT_TRUE(Physics::raycast(w.world(), Vec3(0, 1, 0), Vec3(0, 0, 1)));
    EXPECT_FALSE(Physics::raycast(w.world(), Vec3(0, 1, 0), Vec3(0, 0, -1)));
}

// Zone reaches 2 m from the origin each way, so A and B start inside it and Out starts 20 m away.
// Gravity is off, so the bodies do not fall out of it. B has no EventCounter; its events are read
// from Zone's side.
constexpr const char* kZoneScene = R"({"objects":[
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},{"type":"EventCounter"}]},
    {"name":"A","position":[0,0,0],"components":[{"type":"SphereCollider"},{"type":"RigidBody","useGravity":false},
        {"type":"EventCounter"}]},
    {"name":"B","position":[1,0,0],"components":[{"type":"SphereCollider"},{"type":"RigidBody","useGravity":false}]},
    {"name":"Out","position":[20,0,0],"components":[{"type":"SphereCollider"},{"type":"RigidBody","useGravity":false},
        {"type":"EventCounter"}]}]})";

TEST_F(PhysicsTest, TriggerEntersOnceStaysEveryStepAndExitsOnDisablingOrDeactivation) {
    ASSERT_TRUE(w.loadScene(kZoneScene));
    // The first step that finds a pair overlapping raises enter alone; stay begins on the next
    // step, so ten more steps give exactly ten stays.
    steps(1);
    EventCounter& zone = counter("/Zone");
    EXPECT_EQ(zone.count("enter", "A"), 1);
    EXPECT_EQ(zone.count("enter", "B"), 1);
    EXPECT_EQ(zone.count("stay"), 0);
    EXPECT_EQ(counter("/A").count("enter", "Zone"), 1);

    steps(10);
    EXPECT_EQ(zone.count("enter"), 2);
    EXPECT_EQ(zone.count("stay", "A"), 10);
    EXPECT_EQ(zone.count("stay", "B"), 10);
    EXPECT_EQ(counter("/A").count("stay", "Zone"), 10);

    // Disabling B's collider ends its pair with one exit and leaves its stays at 10, while A,
    // untouched, goes on to 10 + 5 = 15.
    w.object("/B").getComponent<engine::SphereCollider>()->setEnabled(false);
    steps(5);
    EXPECT_EQ(zone.count("exit", "B"), 1);
    EXPECT_EQ(zone.count("stay", "B"), 10);
    EXPECT_EQ(zone.count("stay", "A"), 15);

    // Deactivating the whole object also ends the pair, but only the side still live hears of it:
    // Zone counts the exit, A does not.
    w.object("/A").setActive(false);
    steps(5);
    EXPECT_EQ(zone.count("exit", "A"), 1);
    EXPECT_EQ(zone.count("stay", "A"), 15);
    EXPECT_EQ(counter("/A").count("exit"), 0);  // its own behaviours are no longer live
    EXPECT_EQ(zone.count("enter"), 2);
    EXPECT_EQ(counter("/Out").count("enter"), 0);
}

TEST_F(PhysicsTest, ABodyPassingThroughEntersAndLeavesOnceOnBothSides) {
    ASSERT_TRUE(w.loadScene(kZoneScene));
    // A and B lie on the line Out flies along, so they are taken away to leave its path through
    // the zone clear.
    w.object("/A").setActive(false);
    w.object("/B").setActive(false);
    // At 0.2 m a step, 200 steps carry it from x 20 to −20, right through the zone. Of the 25 or
    // so steps inside, the first is the enter, which leaves about 24 stays.
    body("/Out").setVelocity(Vec3(-10, 0, 0));
    steps(200);
    EXPECT_EQ(counter("/Zone").count("enter", "Out"), 1);
    EXPECT_EQ(counter("/Zone").count("exit", "Out"), 1);
    EXPECT_EQ(counter("/Out").count("enter", "Zone"), 1);
    EXPECT_EQ(counter("/Out").count("exit", "Zone"), 1);
    // 4 m of zone plus 1 m of ball at 10 m/s: about 25 steps inside.
    EXPECT_NEAR(counter("/Out").count("stay", "Zone"), 24, 2);
}

// The crate rests on the ground while inside the zone, so one scene gives a solid pair, a trigger
// pair with a body, and a trigger pair (Zone and Ground) in which neither side has a body.
TEST_F(PhysicsTest, SolidPairsRaiseNoTriggerEventsAndStaticPairsNone) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Ground","components":[{"type":"MeshCollider"},{"type":"EventCounter"}]},
        {"name":"Crate","position":[0,0.5,0],"components":[{"type":"BoxCollider"},{"type":"RigidBody"},{"type":"EventCounter"}]},
        {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},{"type":"EventCounter"}]}]})"));
    steps(20);
    EXPECT_EQ(counter("/Ground").count("enter"), 0);
    EXPECT_EQ(counter("/Ground").count("stay"), 0);
    EXPECT_EQ(counter("/Zone").count("enter"), 1);  // the crate; the static ground raises nothing
    EXPECT_EQ(counter("/Zone").count("enter", "Ground"), 0);
    // The solid pair is reported through begin, the contact event, and not through enter.
    EXPECT_EQ(counter("/Crate").count("begin", "Ground"), 1);
}

TEST_F(PhysicsTest, ContactsBeginAndEndPerPairSoTouchingCanBeCounted) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Left","position":[-1,0,0],"components":[{"type":"BoxCollider","size":[1.5,1,4]}]},
        {"name":"Right","position":[1,0,0],"components":[{"type":"BoxCollider","size":[1.5,1,4]}]},
        {"name":"Plank","position":[0,1.5,0],"components":[{"type":"BoxCollider","size":[3,0.5,1]},{"type":"RigidBody"},
            {"type":"EventCounter"}]}]})"));
    // The supports leave a gap from x −0.25 to 0.25, and the plank bridges it. Their tops are at
    // 0.5 and the plank is 0.5 thick, so it comes to rest with its middle at 0.75.
    steps(60);
    EventCounter& plank = counter("/Plank");
    EXPECT_EQ(plank.count("begin", "Left"), 1);
    EXPECT_EQ(plank.count("begin", "Right"), 1);
    EXPECT_EQ(plank.touching, 2);
    EXPECT_NEAR(w.object("/Plank").transform().position().y, 0.75f, 0.05f);

    // Moving the plank through its transform, with no force or velocity, must still end both
    // contacts on the next step; a missed end would leave the touching count stuck above zero.
    w.object("/Plank").transform().setPosition(Vec3(0, 10, 0));
    steps(1);
    EXPECT_EQ(plank.count("end"), 2);
    EXPECT_EQ(plank.touching, 0);
}

TEST_F(PhysicsTest, ABodyFallsLandsAndFollowsItsTransformWhenCodeMovesIt) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Ground","components":[{"type":"MeshCollider"}]},
        {"name":"Crate","position":[0,5,0],"components":[{"type":"BoxCollider"},{"type":"RigidBody"}]}]})"));
    steps(10);
    // Free fall: 9.81 / 2 × 0.2² ≈ 0.2 m.
    EXPECT_NEAR(w.object("/Crate").transform().position().y, 4.8f, 0.03f);
    // The remaining fall takes under a second and these steps last three, so the crate has landed:
    // its middle is half its height, 0.5, above the ground.
    steps(150);
    EXPECT_NEAR(w.object("/Crate").transform().position().y, 0.5f, 0.03f);

    w.object("/Crate").transform().setPosition(Vec3(3, 0.5f, 0));
    RaycastHit hit;
    // The step carries the pose written by code into the physics, so the ray meets the crate at
    // its new place. The x check after it shows that the body did not pull the transform back.
    steps(1);
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(3, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object()->name(), "Crate");
    EXPECT_NEAR(w.object("/Crate").transform().position().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, ARigidBodyAddedAtRunTimeTakesOverTheObjectsCollider) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Ground","components":[{"type":"MeshCollider"}]},
        {"name":"Piece","position":[0,3,0],"components":[{"type":"BoxCollider"}]}]})"));
    // A collider without a body is static, so gravity leaves the piece at exactly 3.
    steps(20);
    EXPECT_FLOAT_EQ(w.object("/Piece").transform().position().y, 3.0f);
    auto* rb = w.object("/Piece").addComponent<engine::RigidBody>();
    rb->setDrag(1);
    steps(200);
    EXPECT_NEAR(w.object("/Piece").transform().position().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    // The collider was there before the body; a hit that reports the body shows that it now
    // belongs to it and no longer stands alone.
    EXPECT_EQ(hit.rigidBody(), rb);
}

// A 1 m box flying at 60 m/s (1.2 m a step) at a wall 0.3 m thick, with gravity off: discrete, it
// ends a step deep in the wall or beyond it; continuous, it stops at the wall's face, and the part of
// its velocity into the wall is gone while the part along it stays.
TEST_F(PhysicsTest, AContinuousBodyStopsAtTheFaceOfAThinWallItWouldPassThroughDiscretely) {
    struct Case {
        const char* mode;
        bool stops;
    };
    for (const Case c : {Case{"Discrete", false}, Case{"Continuous", true}}) {
        SCOPED_TRACE(c.mode);
        // Each mode gets its own world, not the fixture's, so the second run starts from the same
        // state as the first.
        TestWorld fresh(testing_support::physicsTestRegistry());
        ASSERT_TRUE(fresh.loadScene(std::string(R"({"objects":[
            {"name":"Wall","position":[0,0,10],"scale":[20,20,0.3],"components":[{"type":"BoxCollider"}]},
            {"name":"Box","components":[{"type":"BoxCollider"},
                {"type":"RigidBody","useGravity":false,"collisionDetectionMode":")") +
                                    c.mode + R"("}]}]})"));
        fresh->runFrame(0.02f);
        auto& rb = *fresh.object("/Box").getComponent<engine::RigidBody>();
        rb.setVelocity(Vec3(3, 0, 60));
        // The farthest point is kept instead of the last one, because a box that got into the wall
        // may be pushed back out before the loop ends.
        float farthest = 0;
        // Fifteen steps at 1.2 m would cover 18 m, well past the wall. The eighth puts an
        // unstopped box at z 9.6, already over the 9.55 that the discrete case must exceed.
        for (int i = 0; i < 15; ++i) {
            fresh->runFrame(0.02f);
            farthest = std::max(farthest, fresh.object("/Box").transform().position().z);
        }
        // The face is at z 9.85, so the box's middle comes no nearer than 9.35.
        if (c.stops) {
            EXPECT_LT(farthest, 9.35f + 0.02f);
            EXPECT_GT(farthest, 9.35f - 0.1f);
            EXPECT_LT(rb.velocity().z, 0.5f);
            EXPECT_NEAR(rb.velocity().x, 3, 0.3f);
        } else {
            // The 0.2 m margin keeps this clear of the band allowed to the continuous box, so the
            // two modes cannot both satisfy one result.
            EXPECT_GT(farthest, 9.35f + 0.2f);
        }
    }
}

TEST_F(PhysicsTest, AnInertiaTensorGivenToABodyIsTheOneItTurnsWith) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Long","components":[{"type":"BoxCollider","size":[1,1,9]},{"type":"RigidBody","useGravity":false}]},
        {"name":"Kept","position":[5,0,0],"components":[{"type":"BoxCollider","size":[1,1,9]},
            {"type":"RigidBody","useGravity":false,"inertiaTensor":[2,2,2]}]}]})"));
    steps(1);
    // Both boxes have the same shape and get the same impulse, so a difference in spin can come
    // only from the given tensor. The long box's own inertia is 82 / 12 ≈ 6.83, giving 2 / 6.83 ≈
    // 0.29 rad/s against 1 for the other.
    body("/Long").addTorque(Vec3(0, 2, 0), engine::ForceMode::Impulse);
    body("/Kept").addTorque(Vec3(0, 2, 0), engine::ForceMode::Impulse);
    steps(1);
    // Its colliders' bounds give the long box 1/12 × (1 + 81) about y; the given one turns at 2 / 2.
    EXPECT_NEAR(body("/Long").angularVelocity().y, 2 / (82.0f / 12), 0.01f);
    EXPECT_NEAR(body("/Kept").angularVelocity().y, 1, 0.01f);
}

TEST_F(PhysicsTest, ACylinderColliderIsRoundAndAsTallAsItsHeight) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Drum","position":[0,1,0],"scale":[2,3,2],"components":[{"type":"CylinderCollider"}]}]})"));
    steps(1);
    // Radius 0.5 × 2, height 1 × 3: a ray at 45 degrees meets it 1 m from its axis, not at a corner.
    RaycastHit hit;
    // A square section of the same width would be met at its corner, √2 ≈ 1.41 m from the axis,
    // which the tolerance of 0.05 rules out.
    const Vec3 along = glm::normalize(Vec3(-1, 0, -1));
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(5, 1, 5), along, hit));
    EXPECT_NEAR(glm::length(Vec3(hit.point.x, 0, hit.point.z)), 1.0f, 0.05f);
    // From above, the top is the centre plus half the scaled height: 1 + 1.5 = 2.5.
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 0.05f);
}

// The body's broadphase entry: a body taken out of Bullet and added again gets a new one.
int bulletEntry(engine::World& world, engine::RigidBody& rb) {
    // The handle exists only while the body is in Bullet's world, so a step has to run before this
    // is called.
    return engine::physicsOf(world)->bulletBody(rb)->getBroadphaseHandle()->m_uniqueId;
}

TEST_F(PhysicsTest, ChangingOneColliderLeavesTheRestOfTheWorldAlone) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Left","position":[-1,0,0],"components":[{"type":"BoxCollider","size":[1.5,1,4]}]},
        {"name":"Right","position":[1,0,0],"components":[{"type":"BoxCollider","size":[1.5,1,4]}]},
        {"name":"Far","position":[40,0,0],"components":[{"type":"BoxCollider"}]},
        {"name":"Plank","position":[0,1.5,0],"components":[{"type":"BoxCollider","size":[3,0.5,1]},{"type":"RigidBody"},
            {"type":"EventCounter"}]}]})"));
    steps(60);
    engine::RigidBody& plank = body("/Plank");
    // Taken while the plank rests on both supports; the same id later shows that the plank was not
    // removed and added again by changes to other colliders.
    const int before = bulletEntry(w.world(), plank);

    engine::SceneObject* added = w->createObject("Added");
    added->transform().setPosition(Vec3(20, 0, 0));
    added->addComponent<engine::SphereCollider>();
    w.object("/Far").getComponent<engine::BoxCollider>()->setSize(Vec3(2, 2, 2));
    // Right is already solid, so this sets the value it has. Doing so must not rebuild the
    // collider under the plank, which would end the contact and begin it again.
    w.object("/Right").getComponent<engine::BoxCollider>()->setIsTrigger(false);
    steps(1);
    EXPECT_EQ(bulletEntry(w.world(), plank), before);
    w.object("/Far").getComponent<engine::BoxCollider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(bulletEntry(w.world(), plank), before);
    // The plank's contacts are checked too: no end was raised, and it still touches both supports
    // after the changes.
    EXPECT_EQ(counter("/Plank").count("end"), 0);
    EXPECT_EQ(counter("/Plank").touching, 2);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(20, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object()->name(), "Added");
    // Disabling Far must take effect even though the rest was left alone: the ray over x 40 now
    // finds nothing.
    EXPECT_FALSE(Physics::raycast(w.world(), Vec3(40, 5, 0), Vec3(0, -1, 0), hit));
}

TEST_F(PhysicsTest, CollidersBelowABodyJoinItAndStandAloneAgainWhenItGoes) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Cart","position":[0,3,0],"components":[{"type":"BoxCollider"},
            {"type":"RigidBody","useGravity":false,"isKinematic":true}],
         "children":[{"name":"Roof","position":[0,1.5,0],"components":[{"type":"SphereCollider"}]}]},
        {"name":"Crate","position":[10,0,0],"components":[{"type":"BoxCollider"}]}]})"));
    steps(1);
    // The cart is kinematic and stays at y 3 unless code moves it. Its roof is a child with a
    // collider but no body of its own, so a hit names the roof as the object and the cart as the
    // body.
    engine::RigidBody& cart = body("/Cart");
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object()->name(), "Roof");
    EXPECT_EQ(hit.rigidBody(), &cart);

    // Without its body the roof is static and still follows the cart when code moves it.
    cart.setEnabled(false);
    w.object("/Cart").transform().setPosition(Vec3(5, 3, 0));
    steps(1);
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object()->name(), "Roof");
    EXPECT_EQ(hit.rigidBody(), nullptr);
    // The roof's centre is 3 + 1.5 = 4.5 and its radius 0.5, so its top is at 5. The last ray,
    // over the old place, shows that no copy of it stayed behind.
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
    EXPECT_FALSE(Physics::raycast(w.world(), Vec3(0, 10, 0), Vec3(0, -1, 0), hit));

    // Back on, and a static crate put under the cart becomes part of it.
    cart.setEnabled(true);
    // Reparenting keeps the crate where it is in the world, so the ray still finds it at x 10,
    // although the cart is at x 5.
    w.object("/Crate").setParent(&w.object("/Cart"));
    steps(1);
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(10, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object()->name(), "Crate");
    EXPECT_EQ(hit.rigidBody(), &cart);
    // Enabling the body again must also win back the cart's earlier colliders, not just the newly
    // added one.
    ASSERT_TRUE(Physics::raycast(w.world(), Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidBody(), &cart);
}

TEST_F(PhysicsTest, ForcesInWorldAndLocalFramesAndFrozenAxes) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"A","rotation":[0,90,0],"components":[{"type":"SphereCollider"},{"type":"RigidBody","useGravity":false,"mass":2}]},
        {"name":"B","position":[10,0,0],"components":[{"type":"SphereCollider"},{"type":"RigidBody","useGravity":false,
            "constraints":4}]}]})"));
    steps(1);
    auto& a = body("/A");
    a.addRelativeForce(Vec3(0, 0, 100));  // forward is +x after the turn
    // A plain force acts over the step: 100 N on 2 kg for 0.02 s adds 1 m/s.
    steps(1);
    EXPECT_NEAR(a.velocity().x, 100.0f / 2 * 0.02f, 1e-3f);
    EXPECT_NEAR(a.velocity().z, 0.0f, 1e-3f);
    // A velocity change ignores the mass and shows at once, with no step between: 3 stays 3 on a 2
    // kg body.
    a.addForce(Vec3(0, 0, 3), engine::ForceMode::VelocityChange);
    EXPECT_NEAR(a.velocity().z, 3.0f, 1e-3f);

    auto& b = body("/B");
    // The constraint in the scene freezes y, so that part of the impulse is dropped as it is
    // given, while z takes all of 50 / 1 kg.
    b.addForce(Vec3(0, 50, 50), engine::ForceMode::Impulse);
    EXPECT_NEAR(b.velocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.velocity().z, 50.0f, 1e-3f);
}

TEST_F(PhysicsTest, CharacterControllerFallsLandsWalksAndSlidesAlongWalls) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Ground","components":[{"type":"MeshCollider"}]},
        {"name":"Wall","position":[0,1,4],"components":[{"type":"BoxCollider","size":[10,2,1]}]},
        {"name":"Walker","position":[0,3,0],"components":[{"type":"CharacterController"}]}]})"));
    auto& cc = *w.object("/Walker").getComponent<engine::CharacterController>();
    auto& t = w.object("/Walker").transform();
    float fall = 0;
    // The controller is moved by code alone and no frame is run, so the loop keeps its own falling
    // speed. It is cleared on landing; otherwise it would go on growing while the walker stands.
    for (int i = 0; i < 100; ++i) {
        fall -= 9.81f * 0.02f;
        cc.move(Vec3(0, fall * 0.02f, 0));
        if (cc.isGrounded()) fall = 0;
    }
    EXPECT_TRUE(cc.isGrounded());
    // The walker's origin is at its middle, so standing on the ground at 0 puts it at y 1.
    EXPECT_NEAR(t.position().y, 1.0f, 0.05f);

    for (int i = 0; i < 100; ++i) cc.move(Vec3(0.5f, -0.01f, 1.0f) * 0.1f);  // 5 m across, 10 m into the wall
    // The wall's near face is at z 3.5 and the walker stops its radius, 0.5, before it. The push
    // into the wall is lost while the 0.05 m across in each move is kept: 100 × 0.05 = 5.
    EXPECT_NEAR(t.position().z, 3.0f, 0.05f);
    EXPECT_NEAR(t.position().x, 5.0f, 0.1f);
    EXPECT_NEAR(t.position().y, 1.0f, 0.05f);
    // move() returns flags for the sides that collided, so the result is tested with a bitwise
    // and.
    EXPECT_TRUE(cc.move(Vec3(0, 0, 0.5f)) & engine::kCollidedSides);
}

// The bodies' poses after the fall, to the last bit: the same every run and in every build. A
// deliberate change to the physics moves the hash; the failure prints the value to pin.
TEST_F(PhysicsTest, TheSameSceneGivesThePinnedResultEveryRun) {
    const std::uint64_t pinned = 0xd2031cc75daf0c14ull;
    // Each run builds its own world, so whatever differs between two runs must come from state
    // outside it. The load is checked with EXPECT because ASSERT returns without a value, which a
    // lambda returning the hash does not allow.
    auto run = [] {
        TestWorld t(testing_support::physicsTestRegistry());
        EXPECT_TRUE(t.loadScene(R"({"objects":[
            {"name":"Ground","components":[{"type":"MeshCollider"}]},
            {"name":"C1","position":[0,3,0],"rotation":[10,20,30],"components":[{"type":"BoxCollider"},{"type":"RigidBody"}]},
            {"name":"C2","position":[0.3,5,0.2],"components":[{"type":"BoxCollider"},{"type":"RigidBody"}]},
            {"name":"C3","position":[-0.2,7,0.1],"components":[{"type":"SphereCollider"},{"type":"RigidBody"}]}]})"));
        t.advance(3);
        return t->transformHash();
    };
    // Both runs are held to the pinned value: if only the second one fails, something has carried
    // over from the first.
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t hash = run();
        EXPECT_EQ(hash, pinned) << "the transform hash is now " << std::hex << std::showbase << hash << "ull";
    }
}

}  // namespace
