/*
 * Starts a state from the control table's defaults, matching ids by index.
 */
#include "engine/input/DeviceState.h"

namespace engine {

DeviceState::DeviceState() {
    const auto& controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) values[i] = controls[i].defaultValue;
}

}  // namespace engine
