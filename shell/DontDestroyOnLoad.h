// Marker component: its object (with the root it hangs from) survives every later scene load
// and unload.
#pragma once

#include "engine/runtime/Component.h"

namespace ZELT::SceneManagement {

class DontDestroyOnLoad : public engine::Component {
public:
    void Awake() override;
};

}  // namespace ZELT::SceneManagement
