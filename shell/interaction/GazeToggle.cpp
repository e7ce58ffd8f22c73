/*
 * Keeps a list of gaze options mutually exclusive. Awake ties each option's select-down to its
 * list position; a press then runs OnOptionSelected, which deselects the others and reports the
 * index, while SetOptionInitial sets the options without a report. Both check the index with
 * InRange first.
 */
#include "shell/interaction/GazeToggle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"

namespace ZELT::UI {

void GazeToggle::Awake() {
    for (size_t i = 0; i < toggleOptions.size(); ++i) {
        ZELT::Input::Gaze::TriggerEventOnGaze* option = toggleOptions[i].get();
        // An empty slot is skipped but keeps its index: with A, empty, C a press on C reports 2.
        if (option == nullptr) continue;
        option->SetStaySelected(true);
        const int index = static_cast<int>(i);
        option->OnGazeSelectDown.Add(engine::Delegate<>([this, index] { OnOptionSelected(index); }));
    }
}

bool GazeToggle::InRange(int index, const char* what) const {
    if (index >= 0 && static_cast<size_t>(index) < toggleOptions.size()) return true;
    engine::Log::Warning(std::string("GazeToggle ") + what + ": option " + std::to_string(index) + " of " + name() +
                         " is outside its " + std::to_string(toggleOptions.size()) + " options");
    return false;
}

void GazeToggle::OnOptionSelected(int index) {
    if (!InRange(index, "OnOptionSelected")) return;
    currentSelection = index;
    for (size_t i = 0; i < toggleOptions.size(); ++i) {
        if (static_cast<int>(i) == index) continue;
        if (auto* option = toggleOptions[i].get()) option->Deselect();
    }
    // The callback comes last, so it sees currentSelection updated and the other options already
    // deselected.
    if (OnOptionSelectedInt) OnOptionSelectedInt(currentSelection);
}

void GazeToggle::SetOptionInitial(int index) {
    if (!InRange(index, "SetOptionInitial")) return;
    for (size_t i = 0; i < toggleOptions.size(); ++i) {
        auto* option = toggleOptions[i].get();
        if (option == nullptr) continue;
        if (static_cast<int>(i) == index) {
            option->Select();
        } else {
            option->Deselect();
        }
    }
}

void GazeToggle::RemapReferences(const engine::RemapTable& table) {
    for (auto& option : toggleOptions) table.Remap(option);
}

}  // namespace ZELT::UI
