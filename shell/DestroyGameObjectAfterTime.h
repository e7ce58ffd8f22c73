// Destroys its own object `time` seconds of scaled time after the component starts. Removing
// the component (or deactivating its object) before then destroys nothing.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

namespace ZELT::Utility {

class DestroyGameObjectAfterTime : public engine::Component {
public:
    float time = 2.0f;

    void Start() override;

private:
    engine::Routine DestroyAfterTime();
};

}  // namespace ZELT::Utility
