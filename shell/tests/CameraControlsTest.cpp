// The orbit and fly cameras driven through the device layer, the cameras around a pause, the
// out-of-bounds recentre, the aim and the spinners.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/Touch.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/World.h"
#include "shell/CameraControls.h"
#include "shell/PlayerReferenceHolder.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The members are declared in the order they depend on each other: input is built on world, so
// world must come first and is destroyed last. The constructor body then registers the timeline,
// so events a test adds with At before RunFrame are found by that frame's read.
struct DeviceWorld : ::testing::Test {
    engine::World world;
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    DeviceWorld() { input.AddSource(timeline); }
    // The clock of the n-th read (the first read is at 0).
    double Read(int n) const { return n * static_cast<double>(world.frameDelta()); }
};

// Compares component by component, so a failure names the axis. The reported line is the one in
// here, not the caller's. The default tolerance suits positions; callers pass a wider one for
// speeds divided by the frame time and for angles summed over many frames.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(DeviceWorld, OrbitKeepsItsPitchAndDistanceLimitsAndFollowsTheMouse) {
    engine::Object& centre = world.CreateObject("Centre");
    centre.transform().SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    engine::Object& viewer = world.CreateObject("Viewer");
    // The body is on the object before the first frame, because that frame is where the orbit is
    // expected to freeze its rotation.
    viewer.AddComponent<engine::Rigidbody>();
    auto& orbit = viewer.AddComponent<MouseOrbitImproved>();
    orbit.target = &centre.transform();

    // This frame is read 0, for which the timeline holds no event, so the pose checked below comes
    // from the defaults alone.
    world.RunFrame();
    EXPECT_TRUE(viewer.GetComponent<engine::Rigidbody>()->freezeRotation());
    EXPECT_FLOAT_EQ(orbit.y, 10.0f) << "the default limits hold the pitch at 10";
    // The expected pose is built independently: the offset (0, 0, -3) for the starting distance of
    // 3 is turned by the pitch and added to the centre at (1, 2, 3).
    const Quaternion rotation = Quaternion::Euler(10.0f, 0.0f, 0.0f);
    ExpectNear(viewer.transform().position(), rotation * Vector3{0, 0, -3.0f} + Vector3{1, 2, 3});

    // The right button held while the mouse moves: the yaw turns, the pitch cannot leave 10.
    timeline->At(Read(1), "mouse.right", 1.0f).At(Read(1), "mouse.x", 100.0f).At(Read(1), "mouse.y", 100.0f);
    world.RunFrame();
    // The yaw comes to 10 x 175 x 0.02 = 35 degrees. The vertical movement of the same size must
    // leave no trace, since both pitch limits are still 10.
    EXPECT_FLOAT_EQ(orbit.x, 10.0f * 175.0f * 0.02f) << "axis 10 (100 pixels x 0.1)";
    EXPECT_FLOAT_EQ(orbit.y, 10.0f);
    // The wheel: far in, then far out.
    timeline->At(Read(2), "mouse.scroll", 1000.0f);
    world.RunFrame();
    // The distance is held between 0.55 and 10, so a huge scroll either way lands exactly on a
    // limit. The scroll back in the next read starts from 0.55.
    EXPECT_FLOAT_EQ(orbit.distance, 0.55f);
    timeline->At(Read(3), "mouse.scroll", -1000.0f);
    world.RunFrame();
    // The position below is computed from the distance limit of 10 and the yaw kept from read 1.
    // The pitch is still pinned at 10.
    EXPECT_FLOAT_EQ(orbit.distance, 10.0f);
    ExpectNear(viewer.transform().position(),
               Quaternion::Euler(10.0f, orbit.x, 0.0f) * Vector3{0, 0, -10.0f} + Vector3{1, 2, 3});

    // Wider limits: the pitch follows and clamps.
    orbit.yMinLimit = -20;
    orbit.yMaxLimit = 80;
    // Mouse values on the timeline are positions and the axis is their change: 200 - 100 = 100
    // pixels gives axis 10, and the pitch goes from 10 to 10 - 15 = -5. The right button was never
    // released after read 1, so the movement still counts.
    timeline->At(Read(4), "mouse.y", 200.0f);  // axis 10: pitch -15
    world.RunFrame();
    EXPECT_FLOAT_EQ(orbit.y, -5.0f);
    timeline->At(Read(5), "mouse.y", 300.0f);
    world.RunFrame();
    // Another 100 pixels take off 15 degrees more: -5 - 15 = -20, which is the new lower limit.
    EXPECT_FLOAT_EQ(orbit.y, -20.0f);
}

