// Tracked poses reach their objects before any frame update; the touch list
// and cursor flag are plain state.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Records its object's local pose in its first frame update.
class PoseProbe : public Component {
public:
    // Both vectors grow by one entry in each Update, so the same index in both is the same frame
    // and entry 0 is the first.
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    void Update() override {
        positions.push_back(transform().localPosition());
        rotations.push_back(transform().localRotation());
    }
};

TEST(TrackedPoseDriver, AppliesTheNodePoseBeforeFrameUpdates) {
    struct Case {
        TrackedPoseDriver::TrackedPose pose;
        TrackedPoseDriver::TrackingType type;
        const char* prefix;
    };
    const Case cases[] = {
        {TrackedPoseDriver::TrackedPose::Head, TrackedPoseDriver::TrackingType::RotationAndPosition, "head"},
        {TrackedPoseDriver::TrackedPose::LeftPose, TrackedPoseDriver::TrackingType::RotationAndPosition, "left"},
        {TrackedPoseDriver::TrackedPose::RightPose, TrackedPoseDriver::TrackingType::RotationOnly, "right"},
    };
    // Each case builds its own world, so no pose or event carries over from the one before.
    for (const Case& c : cases) {
        World world;
        InputSystem input(world);
        auto timeline = std::make_shared<InputTimeline>();
        input.AddSource(timeline);
        const std::string p = c.prefix;
        timeline->At(0.0, p + ".position.x", 1.5f).At(0.0, p + ".position.y", 2.0f).At(0.0, p + ".rotation.y", 30.0f);
        timeline->At(0.0, p + ".tracking", 2.0f);
        Object& rig = world.CreateObject("Rig");
        // The rig is moved off the origin so that local and world positions differ.
        rig.transform().SetPosition({10, 0, 0});
        Object& o = world.CreateObject("Tracked", &rig.transform());
        // A start position unlike the node's pose shows whether the driver wrote it: RotationOnly
        // must leave (0, 9, 0) in place.
        o.transform().SetLocalPosition({0, 9, 0});
        o.AddComponent<TrackedPoseDriver>(c.pose, c.type);
        PoseProbe& probe = o.AddComponent<PoseProbe>();
        world.RunFrame();
        ASSERT_EQ(probe.positions.size(), 1u);
        const Quaternion expected = Quaternion::Euler(0, 30, 0);
        // The dot product of two unit quaternions is 1 when they are the same rotation, which
        // allows for rounding where comparing components exactly would not.
        EXPECT_NEAR(Quaternion::Dot(probe.rotations[0], expected), 1.0f, 1e-5f) << p;
        if (c.type == TrackedPoseDriver::TrackingType::RotationOnly) {
            EXPECT_EQ(probe.positions[0], Vector3(0, 9, 0)) << "rotation only leaves the position";
        } else {
            EXPECT_NEAR(probe.positions[0].x, 1.5f, 1e-6f) << p;
            EXPECT_NEAR(probe.positions[0].y, 2.0f, 1e-6f) << p;
            // The rig's 10 plus the local 1.5 gives 11.5. A pose written as a world position would
            // give 1.5.
            EXPECT_NEAR(o.transform().position().x, 11.5f, 1e-5f) << "the pose is local to the rig";
        }
        // Disabled: the pose stays where it was.
        o.GetComponent<TrackedPoseDriver>()->SetEnabled(false);
        // Due at the second read, so the node itself does turn to 90 degrees, and the disabled
        // driver must not pass that on to the object.
        timeline->At(world.frameDelta() * 1.0, p + ".rotation.y", 90.0f);
        world.RunFrame();
        EXPECT_NEAR(Quaternion::Dot(o.transform().localRotation(), expected), 1.0f, 1e-5f) << p;
    }
}

TEST(InputSystem, TouchListAndCursorFlag) {
    World world;
    InputSystem input(world);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.touchSupported());
    EXPECT_TRUE(input.mousePresent());
    Touch t;
    t.fingerId = 4;
    t.position = {10, 20};
    input.SetTouches({t});
    // Touches are set directly and not by a source; the list must survive a read unchanged.
    world.RunFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 4);
    // An index past the end throws, so callers have to check touchCount first.
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
    EXPECT_TRUE(Cursor::visible());
    Cursor::SetVisible(false);
    EXPECT_FALSE(Cursor::visible());
    // The flag is static and outlives this world, so it is put back for the tests that run after
    // this one in the same process.
    Cursor::SetVisible(true);
}

}  // namespace
}  // namespace engine
