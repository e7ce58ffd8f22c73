// The in-game menu of the boot's persistent application object: the canvas in the overlay with
// its main panel ("Resume", "Quit to main menu", "Exit"), the exit confirmation, the controls
// picture, the two controller models with the laser pointer on the right one, and the event
// system with the stick module.
#pragma once

#include <memory>

#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "shell/BoolVariable.h"
#include "shell/OverlayCameraRenderer.h"

namespace app {

void BuildInGameMenu(engine::World& world, engine::Object& application, VXA::UI::OverlayCameraRenderer& overlay,
                     std::shared_ptr<BoolVariable> menuFlag);

// The application controller and the pause handler of an experience scene (builds 3-10).
void BuildScenePause(engine::World& world, int buildIndex);

}  // namespace app
