// The chain, the wall clock, the followers, movers, rotators, billboards, the name lookup and
// the velocity monitor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/TextMesh.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/TransformTools.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::World;
using namespace ZELT::TransformTools;

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points. The text tells apart the many calls made from loops and helpers.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// MultiplyVector leaves out the translation, and normalizing removes any scale, so only the
// direction the matrix faces remains.
Vector3 Forward(const engine::Matrix4x4& m) { return m.MultiplyVector(Vector3::forward()).normalized(); }

// Each link looks at the next one (the last at the end), level across (no roll).
void ExpectEachLinkPointsAtTheNext(const std::vector<engine::Matrix4x4>& links, Vector3 end) {
    for (size_t i = 0; i < links.size(); ++i) {
        // The last link has no successor and is measured against the chain's end instead.
        const Vector3 towards = i + 1 < links.size() ? links[i + 1].GetPosition() : end;
        ExpectNear(Forward(links[i]), (towards - links[i].GetPosition()).normalized(),
                   "link " + std::to_string(i) + " points at the next");
        // A link may pitch up or down, but its right axis has to stay horizontal; any y in it
        // would mean the link is rolled about its own length.
        EXPECT_NEAR(links[i].MultiplyVector(Vector3::right()).normalized().y, 0.0f, 1e-5f) << "no roll";
    }
}

// Two ends 2.5 apart on x with links of 0.25: ten links. A camera and a link mesh so that the
// draw can be seen.
struct ChainWorld {
    // Declared before the render system, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    World world;
    engine::RenderSystem render{world};
    engine::Object* start = nullptr;
    engine::Object* end = nullptr;
    ChainBehaviour* chain = nullptr;

    explicit ChainWorld(bool gravity) {
        // Held until the constructor returns, so the chain becomes active only after its ends,
        // link size, mesh and material are set.
        auto batch = world.DeferActivation();
        world.CreateObject("Camera").AddComponent<engine::Camera>();
        start = &world.CreateObject("Start");
        end = &world.CreateObject("End");
        end->transform().SetPosition({2.5f, 0.0f, 0.0f});
        chain = &world.CreateObject("Chain").AddComponent<ChainBehaviour>();
        chain->startPoint = &start->transform();
        chain->endPoint = &end->transform();
        chain->chainLinkSize = 0.25f;
        chain->useGravity = gravity;
        auto mesh = std::make_shared<engine::Mesh>("link");
        mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles(std::vector<int32_t>{0, 2, 1});
        chain->chainLink = mesh;
        chain->chainMat = std::make_shared<engine::Material>("Unlit/Color");
    }
    const std::vector<engine::InstancedDrawRecord>& draws() const { return render.recording()->instancedDraws(); }
};

// The span of 2.5 over links of 0.25 gives 10 links, and link 5 sits at 5 * 0.25 = 1.25, the
// middle. With gravity it hangs 0.25 lower, which is the distance 2.5 times a factor of 0.1.
TEST(ChainBehaviour, LinksSagByDistanceTimesGravityFactorInTheMiddle) {
    struct Case {
        bool gravity;
        float link5Y;
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, -0.25f}}) {
        ChainWorld w(c.gravity);
        w.world.RunFrame();
        const auto& links = w.chain->chainLinkTransforms;
        ASSERT_EQ(links.size(), 10u) << "gravity " << c.gravity;
        ExpectNear(links[0].GetPosition(), Vector3::zero(), "link 0 hangs at the start");
        ExpectNear(links[5].GetPosition(), Vector3{1.25f, c.link5Y, 0.0f}, "link 5");
        // Links are placed at the start of their stretch: the last is at 9 * 0.25 = 2.25, one link
        // short of the end point at 2.5.
        EXPECT_NEAR(links[9].GetPosition().x, 2.25f, 1e-4f);
        if (c.gravity) {
            ExpectEachLinkPointsAtTheNext(links, Vector3{2.5f, 0, 0});
            // The signs differ at the two ends because the sagging chain falls away from the start
            // and climbs back to the end.
            EXPECT_LT(Forward(links[0]).y, -0.1f) << "the first link points down to the next";
            EXPECT_GT(Forward(links[9]).y, 0.1f) << "the last link points up to the end";
        } else {
            ExpectNear(Forward(links[4]), Vector3::right(), "a straight chain points along itself");
        }
        ASSERT_EQ(w.draws().size(), 1u) << "all links in one instanced draw";
        EXPECT_EQ(w.draws()[0].matrices.size(), 10u);
        EXPECT_EQ(w.draws()[0].submesh, 0);
    }
}

