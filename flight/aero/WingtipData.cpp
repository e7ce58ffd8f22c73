/*
 * Blends two wingtip samples and converts them to and from JSON, each airflow nested as an x, y, z
 * object; to_json and from_json must agree on the key names.
 */
#include "flight/aero/WingtipData.h"

namespace KORV {

namespace {
nlohmann::ordered_json Vec(const engine::Vector3& v) {
    return nlohmann::ordered_json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
engine::Vector3 VecFrom(const nlohmann::ordered_json& j) {
    return {j.at("x").get<float>(), j.at("y").get<float>(), j.at("z").get<float>()};
}
}  // namespace

WingtipData WingtipData::Lerp(const WingtipData& a, const WingtipData& b, float t) {
    // Positional: the values follow the order in which the struct declares its fields.
    return {engine::Mathf::Lerp(a.leftAoa, b.leftAoa, t), engine::Mathf::Lerp(a.rightAoa, b.rightAoa, t),
            engine::Vector3::Lerp(a.leftAirflow, b.leftAirflow, t),
            engine::Vector3::Lerp(a.rightAirflow, b.rightAirflow, t)};
}

void to_json(nlohmann::ordered_json& j, const WingtipData& v) {
    j = nlohmann::ordered_json{{"leftAoa", v.leftAoa},
                               {"rightAoa", v.rightAoa},
                               {"leftAirflow", Vec(v.leftAirflow)},
                               {"rightAirflow", Vec(v.rightAirflow)}};
}

void from_json(const nlohmann::ordered_json& j, WingtipData& v) {
    // at() throws on a missing key, leaving v with the fields assigned so far.
    v.leftAoa = j.at("leftAoa").get<float>();
    v.rightAoa = j.at("rightAoa").get<float>();
    v.leftAirflow = VecFrom(j.at("leftAirflow"));
    v.rightAirflow = VecFrom(j.at("rightAirflow"));
}

}  // namespace KORV
