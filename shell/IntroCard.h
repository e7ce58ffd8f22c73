// The card shown while a scene loads: whether to show it at all, its lines of text, how long it
// stays, and an optional picture. The scene loader reads `_useCard` and `duration`; the card
// display of the loading scene reads the lines and the picture. A card stays set on the loader
// until another one replaces it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace VXA::Data {

struct IntroCard {
    bool _useCard = true;
    std::vector<std::string> _textlines;
    // Seconds the card stays before the scene may activate.
    float duration = 0.0f;
    // None: the picture display is left as it was.
    std::shared_ptr<engine::ui::Sprite> image;
};

}  // namespace VXA::Data