// Emptying the list by hand serves as a probe: if it is filled again the chain has recomputed, if
// it stays empty the chain has skipped the work.
TEST(ChainBehaviour, RecomputesOnlyWhenAnEndMovesOrTheFactorChanges) {
    ChainWorld w(true);
    w.world.RunFrame();
    ASSERT_EQ(w.chain->chainLinkTransforms.size(), 10u);

    // Cleared by hand: a still chain keeps what it has.
    w.chain->chainLinkTransforms.clear();
    w.world.RunFrame();
    EXPECT_TRUE(w.chain->chainLinkTransforms.empty()) << "no recompute while nothing moves";

    // Moving both ends together keeps the span but moves the start.
    w.start->transform().SetPosition({0.0f, 1.0f, 0.0f});
    w.end->transform().SetPosition({2.5f, 1.0f, 0.0f});
    w.world.RunFrame();
    ASSERT_EQ(w.chain->chainLinkTransforms.size(), 10u);
    EXPECT_NEAR(w.chain->chainLinkTransforms[5].GetPosition().y, 0.75f, 1e-4f);

    // A new factor re-sags the still chain at once; the same value again does nothing.
    w.chain->SetGravityFactor(0.2f);
    EXPECT_NEAR(w.chain->chainLinkTransforms[5].GetPosition().y, 0.5f, 1e-4f);
    w.chain->chainLinkTransforms.clear();
    w.chain->SetGravityFactor(0.2f);
    EXPECT_TRUE(w.chain->chainLinkTransforms.empty());

    // The ends are still and the factor is unchanged here, so only this flag can refill the list.
    w.chain->constantUpdate = true;
    w.world.RunFrame();
    EXPECT_EQ(w.chain->chainLinkTransforms.size(), 10u) << "constantUpdate recomputes every frame";
}

// A chain without links must not issue an empty draw call either, hence the second check on the
// recorded draws.
TEST(ChainBehaviour, NoLinksNoDraw) {
    struct Case {
        const char* what;
        float endX;
        float linkSize;
    };
    // In the first case 0.2 / 0.25 = 0.8, which is less than one whole link. A size of zero cannot
    // be divided by, and a negative one would give a count of -10; both have to end in an empty
    // list.
    for (const Case c : {Case{"ends closer than a link", 0.2f, 0.25f}, Case{"link size zero", 2.5f, 0.0f},
                         Case{"negative link size", 2.5f, -0.25f}}) {
        ChainWorld w(true);
        w.end->transform().SetPosition({c.endX, 0.0f, 0.0f});
        w.chain->chainLinkSize = c.linkSize;
        w.world.RunFrame();
        EXPECT_TRUE(w.chain->chainLinkTransforms.empty()) << c.what;
        EXPECT_TRUE(w.draws().empty()) << c.what;
    }
}

