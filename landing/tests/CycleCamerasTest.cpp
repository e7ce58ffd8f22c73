// The landing cameras on the small scene of CamerasFixture.h.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsTypes.h"
#include "landing/tests/CamerasFixture.h"
#include "shell/EventListener.h"
#include "shell/ScriptableEvent.h"

namespace {

using engine::Vector3;

// Drives the landing camera switcher through its slots on a scene built by the fixture and checks
// what a switch leaves behind in cameras, meshes, panels, sound and log. Build comes first and
// creates the component, its first argument choosing the 2D replay mode; StartUp follows in the
// tests that need it, and then SwitchTo or an event raised on the hub asks for a slot. Two indices
// matter throughout: ActiveCameraIndex holds the slot asked for, mActiveCameraIndex the slot
// applied, and they differ while a request is pending or blocked. Slot routines that follow the
// orbiter need frames after the switch, at 90 frames per second.
TEST_F(CamerasFixture, MissingAudioIsAnArgumentError) {
    engine::LogCapture log;
    Build(false, /*withAudio=*/false);
    bool reported = false;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Error &&
            e.text.find("AudioSource not set in CycleCamerasBehaviour") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    EXPECT_EQ(cams->mActiveCameraIndex, -1);  // nothing applied after the error
}

// No SwitchTo is called here: the "SWITCH" line and the applied index 0 come from Build alone, so
// the log has to be opened before it.
TEST_F(CamerasFixture, CreationAppliesTheCurrentSlot) {
    engine::LogCapture log;
    Build(false);
    EXPECT_TRUE(log.Contains("SWITCH"));
    EXPECT_EQ(cams->mActiveCameraIndex, 0);
    EXPECT_TRUE(pov->enabled());
    EXPECT_FALSE(firstCamera[1]->enabled());
    EXPECT_TRUE(instruments->activeSelf());
}

// One row of the cycling table: presses on the hub, from an applied start slot.
//   F forward (Button5 down), B backward (Button4 down), R release of the backward button.
struct CycleCase {
    // Shown when a row fails; the generated test name carries nothing but the row's index.
    const char* what;
    bool inReplay;
    bool replayActive;
    std::vector<int> culled;
    // Slot applied before the first press. Its own switch is not part of the switches count.
    int start;
    std::string presses;
    // Holds one entry per F or B and none for R, so "RBRB" pairs with two values. It must not be
    // empty, since the test reads its last element.
    std::vector<int> after;  // ActiveCameraIndex after each press
    int switches;            // "SWITCH" lines over all presses
};

// GoogleTest finds this overload by argument lookup and prints the row's description with it;
// without it a failing row would be dumped as raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.what; }

// Joins the scene fixture with GoogleTest's parameter access, so each row runs as a test of its
// own on a newly built scene.
class CyclingTable : public CamerasFixture, public testing::WithParamInterface<CycleCase> {};

TEST_P(CyclingTable, Presses) {
    const CycleCase& c = GetParam();
    Build(false);
    // Replay time and ReplayActive are set separately because the table has a row where they
    // differ: in replay time with ReplayActive false, the backward button leaves slot 5 in place.
    KORV::KorvTime::SetInReplay(c.inReplay);
    cams->ReplayActive = c.replayActive;
    cams->cullCamsByIndex = c.culled;
    cams->RegisterRightShoulderButton();
    SwitchTo(c.start);
    // A fatal check: if the start slot was not applied, the results of the presses would mean
    // nothing.
    ASSERT_EQ(cams->mActiveCameraIndex, c.start);
    // Opened after the start switch, so that the count below covers the presses alone.
    engine::LogCapture log;
    std::vector<int> seen;
    for (char p : c.presses) {
        if (p == 'F') Hub().OnButton5Down.Raise();
        if (p == 'B') Hub().OnButton4Down.Raise();
        // A release asks for no slot, so it skips the recording step; it matters through its
        // effect on the next B.
        if (p == 'R') {
            Hub().OnButton4Up.Raise();
            continue;
        }
        seen.push_back(cams->ActiveCameraIndex);
    }
    EXPECT_EQ(seen, c.after) << c.what;
    EXPECT_EQ(log.Count("SWITCH"), c.switches) << c.what;
    // The loop recorded requested slots; this confirms that the last one was applied as well.
    EXPECT_EQ(cams->mActiveCameraIndex, c.after.back()) << c.what;
}

// The rows cover eleven slots, 0 to 10. Backward rows begin with R so that the first B follows a
// release: "RBRB" from 5 gives 4 and then 3, while "RBB" stops at 4. Culled slots are stepped over
// until the index wraps, and the slot reached by wrapping is taken untested: from 8 with 9, 10 and
// 0 culled, forward still lands on 0. Rows are named by index because GoogleTest does not accept
// blanks in test names.
INSTANTIATE_TEST_SUITE_P(
    Cycling, CyclingTable,
    testing::Values(
        CycleCase{"in flight the forward button toggles 0 and 1", false, false, {}, 0, "FFF", {1, 0, 1}, 3},
        CycleCase{"a culled slot 1 in flight stays at 0 without a switch", false, false, {1}, 0, "FF", {0, 0}, 0},
        CycleCase{"in the replay forward runs through every slot", true, true, {}, 8, "FFF", {9, 10, 0}, 3},
        CycleCase{"backward from 0 wraps to the last slot even when it is culled", true, true, {10}, 0, "RB", {10}, 1},
        CycleCase{"backward skips a culled slot", true, true, {4}, 5, "RB", {3}, 1},
        CycleCase{"two culled slots in a row are both skipped", true, true, {3, 4}, 2, "F", {5}, 1},
        CycleCase{"forward past culled last slots wraps without re-testing", true, true, {9, 10, 0}, 8, "F", {0}, 1},
        CycleCase{"the backward button does nothing outside the replay", true, false, {}, 5, "RB", {5}, 0},
        CycleCase{"a second backward press without a release does nothing", true, true, {}, 5, "RBB", {4, 4}, 1},
        CycleCase{"each release allows one backward step", true, true, {}, 5, "RBRB", {4, 3}, 2}),
    [](const testing::TestParamInfo<CycleCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(CamerasFixture, CrashModeBlocksEveryPress) {
    Build(false);
    // With replay time and ReplayActive both on, the bumpers would step through the slots, as the
    // cycling table shows; the silence checked below is therefore due to crash mode.
    KORV::KorvTime::SetInReplay(true);
    cams->ReplayActive = true;
    SwitchTo(1);
    pov->SetEnabled(true);
    // The first argument enters or leaves crash mode, the second asks for the external views.
    cams->ToggleCrashStateCam(true, true);
    EXPECT_TRUE(crashCam->enabled());
    EXPECT_TRUE(firstCamera[1]->enabled());   // "Follower Camera" is exempt
    EXPECT_FALSE(firstCamera[0]->enabled());  // external views: the others go dark
    EXPECT_FALSE(firstCamera[5]->enabled());
    engine::LogCapture log;
    // The handlers are called directly instead of through the hub, so the block is shown to sit in
    // the handlers and not in the event registration.
    cams->OnBumperPressedLeft();
    cams->OnReplayBumperPressed();
    cams->OnBumperPressedRight();
    EXPECT_EQ(log.Count("SWITCH"), 0);
    SwitchTo(4);  // an explicit switch logs, and applies nothing
    EXPECT_EQ(log.Count("SWITCH"), 1);
    EXPECT_EQ(cams->mActiveCameraIndex, 1);

    // Leaving crash mode brings the darkened cameras back and lets switches apply again. The slot
    // 4 refused above has to be asked for once more.
    cams->ToggleCrashStateCam(false, false);
    EXPECT_TRUE(firstCamera[5]->enabled());
    EXPECT_FALSE(crashCam->enabled());
    SwitchTo(4);
    EXPECT_EQ(cams->mActiveCameraIndex, 4);
}

// Slot 1 is an outside view and slot 0 the cockpit. The test goes out, in, and then out and in
// again with the crashed flag set, because the same slot 0 must hide the hull in one case and
// leave it visible in the other.
TEST_F(CamerasFixture, CockpitViewHidesTheExteriorUnlessCrashed) {
    Build(false);
    VXA::Events::ScriptableEvent inside("InteriorActive");
    VXA::Events::ScriptableEvent outside("ExteriorActive");
    // Both events are set before the first switch, since each switch reports the one it raises in
    // the log.
    cams->OnInteriorActive = &inside;
    cams->OnExteriorActive = &outside;

    engine::LogCapture log;
    SwitchTo(1);
    EXPECT_FALSE(cams->isShuttleInterior);
    EXPECT_TRUE(hull->enabled());
    EXPECT_TRUE(bayDoorFrame->activeSelf());
    EXPECT_FALSE(instruments->activeSelf());
    EXPECT_TRUE(log.Contains("*** Camera Tag != Inside **"));
    EXPECT_TRUE(log.Contains(" Event ExteriorActive (VXA.Events.ScriptableEvent) Invoked from Cameras"));

    SwitchTo(0);
    EXPECT_TRUE(cams->isShuttleInterior);
    EXPECT_FALSE(hull->enabled());
    EXPECT_FALSE(skin->enabled());
    EXPECT_FALSE(bayDoorFrame->activeSelf());
    EXPECT_TRUE(instruments->activeSelf());
    EXPECT_TRUE(log.Contains("Bay Door Found: BayDoorLeft"));
    EXPECT_TRUE(log.Contains("Disble Skinned Meshed inside, False"));
    EXPECT_TRUE(log.Contains(" Event InteriorActive (VXA.Events.ScriptableEvent) Invoked from Cameras"));

    cams->crashed = true;
    // Slot 1 comes in between so that slot 0 is entered afresh with the crashed flag set, not
    // asked for twice in a row.
    SwitchTo(1);
    SwitchTo(0);
    EXPECT_TRUE(hull->enabled());
    EXPECT_TRUE(skin->enabled());
    EXPECT_TRUE(bayDoorFrame->activeSelf());
    EXPECT_TRUE(log.Contains("Disble  Meshes inside, True"));
}

TEST_F(CamerasFixture, EditorBindingsForMeshesAndInteriorState) {
    Build(false);
    auto inside = std::make_shared<VXA::Events::ScriptableEvent>("InteriorActive");
    auto outside = std::make_shared<VXA::Events::ScriptableEvent>("ExteriorActive");
    engine::Object& listeners = world.CreateObject("Listeners");
    // The object stays inactive while its listeners receive their event and response, and is
    // activated once both are complete.
    listeners.SetActive(false);
    auto& onInside = listeners.AddComponent<VXA::Events::EventListener>();
    auto& onOutside = listeners.AddComponent<VXA::Events::EventListener>();
    onInside._event = inside;
    onOutside._event = outside;
    int insideCount = 0;
    int outsideCount = 0;
    onInside.response.Add([&] { ++insideCount; });
    onOutside.response.Add([&] { ++outsideCount; });
    listeners.SetActive(true);
    cams->OnInteriorActive = inside.get();
    cams->OnExteriorActive = outside.get();

    SwitchTo(1);
    // The switch to slot 1 has already raised the exterior event, so the counter starts again from
    // zero here.
    outsideCount = 0;
    cams->ActiveCameraIndex = 0;  // requested, not applied
    // Works from the requested index: slot 1 is still the applied one, yet the hull goes dark
    // because slot 0 was asked for.
    cams->ToggleMeshes();
    EXPECT_FALSE(hull->enabled());
    EXPECT_EQ(insideCount, 0);  // no event from the binding
    cams->GetShuttleInteriorState();
    EXPECT_EQ(insideCount, 1);
    cams->ReplayActive = true;
    cams->GetShuttleInteriorState();
    EXPECT_EQ(insideCount, 1);  // not during a replay
    // ReplayActive is still true at this point, so the count of 1 below shows that a replay holds
    // back the interior event but not the exterior one.
    cams->isShuttleInterior = false;
    cams->GetShuttleInteriorState();
    EXPECT_EQ(outsideCount, 1);
    cams->ActiveCameraIndex = 3;
    // Switched on by hand, because the earlier call hid the hull and an unchanged state could not
    // be told from a second hiding.
    hull->SetEnabled(true);
    cams->ToggleMeshes();  // an outside set: nothing
    EXPECT_TRUE(hull->enabled());
    cams->SetInitialReplayCamera();
    EXPECT_EQ(cams->ActiveCameraIndex, 5);
}

TEST_F(CamerasFixture, OutsideSetsPlayTheComponentsOwnSoundIn2D) {
    Build(true);
    // The source joins the host after Build has created the camera component, so it cannot have
    // been picked up at creation.
    auto& sound = host->AddComponent<engine::AudioSource>();
    sound.SetClip(engine::AudioClip::WithLength("Wind", 30.0));
    sound.SetLoop(true);
    SwitchTo(3);
    EXPECT_TRUE(sound.isPlaying());
    SwitchTo(0);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(CamerasFixture, PanelsFollowTheChaseCameraRig) {
    Build(false);
    // An arbitrary offset, so that the zero local position expected after the switch has to come
    // from the re-parenting.
    panel->transform().SetLocalPosition({3.0f, 4.0f, 5.0f});
    SwitchTo(1);
    EXPECT_EQ(panel->transform().parent(), firstCamera[1]->transform().parent());
    EXPECT_EQ(panel->transform().localPosition(), Vector3{});
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.1f);  // the near clip, below 0.5

    // In crash mode the panels are re-parented but keep their local position.
    cams->ToggleCrashStateCam(true, true);
    // Detached and moved away first; otherwise the parent left by the switch to slot 1 would
    // satisfy the check without SwitchUIScreens doing anything.
    panel->transform().SetParent(nullptr);
    panel->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    cams->SwitchUIScreens();
    EXPECT_EQ(panel->transform().parent(), firstCamera[1]->transform().parent());
    EXPECT_EQ(panel->transform().position(), (Vector3{1.0f, 2.0f, 3.0f}));
    cams->ToggleCrashStateCam(false, true);
    panel->transform().SetParent(nullptr);
    cams->SwitchUIScreens();  // outside crash mode: nothing
    EXPECT_EQ(panel->transform().parent(), nullptr);
}

// Follows one value through the zooming slots: the pov camera goes 50, 25, 1.5 in slots 4, 9 and
// 10 and returns to 60 in slot 0. That works because povFOV takes 60 on entry to slot 4 and is not
// overwritten by the zoomed values on the way.
TEST_F(CamerasFixture, FieldOfViewComesBackFromLandingThroughPingPong) {
    Build(false);
    StartUp();
    EXPECT_FLOAT_EQ(cams->povFOV, 96.0f);
    SwitchTo(4);
    EXPECT_FLOAT_EQ(pov->fieldOfView(), 50.0f);
    EXPECT_FLOAT_EQ(cams->povFOV, 60.0f);
    SwitchTo(9);
    EXPECT_FLOAT_EQ(cams->povFOV, 60.0f);  // saved from before the landing slot, not 50
    EXPECT_FLOAT_EQ(pov->fieldOfView(), 25.0f);
    SwitchTo(10);
    EXPECT_FLOAT_EQ(pov->fieldOfView(), 1.5f);
    SwitchTo(0);
    EXPECT_FLOAT_EQ(pov->fieldOfView(), 60.0f);
    // The restore repeats at every later switch, since the handles are kept.
    pov->SetFieldOfView(70.0f);
    SwitchTo(1);
    EXPECT_FLOAT_EQ(pov->fieldOfView(), 60.0f);
}

TEST_F(CamerasFixture, SlotRoutinesPlaceTheirCameras) {
    Build(false);
    StartUp();
    engine::LogCapture log;

    // Touchdown point: pivot 0 of set 2 at the touchdown position.
    cams->TouchDownPosition = {10.0f, 0.0f, -20.0f};
    SwitchTo(2);
    EXPECT_EQ(SlotCamera(2).position(), (Vector3{10.0f, 0.0f, -20.0f}));

    // Orbit: at the orbiter, floored at the first landing pivot, turning 15 degrees a second.
    orbiter->transform().SetPosition({0.0f, 2.0f, 0.0f});
    SwitchTo(5);
    EXPECT_TRUE(log.Contains("Starting Orbit Replay Camera"));
    // 90 frames make one second, hence 15 degrees. A frame turns about 0.17 degrees, so the
    // tolerance of 0.5 allows for roughly three frames.
    world.RunFrames(90);
    EXPECT_EQ(SlotCamera(5).position(), (Vector3{0.0f, 5.0f, 0.0f}));
    EXPECT_NEAR(SlotCamera(5).eulerAngles().y, 15.0f, 0.5f);

    // Nearest landing pivot; of two equally near pivots the earlier stays.
    orbiter->transform().SetPosition({0.0f, 5.0f, 650.0f});
    SwitchTo(4);
    world.RunFrame();
    EXPECT_EQ(SlotCamera(4).position(), (Vector3{0.0f, 5.0f, 300.0f}));
    orbiter->transform().SetPosition({0.0f, 5.0f, 700.0f});
    // No new switch is made: the running routine chooses the nearest pivot again on its own.
    world.RunFrame();
    EXPECT_EQ(SlotCamera(4).position(), (Vector3{0.0f, 5.0f, 1000.0f}));

    // Wheel, nose and wingtip copy their poses; wingtip has no floor.
    orbiter->transform().SetPosition({1.0f, -3.0f, 2.0f});
    orbiter->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    SwitchTo(6);
    world.RunFrame();
    EXPECT_EQ(SlotCamera(6).position(), (Vector3{1.0f, 5.0f, 2.0f}));
    EXPECT_EQ(SlotCamera(6).rotation(), orbiter->transform().rotation());
    SwitchTo(7);
    world.RunFrame();
    EXPECT_EQ(SlotCamera(7).position(), (Vector3{11.0f, 5.0f, 2.0f}));
    SwitchTo(8);
    world.RunFrame();
    EXPECT_EQ(SlotCamera(8).position(), (Vector3{1.0f, -3.0f, 2.0f}));

    // Only the routine of the applied slot runs.
    EXPECT_TRUE(cams->SlotRoutine(8).IsRunning());
    EXPECT_FALSE(cams->SlotRoutine(7).IsRunning());
    EXPECT_FALSE(cams->SlotRoutine(5).IsRunning());
}

TEST_F(CamerasFixture, PingPongAnglesAreRadians) {
    Build(false);
    StartUp();
    // The camera circles the orbiter's position, so a height of 100 shows up as the constant part
    // of the expected y.
    orbiter->transform().SetPosition({0.0f, 100.0f, 0.0f});
    SwitchTo(9);
    EXPECT_EQ(SlotCamera(9).position(), (Vector3{0.0f, 100.0f, 100.0f}));  // first step at start
    const int frames = 900;                                                // 10 s at 1/90
    world.RunFrames(frames);
    // The frame's step places the camera with the angles after `frames` increments.
    const float t = static_cast<float>(frames) / 90.0f;
    // After 10 s the angles are 2 and 1.75 radians, which puts the camera near (90.9, 119.7,
    // -17.8). Taken as degrees, x would be just 3.5. One frame moves each coordinate by less than
    // 0.2 here, so the tolerance covers a step more or less.
    const Vector3 expected{100.0f * std::sin(0.2f * t), 100.0f + 20.0f * std::sin(0.175f * t),
                           100.0f * std::cos(0.175f * t)};
    EXPECT_NEAR(SlotCamera(9).position().x, expected.x, 0.2f);
    EXPECT_NEAR(SlotCamera(9).position().y, expected.y, 0.2f);
    EXPECT_NEAR(SlotCamera(9).position().z, expected.z, 0.2f);
    // Looking at the orbiter.
    const Vector3 towards = (orbiter->transform().position() - SlotCamera(9).position()).normalized();
    // The dot product of two unit vectors is 1 when they point the same way.
    EXPECT_NEAR(Vector3::Dot(SlotCamera(9).forward(), towards), 1.0f, 1e-4f);
}

TEST_F(CamerasFixture, FlyByMovesEveryElevenSecondsOfScaledTime) {
    Build(false);
    StartUp();
    orbiter->transform().SetPosition({0.0f, 300.0f, 0.0f});
    SwitchTo(3);
    // The position contains a random part, so the test compares it with itself over time and
    // checks bounds instead of exact values.
    const Vector3 first = SlotCamera(3).position();
    EXPECT_GT(first.z, -1.0f);  // ahead of the orbiter, within the random range
    EXPECT_LE(first.y, 300.0f - 35.0f + 100.0f);
    // Eleven seconds are 990 frames. 980 frames stay just short of that, and the 12 after the
    // pause bring the total to 992, just past it.
    world.RunFrames(980);  // 10.9 s
    EXPECT_EQ(SlotCamera(3).position(), first);
    // The 200 frames at scale zero would cross the eleven seconds at once if unscaled time were
    // counted. The scale is set back afterwards because it is global, not part of the world.
    engine::Time::SetTimeScale(0.0f);
    world.RunFrames(200);  // a paused game stands still
    EXPECT_EQ(SlotCamera(3).position(), first);
    engine::Time::SetTimeScale(1.0f);
    world.RunFrames(12);
    EXPECT_FALSE(SlotCamera(3).position() == first);
}

TEST_F(CamerasFixture, NoPivotsAndNoTowerLeaveTheCamerasInPlace) {
    Build(false);
    // An empty "LandingCameras" object and no tower pivot.
    const std::vector<engine::Transform*> children = landingPivots->transform().children();
    for (engine::Transform* child : children) world.DestroyImmediate(child->object());
    world.DestroyImmediate(*world.Find("Tower"));
    StartUp();
    // Distinctive positions, so that a camera sent to the origin for lack of a pivot would be
    // noticed.
    SlotCamera(4).SetPosition({7.0f, 8.0f, 9.0f});
    SlotCamera(10).SetPosition({-7.0f, 8.0f, 9.0f});
    orbiter->transform().SetPosition({0.0f, -40.0f, 0.0f});

    SwitchTo(4);
    world.RunFrames(3);
    EXPECT_EQ(SlotCamera(4).position(), (Vector3{7.0f, 8.0f, 9.0f}));
    SwitchTo(5);
    world.RunFrame();
    EXPECT_EQ(SlotCamera(5).position(), (Vector3{0.0f, -40.0f, 0.0f}));  // no floor without pivots

    engine::LogCapture log;
    SwitchTo(10);
    world.RunFrames(3);
    EXPECT_EQ(SlotCamera(10).position(), (Vector3{-7.0f, 8.0f, 9.0f}));
    int warnings = 0;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Warning && e.text.find("ATCPivot") != std::string::npos) ++warnings;
    // The switch and three frames yield a single warning, so the missing pivot is not reported
    // again in each frame.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("Starting ATC Replay Camera (position: (-7.00, 8.00, 9.00))"));
}

TEST_F(CamerasFixture, TowerCameraGoesToItsPivot) {
    Build(false);
    StartUp();
    // No frame is run after this, so the camera must reach the pivot as part of the switch itself.
    SwitchTo(10);
    EXPECT_EQ(SlotCamera(10).position(), (Vector3{800.0f, 40.0f, 200.0f}));
}

TEST_F(CamerasFixture, MenuControlsFollowTheFlyingMode) {
    std::vector<std::shared_ptr<engine::ui::Sprite>> handed;
    // A static hook shared by all instances of the behaviour; the lambda records each sprite in
    // order of arrival.
    CycleCamerasBehaviour::SetMenuControls = [&](std::shared_ptr<engine::ui::Sprite> s) { handed.push_back(s); };
    engine::Object& holder = world.CreateObject("Holder");
    holder.AddComponent<VXA::Ground::PersistentLandingSettings>();
    VXA::Ground::PersistentLandingSettings::usingGyro = true;
    Build(false);
    // Assigned after Build and before StartUp, which shows that the sprite is handed over during
    // start-up and not at creation.
    cams->flightControlsGyro = engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1), "Gyro");
    StartUp();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], cams->flightControlsGyro);
    world.Destroy(*host);
    // The frame lets the requested destruction take place; the behaviour then hands over null,
    // which takes the gyro sprite out of the menu.
    world.RunFrame();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1], nullptr);
}

