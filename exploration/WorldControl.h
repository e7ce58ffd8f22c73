// The exploration world's controller, as far as the pause needs it: the world's paused flag, which
// the exploration scene's pause handler sets while the in-game menu is up. A new controller clears
// it.
#pragma once

#include "engine/runtime/Component.h"

namespace ZELT::SpaceVis {

class WorldControl : public engine::Component {
public:
    inline static bool paused = false;

    void Awake() override { paused = false; }
};

}  // namespace ZELT::SpaceVis
