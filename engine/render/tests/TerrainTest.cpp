// The terrain's state: its data block is shared by copies and refuses bad sizes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/World.h"

namespace {

TEST(Terrain, DataSizeAndThicknessAreKeptAndBadValuesRefused) {
    engine::World world;
    engine::Object& o = world.CreateObject("Ground");
    auto& terrain = o.AddComponent<engine::Terrain>();
    // Asserted, since the lines below dereference it.
    ASSERT_NE(terrain.terrainData, nullptr);
    terrain.terrainData->SetSize({200.0f, 30.0f, 100.0f});
    terrain.terrainData->SetThickness(10.0f);

    // Started after the valid writes, so the two entries counted come from the two refused calls.
    // One negative component refuses the whole size, leaving 200 x 30 x 100.
    engine::LogCapture log;
    terrain.terrainData->SetSize({-1.0f, 1.0f, 1.0f});
    terrain.terrainData->SetThickness(-2.0f);
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(terrain.terrainData->size(), (engine::Vector3{200.0f, 30.0f, 100.0f}));
    EXPECT_EQ(terrain.terrainData->thickness(), 10.0f);

    engine::Object& copy = world.Instantiate(o);
    // Compares pointers, not contents: a later SetSize through either terrain shows in both.
    EXPECT_EQ(copy.GetComponent<engine::Terrain>()->terrainData, terrain.terrainData);
}

}  // namespace
