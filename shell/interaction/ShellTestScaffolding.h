// Development-scene helpers: a button that leaves for the main menu, a gaze menu of the build
// list's scenes, keys that load the first scenes, a free mover driven by the controllers, and two
// markers that carry nothing.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

// While enabled, a press of Button3 loads the main menu (build index 2) through the scene loader.
class TEMP_ExitToMainMenu : public engine::Component {
public:
    static constexpr int kMainMenuIndex = 2;

    void ExitToMainMenu();
    void OnEnable() override;
    void OnDisable() override;
};

// Before the first frame, makes one gaze button under selectorParent for every scene of the build
// list from index 2 on: an object "Selector_" plus the scene's file name on layer 5 with that
// name in text of size 50 (also logged), a 1200 x 200 rectangle, a box collider of
// 1200 x 200 x 0.01 and a gaze trigger whose select loads the scene through the scene loader.
// The text is drawn in the interface font, the one font the engine has.
class Temp_SceneSelector : public engine::Component {
public:
    static constexpr int kFirstIndex = 2;
    static constexpr int kLayer = 5;
    static constexpr int kFontSize = 50;

    engine::Handle<engine::Transform> selectorParent;

    // The part of a scene path after its last "/".
    static std::string FileNameOf(const std::string& path);

    void Start() override;
};

// Keys E, R and T load build indices 0, 1 and 2, each as one asynchronous single load.
class TestLoad : public engine::Component {
public:
    void Update() override;
};

// Moves by the left stick and the triggers and turns by the right stick and the grips (45 degrees
// per second at full deflection), logging "SELECT" while select is held; while enabled, logs
// "Triangle pressed every frame" each frame Button3 is held.
class Test_ExteriorMovement : public engine::Component {
public:
    static constexpr float kTurnDegreesPerSecond = 45.0f;

    void TrianglePressed();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

namespace TEMP_NAMESPACE {

// Markers with no data or behaviour.
class SubsurfaceScatteringObject : public engine::Component {};
class SaveTest : public engine::Component {};

}  // namespace TEMP_NAMESPACE
