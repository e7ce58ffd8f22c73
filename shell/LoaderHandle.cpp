/*
 * Awake registers the handle as the static instance, and the display methods skip each part whose
 * handle is empty.
 */
#include "shell/LoaderHandle.h"

namespace VXA::UI {

void LoaderHandle::Awake() { instance_ = this; }

void LoaderHandle::OnDestroy() {
    // Another handle may have registered since; its entry must survive this one's destruction.
    if (instance_.get() == this) instance_.Reset();
}

void LoaderHandle::ShowCard(const Data::IntroCard& card) {
    if (engine::Object* canvas = loadCanvas.get()) canvas->SetActive(false);
    if (engine::Object* crt = crtObject.get()) crt->SetActive(true);
    if (TypeFX* fx = typist.get()) fx->Init(card);
}

void LoaderHandle::EnableLoaderGraphic(bool enabled) {
    if (engine::Object* canvas = loadCanvas.get()) canvas->SetActive(enabled);
}

}  // namespace VXA::UI
