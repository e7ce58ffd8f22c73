// The orbiter's head-up display: which of its nineteen elements are shown (on,
// off or flashing) and the values they show, kept in one record, HudConfig.
//
// Every running physics step the orbiter calls UpdateConfig, which gathers the
// flight state into a HudInput and applies the declutter, visibility, flashing and
// caging rules to the record. Every replay frame keeps a copy of the record; during
// a replay the orbiter writes an interpolated record (HudConfig::Lerp) with
// SetConfig instead. Units: feet, knots, degrees; positions in HUD units (a
// direction whose tangents in the display's frame, tilted 5 degrees, are (p, q)
// lies at (8000 p, 8000 q)).
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>

#include "cockpit/DisplayText.h"
#include "cockpit/HudDrawing.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"
#include "flight/records/VehicleRecords.h"

namespace engine {
class Mesh;
}

namespace KORV {

class ICockpitVehicle;

class HudBehaviour : public engine::Component {
public:
    // Whether one element is shown. Flashing elements share one blink state,
    // advanced by UpdateBlink from the simulated time.
    struct ElementVisibility {
        enum class Mode : int { OFF = 0, ON = 1, FLASH = 2 };

        Mode _mode = Mode::OFF;

        static const ElementVisibility on;
        static const ElementVisibility off;
        static const ElementVisibility flash;

        constexpr ElementVisibility() noexcept = default;
        constexpr explicit ElementVisibility(Mode mode) noexcept : _mode(mode) {}
        // true gives on, false gives off (bool only, no other conversions).
        template <class B>
        requires std::same_as<B, bool>
        constexpr ElementVisibility(B shown) noexcept  // NOLINT: implicit like the bool it stands for
            : _mode(shown ? Mode::ON : Mode::OFF) {}

        // Lit now: ON always, FLASH while the shared blink state is lit, OFF never.
        explicit operator bool() const noexcept { return _mode == Mode::ON || (_mode == Mode::FLASH && _blinkState); }

        // A flashing element is lit for the first quarter of every half second of
        // simulated time (KorvTime::SimulatedTime): it blinks twice a second and
        // stands still while the simulated time does. Called once per drawn frame.
        static void UpdateBlink();
        static bool BlinkState() noexcept { return _blinkState; }

        friend constexpr bool operator==(ElementVisibility, ElementVisibility) noexcept = default;

    private:
        static constexpr float _blinkRate = 2.0f;  // seconds
        static inline bool _blinkState = true;
    };

    // What the display shows. Field order is the replay files' member order.
    struct HudConfig {
        ElementVisibility showBoresight;
        ElementVisibility showHorizon;
        ElementVisibility showPitchScales;
        ElementVisibility showRunwayOverlay;
        ElementVisibility showTaemPhase;
        ElementVisibility showCss;
        ElementVisibility showAirspeedTape;
        ElementVisibility showAltitudeTape;
        ElementVisibility showDigitalAirspeed;
        ElementVisibility showDigitalAltitude;
        ElementVisibility showRolloutSpeed;
        ElementVisibility showFlareIndicator;
        ElementVisibility showOGSIndicator;
        ElementVisibility showGuidance;
        ElementVisibility showNormalAcceleration;
        ElementVisibility showGearStatus;
        ElementVisibility showVelocityVector;
        ElementVisibility showSpeedbrake;
        ElementVisibility showGlideslopeIndicator;
        float pitch = 0.0f;                  // degrees
        float roll = 0.0f;                   // degrees
        engine::Vector2 velocityVector;      // HUD units
        DisplayText taemPhase;               // guidance phase text
        DisplayText gearStatus;              // gear status text
        float velocityVectorIsCaged = 0.0f;  // 0..1, 1 = caged at the centre
        float speedbrakeCommand = 0.0f;      // 0..1 of the travel
        float speedbrakeActual = 0.0f;       // 0..1 of the travel
        float altitude = 0.0f;               // feet
        bool altitudeIsRadar = false;
        bool rolloutSpeedIsGroundSpeed = false;
        float airspeed = 0.0f;             // equivalent airspeed, knots
        float groundspeed = 0.0f;          // knots
        float flareAngle = 0.0f;           // reference flight-path angle, radians
        engine::Vector2 guidance;          // HUD units
        float normalAcceleration = 0.0f;   // g
        float glideslopeIndicator = 0.0f;  // dots, -2..2

        // A copy of a with the numbers and positions interpolated toward b (t
        // clamped to 0..1); visibilities, texts and flags are a's.
        static HudConfig Lerp(const HudConfig& a, const HudConfig& b, float t);

        friend bool operator==(const HudConfig&, const HudConfig&) = default;
    };

