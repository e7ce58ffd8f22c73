// The records through which the flight library talks to the application and the
// cockpit: input and output channels, attitude, wind and automation settings, the
// approach preset with its serialisable copy, the simulated clock and the guidance
// phases. JSON field names and their order are those of the replay files.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

namespace KORV {

using Json = nlohmann::ordered_json;

// Guidance phases of the approach, in the order they are flown.
enum class TAEM_PHASE : int {
    STURN = 0,
    ACQ = 1,
    HDG = 2,
    HDG360 = 3,
    HDG270 = 4,
    HDG180 = 5,
    HDG90 = 6,
    PREFNL = 7,
    CAPT = 8,
    OGS = 9,
    FLARE = 10,
    FNLFLR = 11,
    WOW = 12,
};

const char* ToString(TAEM_PHASE phase);

// Roll, pitch and heading in degrees.
struct AttitudeDirection {
    float roll = 0.0f;
    float pitch = 0.0f;
    float heading = 0.0f;

    AttitudeDirection() = default;
    AttitudeDirection(float roll_, float pitch_, float heading_) : roll(roll_), pitch(pitch_), heading(heading_) {}

    // Roll and pitch are the negated Euler z and x folded into -180..180;
    // heading is Euler y in 0..360.
    static AttitudeDirection FromRotation(const engine::Quaternion& rotation);
};

struct WindParameters {
    float Direction = 0.0f;   // degrees
    float Speed = 0.0f;       // knots
    float Gust = 0.0f;        // knots
    float Turbulence = 0.0f;  // intensity

    WindParameters Clone() const { return *this; }
};

struct AutoPilotConfiguration {
    enum class CHUTE_AUTO_MODE : int { OFF = 0, NOMINAL_DEPLOY = 1, LATE_DEPLOY = 2 };

    bool FullAutoland = false;
    bool ArmGear = true;
    bool DeployGear = true;
    bool ArmChute = true;
    CHUTE_AUTO_MODE DeployChute = CHUTE_AUTO_MODE::NOMINAL_DEPLOY;
    bool JettisonChute = true;
    bool Wheelbrakes = true;
    bool Speedbrake = true;
    bool StabilityAugmentation = true;

    AutoPilotConfiguration Clone() const { return *this; }
};

// The vehicle's inputs. AutoPilot and Wind are empty until the caller sets them
// before the first step; the caller may replace Wind at any step.
struct InputChannels {
    float Roll = 0.0f;
    float Pitch = 0.0f;
    float Yaw = 0.0f;
    float Rudder = 0.0f;
    float Speedbrake = 0.0f;
    float WheelbrakeLeft = 0.0f;
    float WheelbrakeRight = 0.0f;
    float Nosewheel = 0.0f;  // written by the flight control
    bool ArmGear = false;
    bool DeployGear = false;
    bool ArmChute = false;
    bool DeployChute = false;
    bool JettisonChute = false;
    int ActiveHydraulicsSystems = 3;
    std::shared_ptr<AutoPilotConfiguration> AutoPilot;
    std::shared_ptr<WindParameters> Wind;
};

struct OutputChannels {
    float LeftElevonDeflection = 0.0f;
    float RightElevonDeflection = 0.0f;
    float LeftRudderDeflection = 0.0f;
    float RightRudderDeflection = 0.0f;
    AttitudeDirection Attitude;
    float AltitudeFt = 0.0f;
    float EquivalentAirspeedKts = 0.0f;
    float GlideslopeError = 0.0f;
    float HacRadiusError = 0.0f;
    TAEM_PHASE TaemPhase = TAEM_PHASE::STURN;
};

// The library's clock: the fixed time of the current physics step while flying,
// the replayed position's time during a replay. Only the vehicle writes it.
class KorvTime {
public:
    static float SimulatedTime() { return mSimulatedTime; }
    static bool InReplay() { return mInReplay; }
    static void SetSimulatedTime(float t) { mSimulatedTime = t; }
    static void SetInReplay(bool inReplay) { mInReplay = inReplay; }

private:
    static inline float mSimulatedTime = 0.0f;
    static inline bool mInReplay = false;
};

// One approach: scenery, runway, side and angle of the turn, panels, wind and
// automation. `Scenery` names the landing-site object. Wind and AutoPilotConfig are
// shared records: a copy of the preset, or a landing selection built from it, refers
// to the same wind and automation objects.
struct ApproachPreset {
    enum class HAC_SIDE : int { LEFT = 0, RIGHT = 1 };
    enum class FLIGHTDECK_PANEL_LAYOUT : int { OLD = 0, MODERN = 1 };

