/*
 * Converts the flight records to and from other forms: phases to text, rotations to display
 * angles, presets to a detached data copy and back, and attitude, outputs and presets from JSON.
 * Data and SetData both clone the wind and automation records, so a preset and its data copy can
 * be changed independently. Reading a preset from JSON goes through SetData, which means the
 * scenery is looked up in whichever world is current at that moment.
 */
#include "flight/records/VehicleRecords.h"

#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"

namespace KORV {

const char* ToString(TAEM_PHASE phase) {
    switch (phase) {
        case TAEM_PHASE::STURN: return "STURN";
        case TAEM_PHASE::ACQ: return "ACQ";
        case TAEM_PHASE::HDG: return "HDG";
        case TAEM_PHASE::HDG360: return "HDG360";
        case TAEM_PHASE::HDG270: return "HDG270";
        case TAEM_PHASE::HDG180: return "HDG180";
        case TAEM_PHASE::HDG90: return "HDG90";
        case TAEM_PHASE::PREFNL: return "PREFNL";
        case TAEM_PHASE::CAPT: return "CAPT";
        case TAEM_PHASE::OGS: return "OGS";
        case TAEM_PHASE::FLARE: return "FLARE";
        case TAEM_PHASE::FNLFLR: return "FNLFLR";
        case TAEM_PHASE::WOW: return "WOW";
    }
    // Reached only by a value without an enumerator, such as 13 cast to the enum.
    return "?";
}

AttitudeDirection AttitudeDirection::FromRotation(const engine::Quaternion& rotation) {
    const engine::Vector3 e = rotation.eulerAngles();
    // Euler angles above 180 wrap before the sign flips: z = 350 gives a roll of 10, z = 10 gives
    // -10.
    const float roll = (e.z > 180.0f ? 360.0f : 0.0f) - e.z;
    const float pitch = (e.x > 180.0f ? 360.0f : 0.0f) - e.x;
    // Only a negative yaw is shifted: -90 becomes 270.
    const float heading = e.y < 0.0f ? e.y + 360.0f : e.y;
    return {roll, pitch, heading};
}

ApproachPreset::ApproachPresetData ApproachPreset::Data() const {
    ApproachPresetData d;
    d.SceneryName = SceneryName();
    d.RunwayIndex = RunwayIndex;
    d.HacSide = HacSide;
    d.FlightdeckPanelLayout = FlightdeckPanelLayout;
    d.HacTurnAngle = HacTurnAngle;
    d.VisualizeApproachCorridor = VisualizeApproachCorridor;
    d.Wind = Wind ? Wind->Clone() : WindParameters{};
    d.AutoPilotConfig = AutoPilotConfig ? AutoPilotConfig->Clone() : AutoPilotConfiguration{};
    return d;
}

std::string ApproachPreset::SceneryName() const { return Scenery ? Scenery->name() : mSceneryName; }

void ApproachPreset::SetData(const ApproachPresetData& data) {
    // Cleared first so that the previous site does not remain when there is no current world. The
    // name is kept either way, so Data() still returns it after a failed lookup.
    Scenery = nullptr;
    mSceneryName = data.SceneryName;
    if (engine::World* world = engine::World::CurrentOrNull())
        Scenery = engine::Templates::Find(*world, data.SceneryName);
    RunwayIndex = data.RunwayIndex;
    HacSide = data.HacSide;
    FlightdeckPanelLayout = data.FlightdeckPanelLayout;
    HacTurnAngle = data.HacTurnAngle;
    VisualizeApproachCorridor = data.VisualizeApproachCorridor;
    // New objects rather than writes through the old pointers: copies of this preset may still
    // refer to the old records and must keep their values.
    Wind = std::make_shared<WindParameters>(data.Wind.Clone());
    AutoPilotConfig = std::make_shared<AutoPilotConfiguration>(data.AutoPilotConfig.Clone());
}

namespace {
template <typename E>
E EnumAt(const Json& j, const char* key) {
    return static_cast<E>(j.at(key).get<int>());
}
}  // namespace

void to_json(Json& j, const AttitudeDirection& v) {
    j = Json{{"roll", v.roll}, {"pitch", v.pitch}, {"heading", v.heading}};
}
void from_json(const Json& j, AttitudeDirection& v) {
    v.roll = j.at("roll").get<float>();
    v.pitch = j.at("pitch").get<float>();
    v.heading = j.at("heading").get<float>();
}

void to_json(Json& j, const OutputChannels& v) {
    // The phase is stored as its number, FLARE as 10, so renumbering the enum changes what
    // existing text means.
    j = Json{{"LeftElevonDeflection", v.LeftElevonDeflection},
             {"RightElevonDeflection", v.RightElevonDeflection},
             {"LeftRudderDeflection", v.LeftRudderDeflection},
             {"RightRudderDeflection", v.RightRudderDeflection},
             {"Attitude", v.Attitude},
             {"AltitudeFt", v.AltitudeFt},
             {"EquivalentAirspeedKts", v.EquivalentAirspeedKts},
             {"GlideslopeError", v.GlideslopeError},
             {"HacRadiusError", v.HacRadiusError},
             {"TaemPhase", static_cast<int>(v.TaemPhase)}};
}
void from_json(const Json& j, OutputChannels& v) {
    v.LeftElevonDeflection = j.at("LeftElevonDeflection").get<float>();
    v.RightElevonDeflection = j.at("RightElevonDeflection").get<float>();
    v.LeftRudderDeflection = j.at("LeftRudderDeflection").get<float>();
    v.RightRudderDeflection = j.at("RightRudderDeflection").get<float>();
    v.Attitude = j.at("Attitude").get<AttitudeDirection>();
    v.AltitudeFt = j.at("AltitudeFt").get<float>();
    v.EquivalentAirspeedKts = j.at("EquivalentAirspeedKts").get<float>();
    v.GlideslopeError = j.at("GlideslopeError").get<float>();
    v.HacRadiusError = j.at("HacRadiusError").get<float>();
    const int phase = j.at("TaemPhase").get<int>();
    // The cast below would accept any number, so the range is checked here; 12 is WOW, the last
    // phase, and the bound must follow the enum. The other fields of v are already overwritten
    // when this throws.
    if (phase < 0 || phase > 12) throw std::out_of_range("TaemPhase out of range: " + std::to_string(phase));
    v.TaemPhase = static_cast<TAEM_PHASE>(phase);
}

void from_json(const Json& j, ApproachPreset& v) {
    // Filled in a local and moved at the end, so a parse error leaves v as it was.
    ApproachPreset preset;
    preset.SetData(engine::FromJson<ApproachPreset::ApproachPresetData>(j));
    v = std::move(preset);
}

}  // namespace KORV
