// Axis reader over the headset's input SDK (kept beside the hub's processors; nothing in the
// running system uses it): the four stick axes read the primary thumbstick of the matching
// controller, the two trigger axes its primary index trigger, the D-pad axes 0; no dead zones.
// A value outside InputAxisType throws std::out_of_range naming "axisType".
#pragma once

#include "engine/input/HeadsetSdk.h"
#include "engine/runtime/Component.h"
#include "input/InputTypes.h"

class QuestPlatformInput : public engine::Component {
public:
    engine::HeadsetSdk::Controller ctrlleft = engine::HeadsetSdk::Controller::Left;
    engine::HeadsetSdk::Controller ctrlright = engine::HeadsetSdk::Controller::Right;

    float GetAxis(InputAxisType axisType) const;
};
