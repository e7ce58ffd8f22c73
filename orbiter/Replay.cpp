/*
 * Turns the vehicle's state into frames held in a ring, returns them in time order, and blends two
 * frames into an in-between pose. Recording and reading share the write index and the wrap count,
 * which together tell where the oldest surviving frame sits. Blending touches neither; it works
 * only on the two frames passed in. Blending a frame hands its nested records to their own Lerp
 * functions with t already clamped.
 */
#include "orbiter/Replay.h"

#include <stdexcept>
#include <string>

#include "engine/physics/Rigidbody.h"

namespace KORV {

using engine::Mathf;
using engine::Vector3;

Replay::VehicleConfiguration Replay::VehicleConfiguration::Lerp(const VehicleConfiguration& a,
                                                                const VehicleConfiguration& b, float t) {
    t = Mathf::Clamp01(t);
    VehicleConfiguration r;
    r.LeftElevonDeflection = Mathf::Lerp(a.LeftElevonDeflection, b.LeftElevonDeflection, t);
    r.RightElevonDeflection = Mathf::Lerp(a.RightElevonDeflection, b.RightElevonDeflection, t);
    r.LeftRudderDeflection = Mathf::Lerp(a.LeftRudderDeflection, b.LeftRudderDeflection, t);
    r.RightRudderDeflection = Mathf::Lerp(a.RightRudderDeflection, b.RightRudderDeflection, t);
    r.VehiclePosition = Vector3::Lerp(a.VehiclePosition, b.VehiclePosition, t);
    // Quaternion::Lerp flips b when the dot product is negative, so the pose takes
    // the shorter way and never passes through a zero-length quaternion.
    r.VehicleRotation = engine::Quaternion::Lerp(a.VehicleRotation, b.VehicleRotation, t);
    r.VehicleVelocity = Vector3::Lerp(a.VehicleVelocity, b.VehicleVelocity, t);
    r.Airspeed = Mathf::Lerp(a.Airspeed, b.Airspeed, t);
    r.VehicleAngularVelocity = Vector3::Lerp(a.VehicleAngularVelocity, b.VehicleAngularVelocity, t);
    return r;
}

Replay::ReplayFrame Replay::ReplayFrame::Lerp(const ReplayFrame& a, const ReplayFrame& b, float t) {
    t = Mathf::Clamp01(t);
    ReplayFrame r;
    r.time = Mathf::Lerp(a.time, b.time, t);
    r.wind = Vector3::Lerp(a.wind, b.wind, t);
    r.hudConfig = HudBehaviour::HudConfig::Lerp(a.hudConfig, b.hudConfig, t);
    r.pfdConfig = Instruments::PrimaryFlightDisplay::Lerp(a.pfdConfig, b.pfdConfig, t);
    r.vehicleConfig = VehicleConfiguration::Lerp(a.vehicleConfig, b.vehicleConfig, t);
    // Sounds and wheel effects are discrete events with no halfway value, so they stay a's even at
    // t = 1, where the numbers have reached b's.
    r.audioFrame = a.audioFrame;
    r.particleActions = a.particleActions;
    r.wingtipData = WingtipData::Lerp(a.wingtipData, b.wingtipData, t);
    return r;
}

Replay::Replay(int capacity) {
    // The check must come before the cast below, which would turn a negative capacity into a huge
    // size. Zero would leave RecordFrame no slot to write.
    if (capacity <= 0) throw std::invalid_argument("Replay capacity must be positive, got " + std::to_string(capacity));
    mFrames.resize(static_cast<std::size_t>(capacity));
}

void Replay::RecordFrame(const HudBehaviour::HudConfig& hud, const Instruments::PrimaryFlightDisplay& pfd,
                         const OutputChannels& outputs, const engine::Rigidbody& body, Vector3 airflow, float airspeed,
                         std::vector<UniversalWheelLandingGear::ParticleAction> actions, const WingtipData& wingtips) {
    // The wrap waits for the next write, so an exactly full ring still has its index at Capacity()
    // and an unchanged wrap count. With capacity 3, the fourth frame resets the index to 0, goes
    // into slot 0 and leaves index 1, wraps 1: a count of 1 + 1 x 3 = 4.
    if (mWriteIndex >= Capacity()) {
        mWriteIndex = 0;
        ++mWraps;
    }
    // Slots are reused after a wrap, so a field left unassigned here would keep its value from the
    // previous lap.
    ReplayFrame& f = mFrames[static_cast<std::size_t>(mWriteIndex)];
    f.time = KorvTime::SimulatedTime();
    f.wind = airflow;
    f.hudConfig = hud;
    f.pfdConfig = pfd;
    VehicleConfiguration& v = f.vehicleConfig;
    v.LeftElevonDeflection = outputs.LeftElevonDeflection;
    v.RightElevonDeflection = outputs.RightElevonDeflection;
    v.LeftRudderDeflection = outputs.LeftRudderDeflection;
    v.RightRudderDeflection = outputs.RightRudderDeflection;
    v.VehiclePosition = body.position();
    v.VehicleRotation = body.rotation();
    v.VehicleVelocity = body.velocity();
    v.Airspeed = airspeed;
    v.VehicleAngularVelocity = body.angularVelocity();
    f.audioFrame = Audio::AudioSourcesBehaviour::AudioReplayFrame::Collect();
    f.particleActions = std::move(actions);
    f.wingtipData = wingtips;
    ++mWriteIndex;
}

std::vector<Replay::ReplayFrame> Replay::GetFrames() const {
    if (mWraps == 0) return {mFrames.begin(), mFrames.begin() + mWriteIndex};
    std::vector<ReplayFrame> out;
    out.reserve(mFrames.size());
    // After a wrap the oldest frame is at the write index. With capacity 3 and four frames
    // written, the index is 1: slots 1 and 2 come first, then slot 0, giving frames 2, 3, 4. If
    // the index equals the capacity, this range is empty and the next one copies the whole ring.
    out.insert(out.end(), mFrames.begin() + mWriteIndex, mFrames.end());
    out.insert(out.end(), mFrames.begin(), mFrames.begin() + mWriteIndex);
    return out;
}

}  // namespace KORV
