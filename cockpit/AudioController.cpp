/*
 * Turns the flight data of one step into radio calls, sound effects and loop levels. Update asks
 * the orbiter for the inputs and hands them to Step, which wraps the orbiter's audio sources in an
 * ISounds and runs the rules against it; the rules can also be run against another ISounds. They
 * go through numbered sections in a fixed order, and sounds receives the requests in that order.
 * Apart from the called deviation from the cone and the smoothed wheel contact, the rules remember
 * nothing, so a request is repeated at each step while its condition holds.
 */
#include "cockpit/AudioController.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "cockpit/CockpitVehicle.h"
#include "engine/audio/AudioSource.h"

namespace KORV {

using Audio::EAudioPriority;
using Audio::Setup::EAudioClips;
using Audio::Setup::ERadioClips;
using engine::Mathf;

namespace {

// Requests go straight to the orbiter's sources.
class SourcesSounds final : public AudioController::ISounds {
public:
    explicit SourcesSounds(Audio::AudioSourcesBehaviour& audio) : audio_(audio) {}

    void Play(ERadioClips clip, EAudioPriority queue, std::int32_t prio) override { audio_.Play(clip, queue, prio); }
    void Play(EAudioClips clip, EAudioPriority queue, std::int32_t prio) override { audio_.Play(clip, queue, prio); }

