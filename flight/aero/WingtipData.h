// Local angle of attack and airflow at the two wingtip surfaces; drives the
// wingtip vortices and is kept in every replay frame.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace KORV {

struct WingtipData {
    float leftAoa = 0.0f;
    float rightAoa = 0.0f;
    engine::Vector3 leftAirflow;
    engine::Vector3 rightAirflow;

    // All four fields linearly, t clamped to 0..1.
    static WingtipData Lerp(const WingtipData& a, const WingtipData& b, float t);
};

void to_json(nlohmann::ordered_json& j, const WingtipData& v);
void from_json(const nlohmann::ordered_json& j, WingtipData& v);

}  // namespace KORV