// SetEndPos moves the existing end object under the new parent, at local origin, and the next
// frame lays the links out again over the new distance.
TEST(ChainBehaviour, SetEndPosHangsTheEndFromANewParent) {
    struct Case {
        bool gravity;
        Vector3 hookAt;
    };
    // All three hooks are 5 from the start; for the second, 2.4² + 3² + 3.2² = 25. The last one is
    // straight above the start, where the look direction is parallel to world up and the level
    // right axis is hardest to keep.
    for (const Case c : {Case{false, {0, 0, 5}}, Case{true, {-2.4f, 3, 3.2f}}, Case{true, {0, 5, 0}}}) {
        ChainWorld w(c.gravity);
        w.world.RunFrame();
        engine::Object& hook = w.world.CreateObject("Hook");
        hook.transform().SetPosition(c.hookAt);
        w.chain->SetEndPos(&hook.transform());
        EXPECT_EQ(w.end->transform().parent(), &hook.transform());
        ExpectNear(w.end->transform().position(), c.hookAt, "at the parent's origin");
        w.world.RunFrame();
        // 5 / 0.25 is 20 links, but rounding in the measured distance may cost one, so 19 is
        // accepted.
        ASSERT_GE(w.chain->chainLinkTransforms.size(), 19u) << "about 5 apart";
        if (c.gravity) {
            ExpectEachLinkPointsAtTheNext(w.chain->chainLinkTransforms, c.hookAt);
        } else {
            ExpectNear(Forward(w.chain->chainLinkTransforms[3]), Vector3::forward(), "links turn to the new end");
        }
    }
}

// The big hand turns -6 degrees a minute and the small hand -30 degrees an hour: 15:30 gives -180
// and -450. The minutes do not move the small hand, as 16:31 shows with exactly 16 * -30 = -480.
TEST(ClockBehaviour, ShowsTheLocalTimeOnceAMinuteWhileEnabled) {
    ClockBehaviour::LocalTime now{15, 30};
    // The source is shared by the whole class and captures a local variable by reference. It has
    // to be taken back at the end of the test, or a later call would read a variable that no
    // longer exists.
    ClockBehaviour::SetLocalTimeSource([&] { return now; });
    World world;
    world.SetFrameDelta(0.5f);
    engine::Object& big = world.CreateObject("Big");
    engine::Object& small = world.CreateObject("Small");
    auto& clock = world.CreateObject("Clock").AddComponent<ClockBehaviour>();
    // Adding the component enables it straight away, so it is switched off until both hands are
    // assigned; enabling it then sets them without waiting for a frame.
    clock.SetEnabled(false);
    clock.bigHand = &big.transform();
    clock.smallHand = &small.transform();
    clock.SetEnabled(true);
    EXPECT_EQ(big.transform().localRotation(), Quaternion::Euler(0, -180, 0));
    EXPECT_EQ(small.transform().localRotation(), Quaternion::Euler(0, -450, 0));
    // -450 and -90 are a full turn apart, so a 24-hour value needs no reduction to 12 hours before
    // it is turned into an angle.
    EXPECT_EQ(small.transform().localRotation(), Quaternion::Euler(0, -90, 0));

    now = {16, 31};
    world.RunFrames(110);  // 55 s
    EXPECT_EQ(big.transform().localRotation(), Quaternion::Euler(0, -180, 0)) << "not every frame";
    // 110 + 12 frames of 0.5 s make 61 s, just past the one-minute wait.
    world.RunFrames(12);  // past 60 s
    EXPECT_EQ(big.transform().localRotation(), Quaternion::Euler(0, -186, 0));
    EXPECT_EQ(small.transform().localRotation(), Quaternion::Euler(0, -480, 0));

    clock.SetEnabled(false);
    now = {0, 0};
    // 240 frames are 120 s, enough for two updates if the clock were still running; midnight would
    // have put the big hand at 0.
    world.RunFrames(240);
    EXPECT_EQ(big.transform().localRotation(), Quaternion::Euler(0, -186, 0)) << "stopped while disabled";
    ClockBehaviour::SetLocalTimeSource(nullptr);
}