TEST(MouseOrbitImproved, AngleClampAndCurve) {
    struct Case {
        float angle, min, max, expected;
    };
    // An angle beyond a full turn is brought back by 360 once and then clamped: -400 becomes -40
    // and 400 becomes 40. The last case shows that it is a single step, since -720 ends at -360
    // and not at 0. Equal limits, as in the third case, pin the result.
    for (const Case& c :
         {Case{-400, -90, 90, -40}, Case{400, -90, 90, 40}, Case{30, 10, 10, 10}, Case{-720, -1000, 1000, -360}})
        EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    // A quadratic curve from p0 to p2 with p1 as control point. At 0.5 the weights are 0.25, 0.5
    // and 0.25, so x = 0.5 x 1 + 0.25 x 4 = 1.5 and y = 0.5 x 2 = 1. Parameters outside 0 to 1 are
    // held at the ends, so 2 gives p2 and -1 gives p0.
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{4, 0, 0};
    ExpectNear(MouseOrbitImproved::GetPoint(p0, p1, p2, 0.5f), Vector3{1.5f, 1.0f, 0.0f});
    ExpectNear(MouseOrbitImproved::GetPoint(p0, p1, p2, 2.0f), p2);
    ExpectNear(MouseOrbitImproved::GetPoint(p0, p1, p2, -1.0f), p0);
}

TEST(MouseOrbitImproved, CloseUpTakesOneSecondAndTheWayBackRestoresThePose) {
    engine::World world;
    engine::Object& centre = world.CreateObject("Centre");
    engine::Object& pose = world.CreateObject("CloseUp");
    pose.transform().SetPositionAndRotation(Vector3{0, 1, 1}, Quaternion::Euler(0, 90, 0));
    engine::Object& viewer = world.CreateObject("Viewer");
    auto& orbit = viewer.AddComponent<MouseOrbitImproved>();
    orbit.target = &centre.transform();
    // One frame puts the viewer on its orbit. The pose is saved only after that, because it is the
    // one the way back has to restore.
    world.RunFrame();
    const Vector3 before = viewer.transform().position();
    const Quaternion beforeRotation = viewer.transform().rotation();

    orbit.OnSwitchAngle();
    EXPECT_FALSE(orbit.closeUp) << "no close-up pose: nothing happens";
    orbit.closeUpTransorm = &pose.transform();
    // With a pose set the flag turns true at once, before the viewer has moved. On the way back
    // the flag is checked only after the move has ended.
    orbit.OnSwitchAngle();
    EXPECT_TRUE(orbit.closeUp);
    // At 90 frames a second the move lasts 90 frames. After 80 the viewer must still be short of
    // the pose, and the 12 frames that follow pass the end with two to spare.
    world.RunFrames(80);
    EXPECT_GT((viewer.transform().position() - Vector3{0, 1, 1}).magnitude(), 1e-3f) << "under way";
    world.RunFrames(12);
    ExpectNear(viewer.transform().position(), Vector3{0, 1, 1});
    EXPECT_EQ(viewer.transform().rotation(), Quaternion::Euler(0, 90, 0));
    // Thirty more frames give the orbit the chance to pull the viewer back to its circle, which it
    // must not do while the close-up holds.
    world.RunFrames(30);
    ExpectNear(viewer.transform().position(), Vector3{0, 1, 1});  // the orbit is inert in the close-up

    orbit.OnSwitchAngle();
    world.RunFrames(92);
    EXPECT_FALSE(orbit.closeUp);
    ExpectNear(viewer.transform().position(), before);
    EXPECT_EQ(viewer.transform().rotation(), beforeRotation);
}

