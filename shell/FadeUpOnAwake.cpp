/*
 * Calls the static UIController directly, so the component needs no reference to it.
 */
#include "shell/FadeUpOnAwake.h"

#include "shell/UIController.h"

namespace ZELT::UI {

void FadeUpOnAwake::OnEnable() { UIController::FadeToClear(kSeconds); }

}  // namespace ZELT::UI