// The position is taken over whole in a frame, while the yaw is blended as a plain number between
// two wrapped angles. Pitch and roll of the target never reach the follower.
TEST(KeepRelativeYRotation, FollowsPositionAndBlendsYawTheWrappedWay) {
    World world;
    world.SetFrameDelta(0.5f);
    engine::Object& target = world.CreateObject("Target");
    target.transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(20, 170, 10));
    auto& follower = world.CreateObject("Follower").AddComponent<KeepRelativeYRotation>();
    follower.Initialize(&target.transform());
    EXPECT_EQ(follower.transform().rotation(), Quaternion::Euler(0, 170, 0)) << "takes the yaw only";

    // 170 to 190 (-170 once wrapped): half way is 0, not 180.
    target.transform().SetRotation(Quaternion::Euler(0, 190, 0));
    world.RunFrame();
    ExpectNear(follower.transform().position(), Vector3{1, 2, 3}, "on the target");
    EXPECT_EQ(follower.transform().rotation(), Quaternion::Euler(0, 0, 0));

    auto& lost = world.CreateObject("Lost").AddComponent<KeepRelativeYRotation>();
    // A null target is accepted and switches the component off, so it has nothing to follow in
    // later frames.
    lost.Initialize(nullptr);
    EXPECT_FALSE(lost.enabled());
}

// The mover uses the position (-1, -1, -1) as the mark for "no start taken yet". An object that
// really begins there looks unstarted for one frame longer, which changes the path but not the
// arrival.
TEST(SimpleMover, TakesItsStartAnewWhileItSitsOnTheMark) {
    World world;
    world.SetFrameDelta(0.25f);
    engine::Object& target = world.CreateObject("Target");
    target.transform().SetPosition({1, -1, -1});
    auto& mover = world.CreateObject("Mover").AddComponent<SimpleMover>();
    mover.transform().SetPosition({-1, -1, -1});
    mover.SetTargetTransform(&target.transform());
    mover.SetMoveTime(1.0f);
    mover.StartMove();
    // The first start taken is the mark itself, so the second frame takes its start anew
    // (from -0.5); from then on the start stays.
    const float expected[] = {-0.5f, 0.25f, 0.625f, 1.0f};
    for (float x : expected) {
        world.RunFrame();
        EXPECT_NEAR(mover.transform().position().x, x, 1e-5f);
    }
    EXPECT_FALSE(mover.moving) << "stops on arrival";

    // From elsewhere the start is kept.
    mover.transform().SetPosition({3, -1, -1});
    mover.StartMove();
    // Two frames are half the move time, so the mover is half way from 3 to 1.
    world.RunFrames(2);
    EXPECT_NEAR(mover.transform().position().x, 2.0f, 1e-5f);
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(mover.startPos, (Vector3{3, -1, -1}));
    // A move time of 0 jumps to the target, even while paused (0 / 0).
    mover.SetMoveTime(0.0f);
    mover.StartMove();
    // The time scale is global, so it is put back right after the frame.
    engine::Time::SetTimeScale(0.0f);
    world.RunFrame();
    engine::Time::SetTimeScale(1.0f);
    ExpectNear(mover.transform().position(), Vector3{1, -1, -1}, "zero move time");
    EXPECT_FALSE(mover.moving);

    // Without a target it drifts until stopped.
    mover.SetTargetTransform(nullptr);
    mover.SetTargetDirection({0, 4, 0});
    mover.StartMove();
    // 8 frames of 0.25 s are 2 s; at 4 units a second the mover rises 8, from -1 to 7. With no
    // target there is no arrival, so it keeps moving.
    world.RunFrames(8);
    EXPECT_TRUE(mover.moving);
    EXPECT_NEAR(mover.transform().position().y, 7.0f, 1e-4f);
}

