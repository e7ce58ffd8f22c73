// Lets a collider on one object drive the gaze receiver on another: OnGaze forwards to the first
// receiver on Target, looked up at the first gaze that finds one and kept.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "input/IGazedThisFrame.h"

namespace ZELT::Input::Gaze {

class GazeEventInterceptor : public engine::Component, public IGazedThisFrame {
public:
    engine::Handle<engine::Object> Target;

    // The receiver found on Target (nullptr before the first gaze, or once it is gone).
    IGazedThisFrame* Reciever() const;

    void OnGaze() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Handle<engine::Component> reciever_;
};

}  // namespace ZELT::Input::Gaze