    // The serialisable copy stored in replay files.
    struct ApproachPresetData {
        std::string SceneryName;
        int RunwayIndex = 0;
        HAC_SIDE HacSide = HAC_SIDE::LEFT;
        FLIGHTDECK_PANEL_LAYOUT FlightdeckPanelLayout = FLIGHTDECK_PANEL_LAYOUT::OLD;
        float HacTurnAngle = 0.0f;
        bool VisualizeApproachCorridor = false;
        WindParameters Wind;
        AutoPilotConfiguration AutoPilotConfig;
    };

    // The landing-site template (its root carries the SceneryDescriptor); empty when none.
    engine::Handle<engine::Object> Scenery;
    int RunwayIndex = 0;
    HAC_SIDE HacSide = HAC_SIDE::LEFT;
    FLIGHTDECK_PANEL_LAYOUT FlightdeckPanelLayout = FLIGHTDECK_PANEL_LAYOUT::OLD;
    float HacTurnAngle = 0.0f;
    bool VisualizeApproachCorridor = false;
    std::shared_ptr<WindParameters> Wind = std::make_shared<WindParameters>();
    std::shared_ptr<AutoPilotConfiguration> AutoPilotConfig = std::make_shared<AutoPilotConfiguration>();

    // A copy that never shares the preset's wind or automation records (empty records
    // read as their defaults).
    ApproachPresetData Data() const;
    // Takes the data's values, with new wind and automation records of its own; the scenery is
    // the current world's template of that name (empty without a world or such a template).
    void SetData(const ApproachPresetData& data);
    // The scenery's name: the template's, or the name last given to SetData when no template of
    // that name was found.
    std::string SceneryName() const;

private:
    std::string mSceneryName;
};

void to_json(Json& j, const AttitudeDirection& v);
void from_json(const Json& j, AttitudeDirection& v);
void to_json(Json& j, const OutputChannels& v);
void from_json(const Json& j, OutputChannels& v);

// Wind, automation and preset data are read member by member: a member missing from the
// text keeps its default, a member of the wrong type or out of range is an error.
SHUTTLE_JSON_RECORD(WindParameters, Direction, Speed, Gust, Turbulence)
SHUTTLE_JSON_ENUM_RANGE(AutoPilotConfiguration::CHUTE_AUTO_MODE, 0, 2)
SHUTTLE_JSON_RECORD(AutoPilotConfiguration, FullAutoland, ArmGear, DeployGear, ArmChute, DeployChute, JettisonChute,
                    Wheelbrakes, Speedbrake, StabilityAugmentation)
SHUTTLE_JSON_ENUM_RANGE(ApproachPreset::HAC_SIDE, 0, 1)
SHUTTLE_JSON_ENUM_RANGE(ApproachPreset::FLIGHTDECK_PANEL_LAYOUT, 0, 1)
SHUTTLE_JSON_RECORD(ApproachPreset::ApproachPresetData, SceneryName, RunwayIndex, HacSide, FlightdeckPanelLayout,
                    HacTurnAngle, VisualizeApproachCorridor, Wind, AutoPilotConfig)

// A preset asset is stored in its data form; reading one gives a preset with records of
// its own.
void from_json(const Json& j, ApproachPreset& v);

}  // namespace KORV
