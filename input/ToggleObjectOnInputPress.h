// While enabled, each press of its button in its phase flips the active state of every listed
// object, in list order. An empty entry (never set, or an object since destroyed) is skipped with
// a warning; the other entries are still flipped.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "input/InputTypes.h"

namespace ZELT::Input {

class ToggleObjectOnInputPress : public engine::Component {
public:
    InputButtonType inputType = InputButtonType::Select;
    InputPressType pressType = InputPressType::Down;
    std::vector<engine::Handle<engine::Object>> objectsToToggle;

    void OnEnable() override;
    void OnDisable() override;
    void ToggleObjects();

    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace ZELT::Input