    // Everything one UpdateConfig step reads of the vehicle.
    struct HudInput {
        // Navigation.
        float AltitudeFt = 0.0f;
        float EquivalentAirspeedKts = 0.0f;
        AttitudeDirection Attitude;      // mVehicleAttitude
        float GlideslopeErrorFt = 0.0f;  // mGlideslopeError
        // Guidance.
        TAEM_PHASE Phase = TAEM_PHASE::STURN;
        float BankCommand = 0.0f;  // degrees
        float VerticalCommandScaled = 0.0f;
        float ReferenceFlightPathAngle = 0.0f;  // radians
        // Landing gear.
        bool WOW = false;
        bool WONG = false;
        bool GearDeployed = false;
        bool GearDownAndLocked = false;
        // Speedbrake actuator, fractions of its travel.
        float SpeedbrakeCommand = 0.0f;
        float SpeedbrakePosition = 0.0f;
        // Rigid body and transform.
        engine::Vector3 Velocity;  // world, m/s
        engine::Matrix4x4 WorldToLocal = engine::Matrix4x4::identity();
        engine::Vector3 SpecificForce;  // body frame, m/s^2
        // Clock.
        float SimulatedTime = 0.0f;  // s
        float DeltaTime = 0.0f;      // physics step, s
    };

    // Rotation by Euler angles (-5, 0, 0): the display's frame is tilted 5 degrees.
    static const engine::Matrix4x4 TiltMatrix;

    HudBehaviour() = default;

    // Set in the scene: the pilot's eye.
    engine::Handle<engine::Transform> PilotPOVTransform;
    // 0, 1 or 2; chosen from the altitude while AutoDeclutter is on.
    std::int32_t DeclutterLevel = 0;
    bool AutoDeclutter = true;
    // With AutoDeclutter: level 1 between 4000 and 10000 ft instead of level 0.
    bool AutoDeclutterRunway = false;

    // Given by the orbiter when it wakes.
    void SetOrbiter(ICockpitVehicle* orbiter);
    ICockpitVehicle* Orbiter() const { return mOrbiter.get(); }

    // One running physics step: gathers the orbiter's state and applies it.
    // Without an orbiter, navigation, landing gear or rigid body the record is
    // left as it is.
    void UpdateConfig();
    // The same from a gathered state.
    void UpdateConfig(const HudInput& input);

    // The record shown.
    const HudConfig& Config() const { return mHudConfig; }
    // Replaces the record (replay).
    void SetConfig(const HudConfig& config) { mHudConfig = config; }

    // ---- Drawing (HudSymbology.cpp) ----
    // Creates the display's mesh and gives it to the mesh filter of its object.
    void Awake() override;
    // Once a frame, after the physics steps: DrawFrame.
    void LateUpdate() override;
    // Rebuilds the picture into the mesh and places the object 8000 units ahead
    // of the eye frame, tilted 5 degrees down (the placement only on a live object).
    void DrawFrame();
    // Runway points (feet) to the tilted eye frame: false while there is no
    // navigation or no eye (PilotPOVTransform, else the object's parent).
    bool RunwayToHud(engine::Matrix4x4& out) const;
    const HudDrawing& Drawing() const { return mDrawing; }
    const std::shared_ptr<engine::Mesh>& HudMesh() const { return mMesh; }

private:
    engine::Handle<ICockpitVehicle> mOrbiter;
    HudConfig mHudConfig;
    float mCageFactor = 0.0f;
    float mGearDownLockedTime = 0.0f;
    // Uncaged position of the velocity vector of the last step whose velocity
    // pointed ahead; held while the vehicle is at rest or moves backwards.
    engine::Vector2 mLastVelocityVector;
    // The picture's buffers and the mesh they are handed to each frame.
    HudDrawing mDrawing;
    std::shared_ptr<engine::Mesh> mMesh;
    // The mesh (id and version) as the last frame left it, and its index count:
    // while nothing else has changed it, a frame rewrites only what it drew.
    std::uint64_t mMeshId = 0;
    std::uint64_t mMeshVersion = 0;
    std::size_t mMeshIndexCount = 0;
};

inline constexpr HudBehaviour::ElementVisibility HudBehaviour::ElementVisibility::on{Mode::ON};
inline constexpr HudBehaviour::ElementVisibility HudBehaviour::ElementVisibility::off{Mode::OFF};
inline constexpr HudBehaviour::ElementVisibility HudBehaviour::ElementVisibility::flash{Mode::FLASH};

// Replay files: a visibility is {"_mode": n}, the record's members in field order.
SHUTTLE_JSON_ENUM_RANGE(HudBehaviour::ElementVisibility::Mode, 0, 2)
SHUTTLE_JSON_RECORD(HudBehaviour::ElementVisibility, _mode)
SHUTTLE_JSON_RECORD(HudBehaviour::HudConfig, showBoresight, showHorizon, showPitchScales, showRunwayOverlay,
                    showTaemPhase, showCss, showAirspeedTape, showAltitudeTape, showDigitalAirspeed,
                    showDigitalAltitude, showRolloutSpeed, showFlareIndicator, showOGSIndicator, showGuidance,
                    showNormalAcceleration, showGearStatus, showVelocityVector, showSpeedbrake, showGlideslopeIndicator,
                    pitch, roll, velocityVector, taemPhase, gearStatus, velocityVectorIsCaged, speedbrakeCommand,
                    speedbrakeActual, altitude, altitudeIsRadar, rolloutSpeedIsGroundSpeed, airspeed, groundspeed,
                    flareAngle, guidance, normalAcceleration, glideslopeIndicator)

}  // namespace KORV