TEST_F(DeviceWorld, FlyCameraShiftRunGrowsCapsAndHalvesBack) {
    engine::Object& flyer = world.CreateObject("Flyer");
    auto& fly = flyer.AddComponent<FlyCamera>();
    EXPECT_FALSE(engine::Cursor::visible());
    // Both keys go down at read 0 and stay down until the timeline changes them, so the run builds
    // up over every frame from the first.
    timeline->At(0, "key.w", 1.0f).At(0, "key.left shift", 1.0f);
    world.RunFrames(180);  // 2 s
    // totalRun starts at 1 and grows by the frame time while shift is held: 1 + 180/90 = 3.
    EXPECT_NEAR(fly.totalRun, 3.0f, 1e-3f);
    float z = flyer.transform().position().z;
    world.RunFrame();
    // The speed is measured as the distance of one frame over its duration. It is totalRun x 25,
    // and as totalRun has already grown a little past 3 in this frame, the tolerance is wide
    // enough for about 75.3.
    EXPECT_NEAR((flyer.transform().position().z - z) / world.frameDelta(), 3.0f * 25.0f, 0.5f);
    world.RunFrames(180);  // totalRun 5: 125 capped
    z = flyer.transform().position().z;
    // This is frame 362, counting from 1. As reads count from 0, the release has to be scheduled
    // at read 362 to fall into the next frame.
    world.RunFrame();
    EXPECT_NEAR((flyer.transform().position().z - z) / world.frameDelta(), 100.0f, 1e-2f);

    // Shift released: totalRun halves down to 1 and the speed is mainSpeed.
    timeline->At(Read(362), "key.left shift", 0.0f).At(Read(362), "key.w", 0.0f).At(Read(362), "key.d", 1.0f);
    world.RunFrame();
    // The first frame without shift halves the value instead of adding to it: (1 + 362/90) / 2 is
    // about 2.51.
    EXPECT_NEAR(fly.totalRun, (1.0f + 362.0f / 90.0f) * 0.5f, 1e-3f);  // 362 frames held
    // Halving goes 2.51, 1.26 and then 0.63, which is held at 1. Five frames are therefore more
    // than enough, and the result can be compared exactly.
    world.RunFrames(5);
    EXPECT_EQ(fly.totalRun, 1.0f);
    const Vector3 at = flyer.transform().position();
    world.RunFrame();
    // With only d held and no run, the flyer moves along +x at 10 units a second. It has not been
    // turned yet, so its own axes are still those of the world.
    ExpectNear((flyer.transform().position() - at) / world.frameDelta(), Vector3{10.0f, 0, 0}, 1e-2f);

    // Mouse look: pitch and yaw, the roll stays 0.
    timeline->At(Read(369), "mouse.x", 300.0f).At(Read(369), "mouse.y", -200.0f);
    // 369 frames have run so far, so this one is read 369. The mouse goes from 0 to (300, -200):
    // at 0.1 degrees a pixel that is a yaw of 30, and the downward movement raises the pitch to
    // 20.
    world.RunFrame();
    const Vector3 angles = flyer.transform().eulerAngles();
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 30.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
}

TEST(FlyCamera, BaseInputSumsTheHeldKeys) {
    engine::World world;
    engine::InputSystem input{world};
    auto timeline = std::make_shared<engine::InputTimeline>();
    input.AddSource(timeline);
    auto& fly = world.CreateObject("Flyer").AddComponent<FlyCamera>();
    timeline->At(0, "key.w", 1).At(0, "key.a", 1).At(0, "key.e", 1).At(0, "key.q", 1).At(0, "key.s", 0);
    // The keys are read from the input state, so a frame must pass before GetBaseInput can see
    // them.
    world.RunFrame();
    // w gives +z and a gives -x; e and q held together leave y at 0. The s entry has value 0,
    // which is not held, so it takes nothing from z. The sum is not normalised: its length is
    // about 1.41.
    ExpectNear(fly.GetBaseInput(), Vector3{-1, 0, 1});
}

