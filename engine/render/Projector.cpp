/*
 * Setter for the projector's aspect ratio; a refused value leaves the previous ratio in place.
 */
#include "engine/render/Projector.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Projector::SetAspectRatio(float ratio) {
    if (!std::isfinite(ratio)) {
        Log::Warning("Projector: refused an aspect ratio that is not finite");
        return;
    }
    aspectRatio_ = ratio;
}

}  // namespace engine