// ---------------------------------------------------------------- 2D replay

TEST_F(CamerasFixture, SetupStripsTheLaterSetsToPivots) {
    engine::LogCapture log;
    Build(true);
    world.RunFrame();
    EXPECT_TRUE(log.Contains("SETUP"));
    EXPECT_EQ(cams->_backgroundRenderer.get(), pov);
    EXPECT_EQ(cams->_foregroundRenderer.get(), foreground);
    for (size_t i = 0; i < cams->Cams.size(); ++i) {
        const auto& set = cams->Cams[i];
        EXPECT_TRUE(set.vidReplays2D);
        ASSERT_EQ(set.camPivots.size(), set.CameraArray.size());
        if (i == 0) {
            EXPECT_EQ(set.camPivots[0].get(), pov->transform().parent());
        } else {
            // Passing true includes inactive children, so a camera that was merely hidden would
            // still be counted.
            EXPECT_EQ(setRoots[i]->GetComponentsInChildren<engine::Camera>(true).size(), 0u) << i;
            EXPECT_TRUE(set.camPivots[0]);  // the transform stays as the pivot
        }
    }
}

TEST_F(CamerasFixture, ReplayStartsInTheOrbitSlotAFrameLater) {
    Build(true);
    StartUp();
    setRoots[0]->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    setRoots[0]->transform().SetLocalPosition({4.0f, 4.0f, 4.0f});  // the player moved since
    engine::LogCapture log;
    // Prepares the render targets and crash camera at once but just asks for slot 5; the switch
    // follows in the next frame. The checks before RunFrame cover the first half, those after it
    // the second.
    cams->StartReplayCamera();
    EXPECT_EQ(foreground->targetTexture(), cams->foregroundRT);
    EXPECT_EQ(pov->targetTexture(), cams->backgroundRT);
    EXPECT_EQ(foreground->stereoTargetEye(), engine::StereoTargetEyeMask::None);
    // Both cameras now draw into textures, so neither may render to a headset eye as well.
    EXPECT_EQ(pov->stereoTargetEye(), engine::StereoTargetEyeMask::None);
    EXPECT_EQ(foreground->backgroundColor(), (engine::Color{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(foreground->clearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_TRUE(crashCam->enabled());
    EXPECT_EQ(crashCam->cullingMask(), engine::LayerBit(engine::LayerMask::NameToLayer("UI")));
    EXPECT_EQ(crashCam->backgroundColor(), (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(setRoots[0]->transform().localPosition(), Vector3{});  // re-centred
    EXPECT_EQ(cams->ActiveCameraIndex, 5);
    EXPECT_FALSE(log.Contains("SWITCH"));
    world.RunFrame();
    EXPECT_TRUE(log.Contains("SWITCH"));
    EXPECT_TRUE(log.Contains("Starting Orbit Replay Camera"));
    EXPECT_EQ(cams->mActiveCameraIndex, 5);
    EXPECT_EQ(label->text(), "Slot5");
    // Panels hang under the crash camera's rig at half size.
    EXPECT_EQ(panel->transform().parent(), crashCam->transform().parent());
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 0.5f);
}

TEST_F(CamerasFixture, SinglePivotSetShowsTheOrbiterThroughTheBackgroundAlone) {
    Build(true);
    StartUp();
    cams->StartReplayCamera();
    // Fills the texture with green, so a clear that did not happen would show up in the pixel
    // check below.
    cams->foregroundRT->StoreClear(engine::Color{0.0f, 1.0f, 0.0f, 1.0f});  // last frame's picture
    engine::LogCapture log;
    world.RunFrame();
    EXPECT_FALSE(foreground->enabled());
    // With the foreground camera off, the background camera has to draw the orbiter too, hence the
    // mask that includes it.
    EXPECT_EQ(pov->cullingMask(), cams->externalWithOrbiterMask);
    EXPECT_EQ(pov->transform().parent(), cams->Cams[5].camPivots[0].get());
    EXPECT_TRUE(log.Contains("setting background cam to parent pivot Cam5_0"));
    EXPECT_TRUE(log.Contains("This stinky camera: Outside"));
    // The idle foreground texture is cleared to the screen's empty colour, colour and depth.
    ASSERT_FALSE(cams->foregroundRT->pixels().empty());
    EXPECT_EQ(cams->foregroundRT->pixels()[0], engine::Color32::From(engine::Color{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(cams->foregroundRT->depthClearCount(), 1);
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);  // the previous target is back
}

TEST_F(CamerasFixture, TwoPivotSetSplitsOrbiterAndForeground) {
    // One pivot for every slot except 6, which gets two and so takes the split path.
    std::vector<int> counts(CycleCamerasBehaviour::kSlotCount, 1);
    counts[6] = 2;
    Build(true, true, counts);
    StartUp();
    engine::LogCapture log;
    // Set directly instead of through StartReplayCamera, so no slot 5 request is pending and slot
    // 6 is the one applied.
    cams->ReplayActive = true;
    SwitchTo(6);
    EXPECT_TRUE(log.Contains("RESETTING FOREGROUND PARENT"));
    EXPECT_TRUE(foreground->enabled());
    // Pivot 1 carries the foreground camera and pivot 0 the background camera. The background mask
    // leaves the orbiter out, so that it is not drawn by both.
    EXPECT_EQ(foreground->transform().parent(), cams->Cams[6].camPivots[1].get());
    EXPECT_EQ(pov->cullingMask(), cams->externalNoOrbiterMask);
    EXPECT_EQ(pov->transform().parent(), cams->Cams[6].camPivots[0].get());
}

// In 2D mode the crash camera takes the place of both drawing cameras, and leaving crash mode
// swaps them back together.
TEST_F(CamerasFixture, CrashCameraIn2DMode) {
    Build(true);
    StartUp();
    cams->ToggleCrashStateCam(true, false);
    EXPECT_TRUE(crashCam->enabled());
    EXPECT_FALSE(foreground->enabled());
    EXPECT_FALSE(pov->enabled());
    cams->ToggleCrashStateCam(false, true);
    EXPECT_FALSE(crashCam->enabled());
    EXPECT_TRUE(foreground->enabled());
    EXPECT_TRUE(pov->enabled());
}

}  // namespace
