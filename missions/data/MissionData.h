// The records of the orbital missions and the content databases: the telescope's and the
// orbiter's start variables, wiring puzzles, tools, photos, hint icons and subtitles. Records
// are read strictly (an unknown member or a number outside its enumeration is an error naming
// its place); clips and pictures are named (ContentRefs.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "missions/data/ContentRefs.h"
#include "missions/data/EnumTable.h"
#include "missions/data/Enumerations.h"

namespace VXA::Data {

struct PositionalCondition {
    using Axis = PositionalConditionAxis;
    using Condition = PositionalConditionCondition;
    Axis axis = Axis::X;
    Condition condition = Condition::GREATER;
    float target = 0.0f;
};
SHUTTLE_JSON_RECORD(PositionalCondition, axis, condition, target)
VXA_CHECKED_RECORD(PositionalCondition)

struct HubbleStartVariables {
    using SolarPanelType = Data::SolarPanelType;
    using Coprocessor = Data::Coprocessor;
    using Batteries = Data::Batteries;
    using PowerControlUnit = Data::PowerControlUnit;
    using ReactionWheels = Data::ReactionWheels;
    using SICnDH = Data::SICnDH;
    using FineGuidanceSensor = Data::FineGuidanceSensor;
    using WFPCType = Data::WFPCType;
    using Axial1Type = Data::Axial1Type;
    using Axial2Type = Data::Axial2Type;
    using Axial3Type = Data::Axial3Type;
    using Axial4Type = Data::Axial4Type;
    using RateSensorUnits = Data::RateSensorUnits;

