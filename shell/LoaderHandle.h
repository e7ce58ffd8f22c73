// The loading scene's handle: it switches between the loader graphic and the intro card display.
// The scene loader reaches the loading scene only through the static Instance, which is set while
// a handle exists (the loading scene is loaded).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "shell/IntroCard.h"
#include "shell/TypeFX.h"

namespace VXA::UI {

class LoaderHandle : public engine::Component {
public:
    // Set by the scene builder: the loader graphic, the card display and its typewriter.
    engine::Handle<engine::Object> loadCanvas;
    engine::Handle<engine::Object> crtObject;
    engine::Handle<TypeFX> typist;

    LoaderHandle() = default;
    LoaderHandle(const LoaderHandle&) = delete;

    static LoaderHandle* Instance() { return instance_.get(); }

    // Loader graphic off, card display on, then the reveal of the card.
    void ShowCard(const Data::IntroCard& card);
    void EnableLoaderGraphic(bool enabled);

    void Awake() override;
    void OnDestroy() override;

private:
    inline static engine::Handle<LoaderHandle> instance_;
};

}  // namespace VXA::UI