TEST(CameraTracker, PausingTwiceKeepsTheCamerasForTheResume) {
    engine::World world;
    auto& a = world.CreateObject("A").AddComponent<engine::Camera>();
    auto& b = world.CreateObject("B").AddComponent<engine::Camera>();
    auto& off = world.CreateObject("Off").AddComponent<engine::Camera>();
    off.SetEnabled(false);
    engine::Object& gone = world.CreateObject("Gone");
    auto& tracker = world.CreateObject("Tracker").AddComponent<CameraTracker>();
    // The list mixes what a pause has to tell apart: two live cameras, one about to be destroyed
    // while still listed, and one already off. Only a and b may be recorded.
    tracker.allCamsInScene = {&a, &gone.AddComponent<engine::Camera>(), &b, &off};
    world.Destroy(gone);
    world.RunFrame();

    tracker.DisableUsedCamerasOnPause();
    EXPECT_EQ(tracker.camerasToToggle.size(), 2u);
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(b.enabled());
    // By now a and b are disabled, so a list rebuilt from the enabled cameras would be empty and
    // the resume would switch nothing on.
    tracker.DisableUsedCamerasOnPause();
    EXPECT_EQ(tracker.camerasToToggle.size(), 2u) << "the second pause keeps the first one's cameras";
    tracker.EnableUsedCamerasResume();
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(b.enabled());
    EXPECT_FALSE(off.enabled()) << "a camera that was off stays off";

    // A fresh pause after the resume starts a new list.
    b.SetEnabled(false);
    tracker.DisableUsedCamerasOnPause();
    // Only a was enabled at this pause. Had the earlier list survived the resume, b would be
    // counted here and wrongly enabled by the next one.
    EXPECT_EQ(tracker.camerasToToggle.size(), 1u);
    tracker.EnableUsedCamerasResume();
    EXPECT_FALSE(b.enabled());
}

TEST(OutOfBoundRecenter, LeavingTheBoxMirrorsTheCameraThroughTheAnchor) {
    engine::World world;
    engine::Object& player = world.CreateObject("PlayerPivot");
    player.transform().SetPosition(Vector3{10, 0, 0});
    // The camera pivot sits at the player pivot's origin with both the tracked camera and the head
    // under it. The anchor hangs from the player instead, so moving the camera pivot leaves the
    // anchor in place at (10, 1, 0).
    engine::Object& pivot = world.CreateObject("CameraPivot", &player.transform());
    engine::Object& tracked = world.CreateObject("CameraTrans", &pivot.transform());
    engine::Object& head = world.CreateObject("Head", &pivot.transform());
    engine::Object& anchor = world.CreateObject("Anchor", &player.transform());
    anchor.transform().SetLocalPosition(Vector3{0, 1, 0});
    // The head camera reaches the recentre only through this holder; no field of the recentre
    // itself is given it below.
    auto& holder = player.AddComponent<ZELT::PlayerReferenceHolder>();
    holder.playerPivot = &player.transform();
    holder.m_camera = &head.transform();

    auto& recenter = world.CreateObject("Recenter").AddComponent<OutOfBoundRecenter>();
    world.RunFrame();  // without markers: skipped
    engine::Transform* markers[6];
    // The faces are in the order min x, max x, min y, max y, min z, max z, and the assignments
    // below rely on it. Each marker matters only by its own axis, which gives a box of x 8 to 12,
    // y -1 to 3 and z -2 to 2.
    const Vector3 faces[6] = {{8, 0, 0}, {12, 0, 0}, {0, -1, 0}, {0, 3, 0}, {0, 0, -2}, {0, 0, 2}};
    for (int i = 0; i < 6; ++i) {
        markers[i] = &world.CreateObject("Marker").transform();
        markers[i]->SetPosition(faces[i]);
    }
    recenter.outOfBoundsMinX = markers[0];
    recenter.outOfBoundsMaxX = markers[1];
    recenter.outOfBoundsMinY = markers[2];
    recenter.outOfBoundsMaxY = markers[3];
    recenter.outOfBoundsMinZ = markers[4];
    recenter.outOfBoundsMaxZ = markers[5];
    recenter.anchorPoint = &anchor.transform();
    recenter.cameraPivot = &pivot.transform();
    recenter.cameraTrans = &tracked.transform();
    recenter.playerPivot = &player.transform();

    // The world position is (11, 1, 1), within all three ranges.
    tracked.transform().SetLocalPosition(Vector3{1, 1, 1});
    world.RunFrame();
    EXPECT_EQ(tracked.transform().parent(), &pivot.transform()) << "inside the box nothing moves";

    tracked.transform().SetLocalPosition(Vector3{1, 1, 3});  // world z 3 > 2
    world.RunFrame();
    // The parent shows that a recentre took place. The tracked camera has to leave the pivot
    // before the pivot goes home, or its local (1, 1, 3) would carry it back to (11, 1, 3),
    // outside the box.
    EXPECT_EQ(tracked.transform().parent(), &player.transform());
    EXPECT_EQ(head.transform().parent(), &pivot.transform());
    ExpectNear(pivot.transform().localPosition(), Vector3{});
    // c = (11, 1, 3) and a = (10, 1, 0) put the pivot at a + (a - c) = (9, 1, -3), carrying the
    // tracked camera to (10, 2, 0), where it stays under the player pivot; the pivot then returns
    // to the player pivot's origin with the head camera under it.
    ExpectNear(tracked.transform().position(), Vector3{10, 2, 0});
    ExpectNear(head.transform().position(), Vector3{10, 0, 0});
}