    bool hubbleLockedAtStart = false;
    engine::Vector3 hubbleStartPosition{-0.0296f, 5.799f, 4.537f};
    engine::Vector3 hubbleStartRotation{0.0f, 90.0f, 0.0f};
    bool solarsOpenAtStart = false;
    SolarPanelType solarPanels = SolarPanelType::SolarV1;
    Coprocessor bay_1 = Coprocessor::Null;
    Batteries bay_2_3 = Batteries::BAT_1;
    PowerControlUnit bay_4 = PowerControlUnit::PCU1;
    ReactionWheels bay_9 = ReactionWheels::RWA1;
    SICnDH bay_10 = SICnDH::SICnDH1;
    FineGuidanceSensor fineGuidanceSensor = FineGuidanceSensor::FGS1;
    WFPCType cameraType = WFPCType::WFPC1;
    Axial1Type axial_1 = Axial1Type::FOS;
    Axial2Type axial_2 = Axial2Type::FOC;
    Axial3Type axial_3 = Axial3Type::GHRS;
    Axial4Type axial_4 = Axial4Type::HSP;
    RateSensorUnits rateSensorUnits = RateSensorUnits::RSU1;
    bool nicmosComponentsInstalled = false;
};
SHUTTLE_JSON_RECORD(HubbleStartVariables, hubbleLockedAtStart, hubbleStartPosition, hubbleStartRotation,
                    solarsOpenAtStart, solarPanels, bay_1, bay_2_3, bay_4, bay_9, bay_10, fineGuidanceSensor,
                    cameraType, axial_1, axial_2, axial_3, axial_4, rateSensorUnits, nicmosComponentsInstalled)
VXA_CHECKED_RECORD(HubbleStartVariables)

struct ShuttleStartVariables {
    using ShuttleExteriorDecals = Data::ShuttleExteriorDecals;
    using PayloadBayAirlock = Data::PayloadBayAirlock;
    ShuttleExteriorDecals shuttleExteriorDecals = ShuttleExteriorDecals::ENTERPRISE;
    PayloadBayAirlock payloadBayAirlock = PayloadBayAirlock::AIRLOCKEXT;
};
SHUTTLE_JSON_RECORD(ShuttleStartVariables, shuttleExteriorDecals, payloadBayAirlock)
VXA_CHECKED_RECORD(ShuttleStartVariables)

// One wiring puzzle.
struct ConnectableWiringData {
    int targetVoltage = 0;
    int startVoltage = 0;
    std::vector<int> connectionPortVoltages;
    std::vector<int> connectorVoltages;
};
SHUTTLE_JSON_RECORD(ConnectableWiringData, targetVoltage, startVoltage, connectionPortVoltages, connectorVoltages)
SHUTTLE_JSON_STRICT(ConnectableWiringData)

// The hand tools. `prefab` is the tool's template in the scene (set by the scene, not stored).
struct Tool {
    std::string name;
    engine::Handle<engine::Object> prefab;
    engine::Vector3 handPositionOffset;
    engine::Vector3 handRotationOffset;
    engine::Vector3 toolPositionOffset;
    engine::Vector3 toolRotationOffset;
    std::string animTrigger;
    FastenerNodeType targetType = FastenerNodeType::Screw;
};
inline auto ShuttleJsonFields(engine::JsonTag<Tool>) {
    return engine::JsonFields(
        engine::Field("name", &Tool::name), engine::Field("handPositionOffset", &Tool::handPositionOffset),
        engine::Field("handRotationOffset", &Tool::handRotationOffset),
        engine::Field("toolPositionOffset", &Tool::toolPositionOffset),
        engine::Field("toolRotationOffset", &Tool::toolRotationOffset),
        engine::Field("animTrigger", &Tool::animTrigger), engine::Field("targetType", &Tool::targetType));
}
VXA_CHECKED_RECORD(Tool)

// The names every tool asset lists.
inline constexpr std::string_view kRequiredToolNames[] = {"Hands", "SmallDrill", "LargeDrill"};

struct ToolData {
    std::vector<Tool> allTools;
    // The first row whose name equals `name` exactly (letter case included), or none.
    Tool* GetTool(std::string_view name);
    const Tool* GetTool(std::string_view name) const;
};
SHUTTLE_JSON_RECORD(ToolData, allTools)
SHUTTLE_JSON_STRICT(ToolData)
// Reads a tool asset; one without every required tool name is an error naming the asset.
ToolData ReadToolData(std::string_view text, std::string_view source);

// One entry of the photo gallery. `videoClip` names a video by its file name (no video
// decoding here: the name is what the gallery passes on).
struct PhotoData {
    SpriteRef image;
    std::string description;
    bool isStereo = false;
    bool stereoReversed = false;
    bool isVideo = false;
    bool VideoHasNoAudio = false;
    bool hasVOAudio = false;
    std::string videoFile;
    std::string videoClip;
    ClipRef voClip;
};
SHUTTLE_JSON_RECORD(PhotoData, image, description, isStereo, stereoReversed, isVideo, VideoHasNoAudio, hasVOAudio,
                    videoFile, videoClip, voClip)
SHUTTLE_JSON_STRICT(PhotoData)

struct PhotoDatabase {
    std::vector<PhotoData> photoData;
};
SHUTTLE_JSON_RECORD(PhotoDatabase, photoData)
SHUTTLE_JSON_STRICT(PhotoDatabase)

// Icons and colours of the manipulator hints.
struct OrbitalSpriteDatabase {
    engine::Color hintDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color hintGrippedColor{1.0f, 1.0f, 1.0f, 1.0f};
    SpriteRef activationIcon;
    SpriteRef grippableIcon;
    SpriteRef grippedIcon;
    SpriteRef rotationIcon;
    SpriteRef fastenIcon;
};
SHUTTLE_JSON_RECORD(OrbitalSpriteDatabase, hintDefaultColor, hintGrippedColor, activationIcon, grippableIcon,
                    grippedIcon, rotationIcon, fastenIcon)
SHUTTLE_JSON_STRICT(OrbitalSpriteDatabase)

struct SubtitleData {
    float time = 0.0f;
    std::string text;
};

// Timed subtitles. `textCSV` is the authored source: one row per subtitle, "time,text", the
// time in seconds, the text to the end of the row (in double quotes when it holds a comma or a
// quote, a quote written twice inside); blank rows are skipped; times never go backwards.
struct SubtitleDatabase {
    std::string textCSV;
    std::vector<SubtitleData> m_allSubtitles;

    // Parses `textCSV` into m_allSubtitles; throws engine::DataError naming `source` and the row
    // (nothing changed then).
    void ParseRows(std::string_view source);
};
// The largest subtitle source accepted.
inline constexpr std::size_t kMaxSubtitleSourceBytes = 1u << 20;

}  // namespace VXA::Data
