// Asks the scene loader for a scene each time its object is enabled.
#pragma once

#include "engine/runtime/Component.h"

namespace ZELT::SceneManagement {

class LoadSceneOnEnable : public engine::Component {
public:
    // Set by the scene builder.
    int firstSceneIndex = 1;

    void OnEnable() override;
};

}  // namespace ZELT::SceneManagement
