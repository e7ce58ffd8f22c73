#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

using namespace engine;

// A world made while another runs (an offscreen picture's scene, say) has its own
// clock and gives the outer one back when it goes.
TEST(NestedWorld, GivesTheOuterClockBack) {
    World outer;
    ASSERT_TRUE(Time::SetFixedDeltaTime(1.0f / 180.0f));
    outer.RunFrames(90);
    const double fixedTime = Time::fixedTime();
    const float time = Time::time();
    ASSERT_GT(fixedTime, 0.9);
    {
        World inner;
        EXPECT_EQ(Time::fixedTime(), 0.0);
        EXPECT_EQ(World::CurrentOrNull(), &inner);
        inner.RunFrames(3);
    }
    EXPECT_EQ(World::CurrentOrNull(), &outer);
    EXPECT_EQ(Time::fixedTime(), fixedTime);
    EXPECT_EQ(Time::time(), time);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 180.0f);
    outer.RunFrames(1);
    EXPECT_GT(Time::fixedTime(), fixedTime);
}
