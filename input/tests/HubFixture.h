// A world with a device layer fed by a timeline, and a hub placed in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/runtime/World.h"
#include "input/S_InputManager.h"

namespace inputtest {

struct HubFixture : ::testing::Test {
    engine::World world;
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    ZELT::Input::S_InputManager* hub = nullptr;
    // What the callbacks saw, one entry per call, grouped by frame with Frame().
    std::vector<std::string> calls;

    HubFixture() {
        input.AddSource(timeline);
        hub = &world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>();
    }

    // The clock of the n-th read after the first (the first read is at 0).
    double Read(int n) const { return n * static_cast<double>(world.frameDelta()); }

    // A callback that notes `label`.
    engine::Delegate<> Note(std::string label) {
        return engine::Delegate<>([this, label] { calls.push_back(label); });
    }

    // Runs one frame and returns what the callbacks saw in it.
    std::vector<std::string> Frame() {
        calls.clear();
        world.RunFrame();
        return calls;
    }
};

}  // namespace inputtest
