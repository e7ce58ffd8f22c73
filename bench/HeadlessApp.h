// The application as the run benchmarks start it: a world with its scene, input, audio and render
// systems (rendering off), a headset present and tracked, the build list loaded from the boot scene.
#pragma once

#include <memory>

#include "app/scenes/BuildList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"

namespace bench {

struct HeadlessApp {
    engine::World world;
    engine::SceneManager scenes{world};
    engine::InputSystem input{world};
    engine::AudioSystem audio{world};
    engine::RenderSystem render{world};

    // `leftHand`: the left controller is tracked too.
    explicit HeadlessApp(bool leftHand) {
        render.SetRenderEveryFrame(false);
        auto script = std::make_shared<engine::InputTimeline>();
        script->At(0.0, "head.presence", 1).At(0.0, "head.tracking", 2).At(0.0, "right.tracking", 2);
        if (leftHand) script->At(0.0, "left.tracking", 2);
        input.AddSource(script);
        app::AddBuildList(scenes);
        scenes.LoadScene(0);
    }
};

}  // namespace bench