TEST(AimTowardObject, AimsOnceOnRequestOrEveryFrame) {
    engine::World world;
    engine::Object& goal = world.CreateObject("Goal");
    goal.transform().SetPosition(Vector3{0, 0, 5});
    auto& aim = world.CreateObject("Aim").AddComponent<AimTowardObject>();
    aim.aimNow = true;
    world.RunFrame();
    EXPECT_FALSE(aim.aimNow) << "no target: only the request is cleared";
    aim.towardObject = &goal.transform();
    // The request without a target was used up by the previous frame, so it must be made again; it
    // does not wait for a target to appear.
    aim.aimNow = true;
    world.RunFrame();
    ExpectNear(aim.transform().forward(), Vector3{0, 0, 1});
    goal.transform().SetPosition(Vector3{5, 0, 0});
    // The goal has moved but no request is pending, so the aim keeps its old direction.
    world.RunFrame();
    ExpectNear(aim.transform().forward(), Vector3{0, 0, 1});  // once
    // aimNow stays false from here, so the turn towards +x comes from this flag alone.
    aim.updateEveryFrame = true;
    world.RunFrame();
    ExpectNear(aim.transform().forward(), Vector3{1, 0, 0});
}

TEST(Spinners, TurnAtTheirRates) {
    engine::World world;
    engine::Object& parent = world.CreateObject("Parent");
    // The quarter turn of the parent separates world from local rotation: without it the two
    // checks on a and b would expect the same thing.
    parent.transform().SetEulerAngles(Vector3{0, 90, 0});
    auto& a = world.CreateObject("A", &parent.transform()).AddComponent<Autorotate>();
    auto& b = world.CreateObject("B", &parent.transform()).AddComponent<Autorotate2>();
    a.rotationSpeed = b.rotationSpeed = Vector3{0, 0, 45};
    auto& planet = world.CreateObject("Planet").AddComponent<PlanetRotator>();
    auto& simple = world.CreateObject("Simple").AddComponent<Halden::SimpleRotator>();
    simple.Axis = Vector3{0, 1, 0};
    simple.speed = 30.0f;
    // Ninety frames are one second, so each rate in degrees per second can be read directly as the
    // expected angle.
    world.RunFrames(90);

    ExpectNear(a.rotationPos, Vector3{0, 0, 45}, 1e-3f);
    EXPECT_EQ(a.transform().rotation(), Quaternion::Euler(0, 0, 45)) << "world rotation";
    EXPECT_EQ(b.transform().localRotation(), Quaternion::Euler(0, 0, 45)) << "local rotation";
    EXPECT_NEAR(planet.transform().eulerAngles().y, 0.25f, 1e-3f);
    EXPECT_NEAR(simple.transform().eulerAngles().y, 30.0f, 1e-2f);
    // Clearing the flag stops the turning but keeps the angle reached: a further second would
    // otherwise bring it to 60.
    simple.active = false;
    world.RunFrames(90);
    EXPECT_NEAR(simple.transform().eulerAngles().y, 30.0f, 1e-2f);
}

}  // namespace