// All followers share one world and one frame, each with a setup where a mix-up of local and world
// values would give another result.
TEST(Followers, EachCopiesItsPartOfTheTarget) {
    World world;
    world.SetFrameDelta(0.1f);
    engine::Object& target = world.CreateObject("Target");
    engine::Object& parent = world.CreateObject("Parent");
    // The followers under this parent inherit a quarter turn, so writing a world rotation as a
    // local one, or the reverse, would be off by 90 degrees.
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    engine::Object& child = world.CreateObject("Child", &target.transform());
    // The child's world rotation also contains the target's 45 degree yaw; only its local part, 30
    // degrees of pitch, may be copied.
    child.transform().SetLocalRotation(Quaternion::Euler(30, 0, 0));
    target.transform().SetPositionAndRotation({0, 0, 10}, Quaternion::Euler(0, 45, 0));

    auto make = [&](const char* name) -> engine::Object& { return world.CreateObject(name, &parent.transform()); };
    auto& pos = make("Pos").AddComponent<MatchPosition>();
    pos.target = &target.transform();
    pos.offset = {0, 1, 0};
    auto& rot = make("Rot").AddComponent<MatchRotation>();
    rot.target = &target.transform();
    auto& local = make("Local").AddComponent<MatchLocalRotation>();
    local.target = &child.transform();
    auto& whole = make("Whole").AddComponent<MatchTransform>();
    whole.SetTarget(&target.transform());
    auto& look = world.CreateObject("Look").AddComponent<LookAtBehaviour>();
    look.target = &target.transform();
    auto& walker = world.CreateObject("Walker").AddComponent<MoveTowardsWaypoint>();
    walker.target = &target.transform();
    auto& pose = world.CreateObject("Pose").AddComponent<KeepRelativePose>();
    engine::Object& ma = world.CreateObject("MA");
    engine::Object& mb = world.CreateObject("MB");
    engine::Object& sa = world.CreateObject("SA");
    engine::Object& sb = world.CreateObject("SB");
    // The offset from the first master to the second is (1, 2, 0). Added to the first slave at (5,
    // 5, 5) it puts the second slave at (6, 7, 5).
    mb.transform().SetPosition({1, 2, 0});
    sa.transform().SetPosition({5, 5, 5});
    pose.masterA = &ma.transform();
    pose.masterB = &mb.transform();
    pose.slaveA = &sa.transform();
    pose.slaveB = &sb.transform();
    // Left without a target on purpose and placed away from the origin, so that a follower which
    // fell back to zero would be noticed.
    auto& idle = world.CreateObject("Idle").AddComponent<MatchPosition>();
    idle.transform().SetPosition({7, 7, 7});

    world.RunFrame();
    ExpectNear(pos.transform().position(), Vector3{0, 1, 10}, "MatchPosition");
    EXPECT_EQ(rot.transform().rotation(), target.transform().rotation()) << "MatchRotation, world";
    EXPECT_EQ(local.transform().localRotation(), Quaternion::Euler(30, 0, 0)) << "MatchLocalRotation, local";
    ExpectNear(whole.transform().position(), Vector3{0, 0, 10}, "MatchTransform");
    EXPECT_EQ(whole.transform().rotation(), target.transform().rotation());
    ExpectNear(look.transform().forward(), Vector3::forward(), "LookAtBehaviour");
    ExpectNear(walker.transform().position(), Vector3{0, 0, 1}, "speed 10 for 0.1 s");
    ExpectNear(sb.transform().position(), Vector3{6, 7, 5}, "KeepRelativePose");
    ExpectNear(idle.transform().position(), Vector3{7, 7, 7}, "no target, no change");
    // At 1 unit a frame, 21 frames would carry it to 21; it has to stop at 10 without
    // overshooting.
    world.RunFrames(20);
    ExpectNear(walker.transform().position(), Vector3{0, 0, 10}, "stops on the waypoint");
}

