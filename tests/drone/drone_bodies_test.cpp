/*
 * Loads small scenes with drone bodies, runs a few frames and checks what the bodies measure and
 * how they move their parts. The first fixture covers the downward ray cast against ground and
 * shelves, the blades' turn per frame and the rotor sound that follows landing and take-off. The
 * second moves a drone by hand, one physics step at a time, and watches the lean of its child
 * model. Results are read after a frame has run, since the scripts work during frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "drone/drone_bodies.h"
#include "drone/drone_tilt.h"
#include "platform/input.h"
#include "support/drone_fixture.h"

using engine::Quat;
using engine::Vec3;
using testing_support::DroneWorld;

namespace {

// Expected from the distance and height queries when the ray meets nothing.
constexpr float kInf = std::numeric_limits<float>::infinity();

class Bodies : public ::testing::Test {
  protected:
    bool load(const std::string& objects) { return w.loadScene(R"({"objects":[)" + objects + "]}"); }
    template <class T>
    T* at(const std::string& path) {
        // The scene owns the component. Tests that load a scene for each row look it up again
        // after each load instead of keeping the pointer.
        return w.object(path).getComponent<T>();
    }
    void frame() { w->runFrame(1.0 / 60); }
    // Degrees the blade has turned about `axis` (a local axis) since it stood at the identity.
    static float turnedAbout(const engine::Transform& t, const Vec3& axis) {
        const Quat q = t.localRotation();
        // For a turn by an angle about a unit axis, the vector part along the axis is sin(half)
        // and w is cos(half). A quarter turn about y gives atan2(0.707, 0.707) = 45°, doubled to
        // 90°. The dot product keeps the sign, so a turn the other way comes out negative.
        const float angle = glm::degrees(2 * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w));
        // The doubled angle can leave the half-turn range, and callers wrap their expected angles
        // the same way so that both sides are comparable.
        return engine::math::wrapAngle(angle);
    }
    DroneWorld w;
};

// A 40 × 1 × 40 ground slab whose top is at y = 0.
const char* kGround =
    R"({"name":"Ground","position":[0,-0.5,0],"scale":[40,1,40],"components":[{"type":"BoxCollider"}]})";

}  // namespace

TEST_F(Bodies, TheSaucerCastsFromTenTimesItsScaleAboveDownToItsPivot) {
    // One saucer set-up with its expected grounding. The expected height and distance are worked
    // out from the same numbers in the loop.
    struct Row {
        const char* what;
        float saucerY, yScale, shelfTop;  // shelfTop < 0: no shelf
        bool onGround;
    };
    const Row rows[] = {
        {"nothing between 25 and its pivot at 5", 5, 2, -1, false},
        {"a shelf at 10, between its pivot and 25", 5, 2, 10, true},
        {"its pivot just inside the ground", -0.1f, 1, -1, true},
        {"a shelf above the ray's start", 5, 1, 16, false},
    };
    for (const Row& r : rows) {
        // The shelf is 0.5 thick, so its centre lies 0.25 below its top: a top at 10 puts the
        // centre at 9.75.
        std::string shelf = r.shelfTop < 0
                                ? ""
                                : R"(,{"name":"Shelf","position":[0,)" + std::to_string(r.shelfTop - 0.25f) +
                                      R"(,0],"scale":[4,0.5,4],"components":[{"type":"BoxCollider"}]})";
        ASSERT_TRUE(
            load(std::string(kGround) + shelf + R"(,{"name":"Saucer","position":[0,)" +
                 std::to_string(r.saucerY) + R"(,0],"scale":[1,)" + std::to_string(r.yScale) +
                 R"(,1],"components":[{"type":"FlyingSaucerScript"}],"children":[{"name":"Ring"}]})"));
        frame();
        auto* s = at<FlyingSaucerScript>("/Saucer");
        // Grounded means that something lies between the ray's start and the pivot. With the pivot
        // at -0.1 the ray meets the ground's top at 0 first, so that saucer counts as grounded.
        EXPECT_EQ(s->OnGround(), r.onGround) << r.what;
        EXPECT_EQ(s->yScale, r.yScale) << r.what;
        // The scene does not set this field; the script has to find its child by itself.
        EXPECT_EQ(s->assembly.get(), &w.object("/Saucer/Ring")) << r.what;
        // A pivot at 5 with a y scale of 2 starts the ray at 5 + 10 * 2 = 25.
        const float rayTop = r.saucerY + 10 * r.yScale;
        // A shelf counts only below the ray's start. With scale 1 the ray begins at 15, so the
        // shelf at 16 is passed over and the ground at 0 is hit.
        const float firstHit = r.shelfTop >= 0 && r.shelfTop < rayTop ? r.shelfTop : 0.0f;
        EXPECT_NEAR(s->HeightOfGround(), firstHit, 1e-3f) << r.what;
        // Distance is counted from the ray's start and not from the pivot: the shelf at 10 under a
        // start at 25 gives 15.
        EXPECT_NEAR(s->DistanceFromGround(), rayTop - firstHit, 1e-3f) << r.what;
    }
}

TEST_F(Bodies, WithNoGroundBelowTheMeasuresAreInfinite) {
    ASSERT_TRUE(load(R"({"name":"Quad","position":[0,5,0],"components":[{"type":"QuadCopterScript"}]})"));
    frame();
    auto* q = at<QuadCopterScript>("/Quad");
    EXPECT_FALSE(q->OnGround());
    // Exact equality is needed here, because a tolerance check would subtract infinity from
    // infinity and get NaN.
    EXPECT_EQ(q->DistanceFromGround(), kInf);
    EXPECT_EQ(q->HeightOfGround(), kInf);
    // The quad's ray begins at its pivot and is 0.2 long. The landing tests below depend on this
    // when they set a quad at a height of 0.1.
    EXPECT_EQ(q->rayStart, 0.0f);
    EXPECT_EQ(q->rayLength, 0.2f);
}

TEST_F(Bodies, TheDomeBladesFollowTheClimbInput) {
    struct Row {
        float u, rate;
    };
    // The rows from 0 upwards fit 800 + 1000u, so 0.5 gives 1300. The two descending rows lie on
    // another line, 1000(u + 0.2), which gives 0 at -0.2 and -800 at -1.
    const Row rows[] = {{0, 800}, {-0.2f, 0}, {-1, -800}, {1, 1800}, {0.5f, 1300}};
    for (const Row& r : rows) {
        ASSERT_TRUE(load(R"({"name":"Dome","position":[0,5,0],"components":[{"type":"DomeDroneScript",
            "blade1":"Dome/Top","blade2":"Dome/Side"}],"children":[{"name":"Top"},{"name":"Side"}]})"));
        // The axis is held before the frame, because the script turns the blades during it.
        input::inputOf(w.world())->holdAxis("DroneUpDown", r.u);
        frame();
        auto* d = at<DomeDroneScript>("/Dome");
        EXPECT_NEAR(d->rotRate, r.rate, 1e-3f) << "u " << r.u;
        // The expected turn is rate times the length of this frame; at 1/60 s a rate of 1800 makes
        // 30°.
        const float t = static_cast<float>(w->time().delta());
        EXPECT_NEAR(turnedAbout(w.object("/Dome/Top").transform(), Vec3(0, 1, 0)),
                    engine::math::wrapAngle(t * r.rate), 1e-2f)
            << "u " << r.u;
        // The side blade turns about its own x axis and against the top one, hence the minus sign.
        EXPECT_NEAR(turnedAbout(w.object("/Dome/Side").transform(), Vec3(1, 0, 0)),
                    engine::math::wrapAngle(-t * r.rate), 1e-2f)
            << "u " << r.u;
        EXPECT_EQ(d->DistanceFromGround(), kInf) << "no ground below";
        // Lets go of the stick so that the next row's scene loads with a neutral input.
        input::inputOf(w.world())->holdAxis("DroneUpDown", 0);
    }
}

TEST_F(Bodies, TheQuadAndTheFourBladeDroneSpinTheirBladesOnlyWhileAirborne) {
    ASSERT_TRUE(load(std::string(kGround) + R"(,
        {"name":"Quad","position":[0,3,0],"components":[{"type":"QuadCopterScript",
         "blade1":"Quad/B1","blade2":"Quad/B2","blade3":"Quad/B3","blade4":"Quad/B4"}],
         "children":[{"name":"B1"},{"name":"B2"},{"name":"B3"},{"name":"B4"}]},
        {"name":"Four","position":[5,3,0],"components":[{"type":"ThirdPartyDroneScript",
         "blade1":"Four/B1","blade2":"Four/B2","blade3":"Four/B3","blade4":"Four/B4"}],
         "children":[{"name":"B1","position":[1,0,1]},{"name":"B2"},{"name":"B3"},{"name":"B4"}]})"));
    frame();
    const float t = static_cast<float>(w->time().delta());
    // The two bodies differ in both axis and sense: the quad's blades turn backwards about z, the
    // other drone's forwards about y. At 1/60 s a rate of 1000 makes about 16.7°.
    EXPECT_NEAR(turnedAbout(w.object("/Quad/B3").transform(), Vec3(0, 0, 1)),
                engine::math::wrapAngle(-t * 1000), 1e-2f);
    EXPECT_NEAR(turnedAbout(w.object("/Four/B1").transform(), Vec3(0, 1, 0)),
                engine::math::wrapAngle(t * 1000), 1e-2f);
    // This blade sits away from its parent's origin, so turning it about the parent's pivot would
    // have moved it.
    EXPECT_EQ(w.object("/Four/B1").transform().localPosition(), Vec3(1, 0, 1))
        << "it turns about its own position";

    // Set down on the ground: nothing spins any more.
    w.object("/Quad").transform().setPosition(Vec3(0, 0.1f, 0));
    // This frame lets the quad notice the ground. The rotation is taken after it, and a further
    // frame must leave it exactly as it was.
    frame();
    const Quat resting = w.object("/Quad/B3").transform().localRotation();
    frame();
    EXPECT_TRUE(at<QuadCopterScript>("/Quad")->OnGround());
    EXPECT_EQ(w.object("/Quad/B3").transform().localRotation(), resting);
}

TEST_F(Bodies, TheRotorSoundStopsOnLandingAndStartsOnTakeOff) {
    ASSERT_TRUE(load(std::string(kGround) + R"(,
        {"name":"Grounded","position":[0,0.1,0],"components":[{"type":"QuadCopterScript"},
         {"type":"AudioSource","clip":"clip:rotor","loop":true,"playOnAwake":true}]},
        {"name":"Flying","position":[5,4,0],"components":[{"type":"QuadCopterScript"},
         {"type":"AudioSource","clip":"clip:rotor","loop":true,"playOnAwake":true}]})"));
    // The first body hovers at 0.1, inside the reach of its 0.2 ray, and the second is at 4, well
    // outside it. Both sounds ask to play on awake, so the silence of the first comes from its
    // script.
    frame();
    auto* grounded = at<QuadCopterScript>("/Grounded");
    auto* groundedSound = at<engine::AudioSource>("/Grounded");
    EXPECT_FALSE(grounded->soundPlaying);
    EXPECT_FALSE(groundedSound->isPlaying()) << "a body that starts on the ground stops its sound at once";
    EXPECT_TRUE(at<QuadCopterScript>("/Flying")->soundPlaying);
    EXPECT_TRUE(at<engine::AudioSource>("/Flying")->isPlaying());

    // At a height of 3 the short ray no longer reaches the slab, and one frame must be enough to
    // start the sound again.
    w.object("/Grounded").transform().setPosition(Vec3(0, 3, 0));
    frame();
    EXPECT_TRUE(grounded->soundPlaying);
    EXPECT_TRUE(groundedSound->isPlaying()) << "take-off plays it";
}

namespace {

// A drone whose tilt is shown on a child model while the drone itself is moved by the test. The
// pointers lead into the scene held by w and are valid for the length of one test.
class Tilt : public ::testing::Test {
  protected:
    Tilt() {
        EXPECT_TRUE(w.loadScene(R"({"objects":[{"name":"Drone","components":[{"type":"DroneTiltScript",
            "assembly":"Drone/Model"}],"children":[{"name":"Model"}]}]})"));
        tilt = w.object("/Drone").getComponent<DroneTiltScript>();
        drone = &w.object("/Drone").transform();
        model = &w.object("/Drone/Model").transform();
    }
    // The frame is exactly as long as a physics step, so each call stands for one step of the
    // tilt.
    void step() { w->runFrame(w->time().physicsDelta()); }
    // The size of the model's rotation away from level. It has no sign, so it cannot tell which
    // way the model leans.
    float lean() const { return glm::degrees(glm::angle(model->localRotation())); }
    DroneWorld w;
    DroneTiltScript* tilt;
    engine::Transform* drone;
    engine::Transform* model;
};

}  // namespace

TEST_F(Tilt, DoesNothingDuringTheFirstTwoSteps) {
    for (int i = 0; i < 2; ++i) {
        // The drone is placed at x = 0, 1 and, after the loop, 4, so its steps grow from 1 to 3
        // and it has an acceleration to measure.
        drone->setPosition(Vec3(static_cast<float>(i * i), 0, 0));
        step();
        EXPECT_EQ(tilt->tiltAngle, 0.0f) << "step " << i;
        EXPECT_EQ(model->localRotation(), Quat(1, 0, 0, 0)) << "step " << i;
    }
    // Two older positions are needed before anything can be computed, and after two steps just one
    // of the flags is set.
    EXPECT_FALSE(tilt->p1valid);
    EXPECT_TRUE(tilt->p2valid);
    drone->setPosition(Vec3(4, 0, 0));
    step();
    EXPECT_TRUE(tilt->p1valid);
    EXPECT_NEAR(tilt->accelMag, 3 - 1, 1e-5f) << "the later half of the path minus the earlier";
    // Path covered over both steps together, from x = 0 to x = 4.
    EXPECT_NEAR(tilt->velocMag, 4, 1e-5f);
    // An acceleration of 2 times the factor 5000 gives 10000; the angle is stored without being
    // limited.
    EXPECT_NEAR(tilt->tiltAngle, 2 * 5000, 1e-2f);
    EXPECT_EQ(tilt->tiltAxis, Vec3(0, 0, -1)) << "at right angles to travel along +x";
    EXPECT_GT(lean(), 0.0f);
}

TEST_F(Tilt, EasesOnePercentOfTheWayAStepAndLevelsOutWhenOnlyClimbing) {
    tilt->tiltMode = TiltMode::Velocity;
    // Three steps, because the first two only fill the position history and the third makes the
    // first move of the model.
    for (int i = 0; i < 3; ++i) {
        drone->setPosition(Vec3(0, 0, 0.1f * i));
        step();
    }
    const float target = 0.2f * 50;  // degrees: 0.2 m over two steps
    // One step closes 1% of the gap from level to 10°, so the lean is 0.1°.
    EXPECT_NEAR(lean(), target * 0.01f, 1e-3f) << "0.02 s × 0.5 of the way";
    for (int i = 3; i < 300; ++i) {
        drone->setPosition(Vec3(0, 0, 0.1f * i));
        step();
    }
    // After about 298 easing steps 0.99^298, or 5% of the gap, is left. The lean is then about
    // 0.5° short of 10°, which the tolerance of 0.6 allows.
    EXPECT_NEAR(lean(), target, 0.6f) << "built up over seconds";

    // Hovering: only vertical motion, so the model eases back to level.
    for (int i = 0; i < 600; ++i) {
        // z stays at 29.9, the last place reached above, so that climbing is the only motion. Over
        // 600 steps 0.99^600 shrinks the lean to about 0.02°.
        drone->setPosition(Vec3(0, 0.01f * i, 29.9f));
        step();
    }
    EXPECT_LT(lean(), 0.05f);
}

TEST_F(Tilt, BankLeansOnlyWhileTurning) {
    tilt->tiltMode = TiltMode::Bank;
    // Fills the history with an unchanging yaw, which must give no bank at all.
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(tilt->tiltAngle, 0.0f);
    EXPECT_EQ(tilt->tiltAxis, Vec3(0, 0, 1));
    for (int i = 0; i < 3; ++i) {
        drone->setLocalEulerAngles(Vec3(0, 2.0f * (i + 1), 0));
        step();
    }
    // The yaw goes 2, 4, 6, so neighbouring steps differ by 2, and the older minus the newer is
    // -2.
    EXPECT_NEAR(tilt->bankMag, -2, 1e-3f) << "from the newer yaw back to the older";
    // Each degree of yaw per step gives 25 degrees of bank: -2 * 25 = -50.
    EXPECT_NEAR(tilt->tiltAngle, -50, 1e-2f);
    EXPECT_GT(lean(), 0.0f);
}

TEST_F(Tilt, TheDroneItselfStaysUprightAfterEveryFrame) {
    drone->setLocalEulerAngles(Vec3(20, 35, -10));
    w->runFrame(1.0 / 60);
    const Vec3 e = drone->localEulerAngles();
    // Pitch and roll are removed within a single frame while the yaw of 35 is kept.
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 35, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
}