    void SetLoopLevels(const AudioController::LoopLevels& l) override {
        // Nose and main rumble share one level. Each source is tested on its own, so a missing one
        // does not keep the others from being set.
        for (engine::AudioSource* rumble : {audio_.SourceRumbleMainInside.get(), audio_.SourceRumbleNoseInside.get()}) {
            if (!rumble) continue;
            rumble->SetVolume(l.RumbleVolume);
            rumble->SetPitch(l.RumblePitch);
        }
        if (engine::AudioSource* inside = audio_.SourceAirframeWindInside.get()) {
            inside->SetVolume(l.AirframeWindInsideVolume);
            inside->SetPitch(l.AirframeWindPitch);
        }
        if (engine::AudioSource* outside = audio_.SourceAirframeWindOutside.get()) {
            outside->SetVolume(l.AirframeWindOutsideVolume);
            outside->SetPitch(l.AirframeWindPitch);
        }
    }

private:
    // A plain reference, good only while the sources live; Step therefore makes this object anew
    // for each call and does not keep it.
    Audio::AudioSourcesBehaviour& audio_;
};

// One altitude call: open band lo < H < hi.
struct Band {
    float lo;
    float hi;
    ERadioClips clip;
    EAudioPriority mode;
};

// The bands do not overlap, so the order of rows does not decide which call is made. A step has to
// land inside a band to trigger it: a descent of 100 ft/s crosses a 100 ft band in one second but
// a 10 ft band in a tenth of one.
constexpr std::array<Band, 19> kAltitudeBands = {{
    {39900.0f, 40000.0f, ERadioClips::Ok40000, EAudioPriority::Idle},
    {16100.0f, 16200.0f, ERadioClips::OkComing16000ForMls, EAudioPriority::Idle},
    {13900.0f, 14000.0f, ERadioClips::H14000, EAudioPriority::Idle},
    {11900.0f, 12000.0f, ERadioClips::H12000, EAudioPriority::Idle},
    {8900.0f, 9000.0f, ERadioClips::H9000, EAudioPriority::Idle},
    {8400.0f, 8500.0f, ERadioClips::Okay, EAudioPriority::Idle},
    {7900.0f, 8000.0f, ERadioClips::H8000, EAudioPriority::Next},
    {6900.0f, 7000.0f, ERadioClips::H7000, EAudioPriority::Idle},
    {5900.0f, 6000.0f, ERadioClips::H6000, EAudioPriority::Next},
    {4900.0f, 5000.0f, ERadioClips::Ok5000YourRadarGoodMyRadarGood, EAudioPriority::Next},
    {4100.0f, 4200.0f, ERadioClips::IAmGonnaDeclutterDown, EAudioPriority::Idle},
    {2900.0f, 3000.0f, ERadioClips::H3000, EAudioPriority::Next},
    {1900.0f, 2000.0f, ERadioClips::H2000Preflare, EAudioPriority::Next},
    {900.0f, 1000.0f, ERadioClips::H1000, EAudioPriority::Next},
    {690.0f, 700.0f, ERadioClips::H700, EAudioPriority::Next},
    {590.0f, 600.0f, ERadioClips::H600, EAudioPriority::Next},
    {490.0f, 500.0f, ERadioClips::H500, EAudioPriority::Next},
    {390.0f, 400.0f, ERadioClips::H400, EAudioPriority::Next},
    {120.0f, 160.0f, ERadioClips::ComingDownOnBallBar, EAudioPriority::Idle},
}};

// The countdown to touchdown, all Idle: open bands of one foot.
constexpr std::array<Band, 7> kCountdownBands = {{
    {6.5f, 7.5f, ERadioClips::Seven, EAudioPriority::Idle},
    {5.5f, 6.5f, ERadioClips::Six, EAudioPriority::Idle},
    {4.5f, 5.5f, ERadioClips::Five, EAudioPriority::Idle},
    {3.5f, 4.5f, ERadioClips::Four, EAudioPriority::Idle},
    {2.5f, 3.5f, ERadioClips::Three, EAudioPriority::Idle},
    {1.5f, 2.5f, ERadioClips::AddedTwo, EAudioPriority::Idle},
    {0.5f, 1.5f, ERadioClips::AddedOne, EAudioPriority::Idle},
}};

// Both ends are excluded, so a height of exactly 6.5 is in neither of the two countdown bands that
// meet there. A NaN is inside no band.
bool Inside(float v, float lo, float hi) { return lo < v && v < hi; }

}  // namespace

// Rumble is full from 80 knots, wind volume from 300, and wind pitch rises from 0 at 150 knots to
// 2 at 450. At 200 knots the rumble is 1, the wind is about 0.27 inside and 0.67 outside, and its
// pitch is 0.33.
AudioController::LoopLevels AudioController::LoopLevels::ForAirspeed(float v) {
    LoopLevels l;
    l.RumbleVolume = Mathf::Clamp(v, 0.0f, 80.0f) / 80.0f;
    l.RumblePitch = l.RumbleVolume;
    const float wind = Mathf::Clamp(v, 0.0f, 300.0f);
    l.AirframeWindInsideVolume = wind * 0.4f / 300.0f;
    l.AirframeWindOutsideVolume = wind / 300.0f;
    l.AirframeWindPitch = Mathf::Clamp(v - 150.0f, 0.0f, 300.0f) / 150.0f;
    return l;
}

// Without an orbiter Update does nothing; the owner has to call Step with inputs of its own.
AudioController::AudioController(Audio::AudioSourcesBehaviour& audio) : AudioController(&audio, nullptr) {}

// An orbiter that has no audio sources ends in the exception of the shared constructor.
AudioController::AudioController(ICockpitVehicle& orbiter) : AudioController(orbiter.AudioSources(), &orbiter) {}

void AudioController::Update() {
    if (!mOrbiter) return;
    CalloutInputs in;
    // When the orbiter has no inputs to give, the whole step is left out, and the remembered state
    // stays as it was.
    if (mOrbiter->GatherCalloutInputs(in)) Step(in);
}

AudioController::AudioController(Audio::AudioSourcesBehaviour* audio, ICockpitVehicle* orbiter)
    : mAudio(audio), mOrbiter(orbiter) {
    // Has to come before the two calls below, which use the pointer. The listener starts inside
    // the cockpit.
    if (!audio) throw std::invalid_argument("AudioController needs the orbiter's Audio");
    audio->DisableOutside();
    audio->EnableInside();
}

void AudioController::Step(const CalloutInputs& in) {
    // The sources can go away after construction; the step is then skipped, smoothing of the wheel
    // contact included.
    if (Audio::AudioSourcesBehaviour* audio = mAudio.get()) {
        SourcesSounds sounds(*audio);
        Step(in, sounds);
    }
}

// Sections do not exclude each other unless a flag says so, and one step can send many requests;
// which of them is heard is up to sounds, by queue mode and priority.
void AudioController::Step(const CalloutInputs& in, ISounds& sounds) {
    using Q = EAudioPriority;
    using R = ERadioClips;
    auto radio = [&](R clip, Q queue, std::int32_t prio = 0) { sounds.Play(clip, queue, prio); };
    auto effect = [&](EAudioClips clip, Q queue) { sounds.Play(clip, queue, 0); };

    const float A = in.HacTurnAngle;
    const float t = in.SecondsToRollIn;
    const TAEM_PHASE P = in.TaemPhase;
    const float H = in.AltitudeFt;
    const float V = in.EquivalentAirspeedKts;

    // 1. Calls of the turn onto and around the cone.
    if (A >= 15.0f) {
        if (P == TAEM_PHASE::ACQ) {
            // A window of one second, so a step falls into it at any normal rate, while a larger
            // jump of the time to roll-in passes over the call.
            if (Inside(t, 21.0f, 22.0f)) {
                radio(R::H20SecToLeftHandRollCorrected, Q::Next);
                radio(R::AtlantisHoustonEnergyApproachingHac, Q::Queue);
                radio(R::Okay, Q::Queue);
            } else if (Inside(t, 9.0f, 10.0f)) {
                radio(R::About7SecLeftRollEditedCorrected, Q::Next);
            }
        } else if (P >= TAEM_PHASE::HDG && P <= TAEM_PHASE::HDG90) {
            // The range test depends on the order of the TAEM_PHASE enumerators, as do the
            // comparisons with HDG90 further down.
            radio(R::O321RollingLeft, Q::Next);
            // Deviation is judged only after the first 10 degrees of the turn: with an intercept
            // angle of 270 the calls start below 260.
            if (std::fabs(A) > 0.01f && A < in.InterceptAngle - 10.0f) {
                const float E = in.HacRadiusError;
                if (E > 500.0f) {
                    radio(R::LittleOutside, Q::Next);
                    // Remembers that a deviation was called, which is what allows the on-the-cone
                    // call later.
                    mHacDeviationCalled = true;
                } else if (E < -500.0f) {
                    radio(R::LittleInside, Q::Next);
                    mHacDeviationCalled = true;
                } else if (mHacDeviationCalled && std::fabs(in.BankCommandHalf) < 1.0f) {
                    radio(R::OnTheHac, Q::Next);
                    radio(R::YouGotIt, Q::Idle);
                    // Cleared here so that the call comes once per correction; a turn that never
                    // left the 500 limit does not get it.
                    mHacDeviationCalled = false;
                }
                // Tested apart from the radius error, so small bank and vertical commands can
                // bring this call in the same step as one of the calls above.
                if (std::fabs(in.BankCommandHalf) < 0.5f && std::fabs(in.VerticalCommandScaled) < 0.5f) {
                    radio(R::YoureOnAndOn, Q::Next);
                }
            }
        }
    }

    // 2. Progress of the turn; a call here leaves out the runway-in-sight calls.
    bool turnCall = false;
    if (P == TAEM_PHASE::HDG270) {
        // Between 185 and 200 degrees there is no call, and turnCall stays false.
        if (Inside(A, 200.0f, 210.0f)) {
            radio(R::ComingUpOnThe180, Q::Idle);
            turnCall = true;
        } else if (A < 185.0f) {
            // Goes out at each step below 185 degrees until the phase moves on from HDG270.
            radio(R::AtlantisHoustonOnAt180, Q::Now);
            radio(R::CopyOnAt180, Q::Next);
            turnCall = true;
        }
    } else if (P == TAEM_PHASE::HDG180) {
        if (A < 95.0f) {
            radio(R::AtlantisHoustonYoureOnAt90, Q::Now);
            radio(R::CopyOnAt90, Q::Queue);
            turnCall = true;
        }
    }

    // 3. Runway in sight: past the cone, or at the end of the turn.
    if (!turnCall && (P > TAEM_PHASE::HDG90 || A < 25.0f)) {
        // The yaw limit is 20 degrees in radians, on either side.
        if (std::fabs(in.Yaw) < 0.34906584f && H > 8000.0f) {
            radio(R::HoustonRunwayIsInSight, Q::Queue, 4);
            radio(R::AtlantisHoustonCopyFieldInSight, Q::Queue, 4);
            // Above 10300 ft the overlays are praised, and from there down to 8000 ft they are put
            // away; the two never go out together.
            if (H > 10300.0f) {
                radio(R::IHavePrettyDarnGoodOverlays, Q::Queue, 4);
            } else {
                radio(R::IAmDitchingUpForNow, Q::Queue, 4);
                radio(R::IAmDitchingThemAsWell, Q::Queue, 4);
            }
        }
    }

    // 4. Altitude, speed and countdown calls while airborne.
    if (!in.WOW) {
        bool banded = false;
        for (const Band& b : kAltitudeBands) {
            if (!Inside(H, b.lo, b.hi)) continue;
            banded = true;
            // The navigation's altitude is the same one step later; the two agree.
            if (b.clip != R::ComingDownOnBallBar || std::fabs(H - in.NavigationAltitudeFt) <= 25.0f) {
                // At 150 ft a navigation altitude of 170 lets the ball bar call through, and one
                // of 180 holds it back. The other bands do not look at the navigation.
                radio(b.clip, b.mode);
            }
            break;
        }
        if (!banded) {
            // The upper end counts here, unlike in the bands: exactly 100 ft gives the call. At
            // exactly 80 ft neither of the two branches applies.
            if (H > 80.0f && H <= 100.0f) {
                radio(R::The100Ft, Q::Next);
            } else if (Inside(H, 5.0f, 80.0f) && in.Pitch < -0.1f) {
                radio(R::SeeTheNoseComingUp, Q::Idle);
            }
        }

        // These five tests stand alone and add to the calls above: at 90 ft and 255 knots both the
        // 100 ft call and this one are requested.
        if (Inside(H, 70.0f, 100.0f) && Inside(V, 250.0f, 260.0f)) radio(R::TwoFiftyFive, Q::Next);
        if (Inside(H, 25.0f, 35.0f) && Inside(V, 225.0f, 235.0f)) radio(R::ThirtyTwoThirty, Q::Idle);
        if (Inside(H, 2.0f, 25.0f) && Inside(V, 200.0f, 210.0f)) radio(R::YouCanStartSetItDown, Q::Idle);
        if (Inside(H, 5.0f, 10.0f) && Inside(V, 220.0f, 240.0f)) radio(R::NotYet, Q::Idle);
        // Overlaps the band from 2900 to 3000 ft, so at 2920 ft this request follows the 3000 ft
        // call, with priority 1.
        if (Inside(H, 2850.0f, 2950.0f)) radio(R::SpeedbreaksMoving3, Q::Queue, 1);

        // A search separate from the altitude table, so a count can go out together with one of
        // the low-speed calls, as at 7 ft and 230 knots.
        for (const Band& b : kCountdownBands) {
            if (!Inside(H, b.lo, b.hi)) continue;
            radio(b.clip, b.mode);
            break;
        }
    }

    // 5. Nose wheel down: touchdown, chute and wheel-stop calls.
    if (in.GearContactN) {
        radio(R::OkTouch, Q::Now);
        // The limits overlap: with the chute out, 62 knots brings only this call, and 55 knots
        // brings this and the next one.
        if (V < 65.0f && in.ChuteDeployed) radio(R::StandByOnTheChute, Q::Next);
        if (V < 60.0f) radio(R::ThatsTheChute, Q::Next);
        // A small threshold stands for standstill, since a simulated speed seldom settles at
        // exactly zero.
        if (in.LastVelocity.magnitude() < 0.1f) {
            radio(R::WheelStopHouston, Q::Next);
            radio(R::WelcomeBackEct, Q::Queue, 2);
            radio(R::NoPostLandingDeltas, Q::Queue, 3);
        }
    }

    // 6. Gear calls while airborne.
    if (!in.WOW) {
        if (in.ArmGear) radio(R::H2000GearArmed, Q::Queue, 1);
        if (in.GearDeployed) {
            radio(R::GearDown, Q::Now);
            radio(R::HereComesTheGear, Q::Next);
        }
    }

    // 7. Chute calls.
    if (in.ChuteDeployed) radio(R::ThereIsTheChute, Q::Next);
    // The same clip is also requested in section 5 below 60 knots, so it can be asked for twice in
    // one step.
    if (in.ChuteJettisoned) radio(R::ThatsTheChute, Q::Next);

    // 8. Tyre squeak and rumble when a wheel's smoothed contact rises through one half.
    const engine::Vector3 contact(in.GearContactML ? 1.0f : 0.0f, in.GearContactN ? 1.0f : 0.0f,
                                  in.GearContactMR ? 1.0f : 0.0f);
    // Moves three quarters of the way to the new contact at each step, whatever the frame time.
    // From 0 a touch gives 0.75 at once, so the sound is not delayed; after full contact one step
    // in the air gives 0.25, and touching again gives 0.8125, which counts as a new touch.
    const engine::Vector3 smoothed = mWheelContact + (contact - mWheelContact) * 0.75f;
    // Comparing with the previous value makes this fire on the rise only, not while the wheel
    // keeps rolling.
    if (smoothed.x > 0.5f && mWheelContact.x <= 0.5f) {
        effect(EAudioClips::SqueakMainLeft, Q::Repeat);
        effect(EAudioClips::RumbleMain, Q::Now);
    }
    if (smoothed.y > 0.5f && mWheelContact.y <= 0.5f) {
        effect(EAudioClips::SqueakNose, Q::Repeat);
        effect(EAudioClips::RumbleNose, Q::Now);
    }
    if (smoothed.z > 0.5f && mWheelContact.z <= 0.5f) {
        effect(EAudioClips::SqueakMainRight, Q::Repeat);
        // Both main wheels share one rumble clip, so a landing on both at once requests it twice.
        effect(EAudioClips::RumbleMain, Q::Now);
    }
    // Stored after all three wheels are tested, because each test needs the value of the step
    // before.
    mWheelContact = smoothed;

    // 9. Gear and chute effects.
    if (in.GearDeployed) {
        // The inside and outside versions are both requested; nothing here asks where the listener
        // is.
        effect(EAudioClips::GearDeploy, Q::Now);
        effect(EAudioClips::GearDeployOutside, Q::Now);
    }
    if (in.ChuteDeployed) {
        effect(EAudioClips::ChuteDeployInside, Q::Now);
        effect(EAudioClips::ChuteDeployOutside, Q::Now);
    }
    if (in.ChuteJettisoned) effect(EAudioClips::ChuteJettisonOutside, Q::Now);

    // 10. Loop levels.
    sounds.SetLoopLevels(LoopLevels::ForAirspeed(V));
}

}  // namespace KORV