// Each enum value selects one local axis of the listed transforms, and a value outside the enum,
// such as 7, falls back to forward.
TEST(RotatorController, SpinsAboutTheChosenLocalAxis) {
    struct Case {
        RotationAxis axis;
        Vector3 vector;
    };
    for (const Case c :
         {Case{RotationAxis::Forward, Vector3::forward()}, Case{RotationAxis::Up, Vector3::up()},
          Case{RotationAxis::Right, Vector3::right()}, Case{static_cast<RotationAxis>(7), Vector3::forward()}}) {
        World world;
        world.SetFrameDelta(0.1f);
        engine::Object& wheel = world.CreateObject("Wheel");
        // Turned at first so that the wheel's own forward and right axes differ from the world's;
        // spinning about the world axis would then fail the check.
        wheel.transform().SetRotation(Quaternion::Euler(0, 90, 0));
        auto& rotator = world.CreateObject("Rotator").AddComponent<RotatorController>();
        rotator.rotatorTransforms = {&wheel.transform()};
        rotator.rotationAxis = c.axis;
        rotator.rotateSpeed = 100.0f;
        rotator.randomizeAtStart = true;
        EXPECT_EQ(rotator.axisVector(), c.vector);
        world.RunFrame();
        // Random start plus 10 degrees, all about the one local axis: that axis stays put.
        const Quaternion spun = Quaternion::Inverse(Quaternion::Euler(0, 90, 0)) * wheel.transform().rotation();
        ExpectNear(spun * c.vector, c.vector, "turns only about its axis");
        const Quaternion before = wheel.transform().rotation();
        world.RunFrame();
        // Measured over the second frame only, because the first also contains the random start:
        // 100 degrees a second for 0.1 s is 10.
        EXPECT_NEAR(Quaternion::Angle(before, wheel.transform().rotation()), 10.0f, 1e-2f);
    }
}

// The wait ends somewhere after 0.04 s and no later than the fourth frame, at 0.08 s. Only the 60
// degree yaw is copied; the pitch of 40 is dropped.
TEST(SetRotationAfterStart, CopiesTheYawAfterAShortWait) {
    World world;
    world.SetFrameDelta(0.02f);
    engine::Object& source = world.CreateObject("Source");
    source.transform().SetRotation(Quaternion::Euler(40, 60, 0));
    auto& copier = world.CreateObject("Copier").AddComponent<SetRotationAfterStart>();
    copier.rotationToCopy = &source.transform();
    world.RunFrames(2);
    EXPECT_EQ(copier.transform().rotation(), Quaternion::identity()) << "0.04 s: still waiting";
    world.RunFrames(2);
    EXPECT_EQ(copier.transform().rotation(), Quaternion::Euler(0, 60, 0));
}

// Both objects are turned by 90 degrees and given the same translation, so they differ only in
// their space. At 2 units a second for 0.5 s each moves 1 unit: the own z axis points along world
// x, the world z axis stays z.
TEST(SimpleTranslator, MovesInItsChosenSpace) {
    World world;
    world.SetFrameDelta(0.5f);
    auto& self = world.CreateObject("Self").AddComponent<SimpleTranslator>();
    self.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    self.translation = {0, 0, 2};
    auto& worldly = world.CreateObject("World").AddComponent<SimpleTranslator>();
    worldly.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    worldly.translation = {0, 0, 2};
    worldly.relative = engine::Space::World;
    world.RunFrame();
    ExpectNear(self.transform().position(), Vector3{1, 0, 0}, "own axes");
    ExpectNear(worldly.transform().position(), Vector3{0, 0, 1}, "world axes");
}

