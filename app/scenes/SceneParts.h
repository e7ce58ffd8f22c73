// Pieces the scene builders share: the player rig, the audio pool, the ambience, gaze buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/scenes/BuildList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace VXA::UI {
class MenuOptionButton;
}  // namespace VXA::UI

namespace app {

// The layer of everything the gaze ray reaches.
inline constexpr int kGazeLayer = 5;
// Canvas units to metres of the scenes' texts: a 14-unit line is 4.2 cm tall.
inline constexpr float kTextMetresPerUnit = 0.003f;
// Gaze targets stand this far from the head.
inline constexpr float kGazeTargetDistance = 2.0f;

// A player rig at the origin: the pivot, the head camera that follows the head pose and carries
// the gaze ray and its crosshair, the full-screen fader, and the player references.
engine::Object& BuildRig(engine::World& world, const std::string& scene);
// The scene's audio pool with its source template.
void BuildAudioPool(engine::World& world, const std::string& scene);
// Switches the ambience channel to a clip named after the scene when the scene starts.
void BuildAmbience(engine::World& world, const std::string& scene);
// A gaze button: a panel with a collider on the gaze layer in the given direction, lit while gazed
// at; a Select while it is gazed at runs `onSelect`. Gazing at it adds the checkpoint "gaze <label>".
// A flat coloured panel of the given size facing the rig, drawn on its object.
engine::MeshRenderer& AddPanel(engine::Object& object, engine::Vector3 size, engine::Color color);
engine::Object& BuildGazeButton(engine::World& world, const std::string& label, GazeDirection direction,
                                std::function<void()> onSelect);

// The rotation that looks along a gaze direction.
engine::Quaternion Facing(GazeDirection direction);

// A stay-selected option of a menu panel in `direction`, with its colour overlay (and, when
// `withLabel`, a text of its label); gazing at it adds the checkpoint "gaze <label>".
VXA::UI::MenuOptionButton& BuildOptionButton(engine::World& world, engine::Object& panel, const std::string& label,
                                             GazeDirection direction, bool withLabel);

}  // namespace app
