// A one-of-n option group of gaze buttons. When created it makes every option stay-selected and
// listens to each option's select-down with OnOptionSelected(its index); the chosen option
// selects itself through its own subscription, and every other option is deselected. An index
// outside the options is logged and changes nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "input/TriggerEventOnGaze.h"

namespace ZELT::UI {

class GazeToggle : public engine::Component {
public:
    using OnOptionSelectedDel = std::function<void(int)>;

    std::vector<engine::Handle<ZELT::Input::Gaze::TriggerEventOnGaze>> toggleOptions;
    int currentSelection = 0;
    OnOptionSelectedDel OnOptionSelectedInt;

    // currentSelection = index, every other option deselected, then the callback.
    void OnOptionSelected(int index);
    // The option at index selected, every other deselected; currentSelection and the callback
    // are left alone.
    void SetOptionInitial(int index);

    void Awake() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    bool InRange(int index, const char* what) const;
};

}  // namespace ZELT::UI