TEST(Billboards, FaceTheCameraTheWayTheirTextReads) {
    World world;
    engine::Object& head = world.CreateObject("Head");
    head.transform().SetPosition({2, 0, -4});
    {
        // Activation waits for the end of this block. The camera is assigned after the component
        // is added, so without the batch the registry would be filled before the camera is known.
        auto batch = world.DeferActivation();
        world.CreateObject("Rig").AddComponent<ZELT::PlayerReferenceHolder>().m_camera = &head.transform();
    }
    ASSERT_EQ(ZELT::PlayerReferenceHolder::Camera(), &head.transform());

    engine::Object& sign = world.CreateObject("Sign");
    sign.transform().SetPosition({3, 0, 0});
    auto& text = sign.AddComponent<engine::ui::TextMesh>();
    auto& textBoard = sign.AddComponent<TextMeshBillboard>();

    engine::Object& bar = world.CreateObject("Bar");
    // This turn points the bar's forward axis straight up, so the plate, 2 along that axis, is at
    // (0, 2, 0) in the world.
    bar.transform().SetRotation(Quaternion::Euler(-90, 0, 0));
    engine::Object& plate = world.CreateObject("Plate", &bar.transform());
    plate.transform().SetLocalPosition({0, 0, 2});
    plate.AddComponent<BillboardBehaviour>();
    auto& orphan = world.CreateObject("Orphan").AddComponent<BillboardBehaviour>();

    world.RunFrame();
    // From the camera at (2, 0, -4) to the sign at (3, 0, 0) is (1, 0, 4). The text faces along
    // the view direction, not back at the camera, so that it does not read mirrored.
    ExpectNear(sign.transform().forward(), (Vector3{1, 0, 4}).normalized(), "straight away from the camera");
    // The camera at (2, 0, -4) projects onto the bar's right axis (world x) at (2, 0, 0).
    const Vector3 onLine{2, 0, 0};
    ExpectNear(plate.transform().forward(), (onLine - plate.transform().position()).normalized(),
               "towards the projection");
    // Up lies towards the bar's forward axis, in the plane of that axis and the look.
    const Vector3 hint = bar.transform().forward();
    // The plate looks from (0, 2, 0) to (2, 0, 0), which leaves its up at about (0.71, 0.71, 0);
    // the dot product with the bar's axis is then 0.71, on the right side.
    EXPECT_GT(Vector3::Dot(plate.transform().up(), hint), 0.5f);
    // The cross product is normal to the plane of the look and the bar's axis, so a zero dot
    // product means that up lies in this plane.
    EXPECT_NEAR(Vector3::Dot(Vector3::Cross(plate.transform().forward(), hint), plate.transform().up()), 0.0f, 1e-4f);
    EXPECT_EQ(orphan.transform().rotation(), Quaternion::identity()) << "no parent, no turn";

    textBoard.SetColorWhite();
    EXPECT_EQ(text.color(), engine::Color::white());
    textBoard.SetColorGrey();
    EXPECT_EQ(text.color(), (engine::Color{0.67f, 1.0f, 0.9f, 0.375f}));
}

// The list may hold a name twice, and the earlier entry wins. A found name logs nothing; a missing
// one returns null and logs one error with the name as it was asked for.
TEST(TransformReferenceHolder, FirstExactNameOrAnError) {
    World world;
    engine::Object& a = world.CreateObject("A");
    engine::Object& b = world.CreateObject("B");
    auto& holder = world.CreateObject("Holder").AddComponent<TransformReferenceHolder>();
    holder.namedTransforms = {{"Door", &a.transform()}, {"Door", &b.transform()}, {"Hatch", &b.transform()}};
    engine::LogCapture log;
    EXPECT_EQ(holder.GetTransformByName("Door"), &a.transform());
    EXPECT_EQ(holder.GetTransformByName("Hatch"), &b.transform());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(holder.GetTransformByName("door"), nullptr) << "case-sensitive";
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text, "No Transform found with name door");
}

// Velocity is the position minus that of the frame before, which starts as the origin; the second
// value is the change in that velocity, here 1 - 3 = -2. Neither is divided by the frame time.
TEST(VelocityMonitor, DisplacementPerFrameFromTheOrigin) {
    World world;
    auto& monitor = world.CreateObject("Probe").AddComponent<VelocityMonitor>();
    monitor.transform().SetPosition({3, 0, 0});
    world.RunFrame();
    EXPECT_EQ(monitor.Velocity(), (Vector3{3, 0, 0})) << "the first frame reports the whole position";
    EXPECT_EQ(monitor.Accelleration(), (Vector3{3, 0, 0}));
    monitor.transform().Translate({1, 0, 0});
    world.RunFrame();
    EXPECT_EQ(monitor.Velocity(), (Vector3{1, 0, 0})) << "per frame, not per second";
    EXPECT_EQ(monitor.Accelleration(), (Vector3{-2, 0, 0}));
}

}  // namespace
