/*
 * Plays the orbiter's radio calls and vehicle sounds through twenty audio sources, described by
 * one static table that the setup, update, mute and reset code loops over. A request enters
 * through Play or a PlayX method and reaches PlayOn, which checks the source's played list and
 * then starts, queues or drops the clip; Update later feeds queued clips to sources that have
 * fallen silent. Accepted one-shot requests are also put on a pending replay list, which a replay
 * frame collects and can play back through the same Play methods. Loops bypass the lists and the
 * replay and are simply started once. Clips must be assigned before Awake for the loops to get
 * them, whereas one-shots read their clip array at the moment of the request.
 */
#include "cockpit/AudioSourcesBehaviour.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Files.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"

namespace KORV::Audio {

using engine::AudioSource;
using engine::Handle;
using Setup::EAudioClips;
using Setup::ERadioClips;

namespace {

// Turns each entry of a clip list into a quoted name plus a comma. The enum values index these
// arrays directly, so list order and enum order must agree. A list longer than the count fails to
// compile, but a shorter one would leave null names at the end.
#define KORV_AUDIO_NAME_(name) #name,
constexpr std::array<const char*, Setup::kAudioClipCount> kAudioClipNames = {KORV_AUDIO_EFFECT_CLIPS(KORV_AUDIO_NAME_)};
constexpr std::array<const char*, Setup::kRadioClipCount> kRadioClipNames = {KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_NAME_)};
#undef KORV_AUDIO_NAME_

// Index of an effect clip in the combined numbering (effects first, then radio calls).
constexpr int EffectIndex(EAudioClips clip) { return static_cast<int>(clip); }
// Radio calls follow the effects: with N effects, radio value 3 becomes N + 3. This single number
// indexes both the warned flags and the assigned flags, so an effect and a radio call with equal
// enum values do not collide.
constexpr int RadioIndex(ERadioClips clip) { return Setup::kAudioClipCount + static_cast<int>(clip); }

// Gives the name of the member array for log messages, for example "ClipsWind" for the effect
// Wind. There is no range check, so the index must come from EffectIndex, RadioIndex or a loop
// bounded by the two counts.
std::string ClipArrayName(int clipIndex) {
    const char* name = clipIndex < Setup::kAudioClipCount
                           ? kAudioClipNames[static_cast<size_t>(clipIndex)]
                           : kRadioClipNames[static_cast<size_t>(clipIndex - Setup::kAudioClipCount)];
    return std::string("Clips") + name;
}

std::string Demangle(const std::type_info& type) {
    int status = 0;
    // Called with a null buffer, the function allocates the result with malloc, so it has to be
    // released with free and not delete. The text is copied into a std::string before that, and
    // freeing a null pointer after a failed call does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return out;
}

}  // namespace

namespace Setup {

const char* ToString(EAudioClips clip) {
    // The value may have been cast from a plain number, so both ends are checked. An unknown value
    // gives an empty string rather than null, which callers can print or append directly.
    const auto i = static_cast<std::int32_t>(clip);
    return i >= 0 && i < kAudioClipCount ? kAudioClipNames[static_cast<size_t>(i)] : "";
}

const char* ToString(ERadioClips clip) {
    const auto i = static_cast<std::int32_t>(clip);
    return i >= 0 && i < kRadioClipCount ? kRadioClipNames[static_cast<size_t>(i)] : "";
}

}  // namespace Setup

// ---- replay entries ---------------------------------------------------------------------------

void AudioSourcesBehaviour::AudioReplayEntry::SetValue(EAudioClips value) {
    // Tag and number have to be set together: the same number stands for different sounds in the
    // two enums, and playback picks the enum by the tag alone.
    mClipType = ClipType::AUDIO;
    mClip = static_cast<std::int32_t>(value);
}

void AudioSourcesBehaviour::AudioReplayEntry::SetValue(ERadioClips value) {
    mClipType = ClipType::RADIO;
    mClip = static_cast<std::int32_t>(value);
}

void AudioSourcesBehaviour::AudioReplayEntry::RefuseValue(const std::type_info& type) {
    throw std::invalid_argument("Expecting Setup.EAudioClips or Setup.ERadioClips, got " + Demangle(type));
}

AudioSourcesBehaviour::AudioReplayFrame AudioSourcesBehaviour::AudioReplayFrame::Collect() {
    AudioReplayFrame frame;
    // Swapping with the new frame's empty list hands over the pending entries without copying them
    // and leaves the pending list empty, so an entry lands in one frame only.
    frame.Entries.swap(mEntries);
    return frame;
}

// Playback goes through the normal request rule, including the played lists. A clip that this
// behaviour has already played is therefore refused again unless Reset was called in between.
void AudioSourcesBehaviour::AudioReplayFrame::Play(AudioSourcesBehaviour& b) const {
    // The plays below append to the pending list, which is never this frame's Entries.
    for (const AudioReplayEntry& e : Entries) {
        switch (e.mClipType) {
            case AudioReplayEntry::ClipType::RADIO:
                // The stored number is cast unchecked; Play ignores values outside its enum, so an
                // unknown number is silent and does not stop the remaining entries.
                b.Play(static_cast<ERadioClips>(e.mClip), e.Queue, e.Priority);
                break;
            case AudioReplayEntry::ClipType::AUDIO:
                if (static_cast<EAudioClips>(e.mClip) == EAudioClips::Wind) {
                    // Nothing records this sound, so such an entry comes from an edited or
                    // foreign file: skip it rather than stop the replay.
                    engine::Log::Warning("Replay audio entry Wind skipped: the Wind sound has no play operation");
                    break;
                }
                b.Play(static_cast<EAudioClips>(e.mClip), e.Queue, e.Priority);
                break;
            default: break;
        }
    }
}

// ---- sources ------------------------------------------------------------------------------------

struct AudioSourcesBehaviour::SourceSetup {
    const char* name;
    // Pointers to members rather than to objects, so the one static table serves all instances;
    // the loops apply them with this->*.
    Handle<AudioSource> AudioSourcesBehaviour::*source;
    PlayedList AudioSourcesBehaviour::*played;
    ClipQueue AudioSourcesBehaviour::*queue;
    // Sources in group None, here just the radio, are not touched by the inside and outside
    // switches and stay audible in both views.
    Group group;
    bool loop;
    float volume;
    // Set for the looping sources only. One-shot sources need no clip of their own because
    // PlayOneShot is handed one with each request.
    ClipArray AudioSourcesBehaviour::*clipAtWake;  // nullptr: none
    // True for the two airframe wind loops and the flight deck loop. The gear wind and rumble
    // loops wait for StartLoop.
    bool playFromWake;
};

const std::array<AudioSourcesBehaviour::SourceSetup, 20>& AudioSourcesBehaviour::SourceTable() {
    using B = AudioSourcesBehaviour;
    constexpr Group N = Group::None;
    constexpr Group I = Group::Inside;
    constexpr Group O = Group::Outside;
// Builds a row by pasting the name onto Source, mSourcePlayed and mSourceQueue, so a new source
// needs all three members under the same name.
#define KORV_AUDIO_ROW_(name, group, loop, volume, clip, play)                                                    \
    SourceSetup {                                                                                                 \
#name, &B::Source##name, &B::mSourcePlayed##name, &B::mSourceQueue##name, group, loop, volume, clip, play \
    }
    // Built on the first call and shared afterwards. The size must match the number of rows: a
    // missing row would compile but leave null member pointers, which the loops over the table
    // would then apply.
    static const std::array<SourceSetup, 20> table = {
        KORV_AUDIO_ROW_(Radio, N, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(AirframeWindInside, I, true, 0.4f, &B::ClipsWindLoop, true),
        KORV_AUDIO_ROW_(GearWindInside, I, true, 1.0f, &B::ClipsWind, false),
        KORV_AUDIO_ROW_(AirframeWindOutside, O, true, 1.0f, &B::ClipsWind, true),
        KORV_AUDIO_ROW_(GearWindOutside, O, true, 1.0f, &B::ClipsWind, false),
        KORV_AUDIO_ROW_(FlightdeckInside, I, true, 1.0f, &B::ClipsFlightdeckLoop, true),
        KORV_AUDIO_ROW_(GearDeployInside, I, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(GearDeployOutside, O, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(ApuOutside, O, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(TireSqueakMainLeftInside, I, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(TireSqueakMainRightInside, I, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(TireSqueakNoseInside, I, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(TireSqueakMainLeftOutside, O, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(TireSqueakMainRightOutside, O, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(TireSqueakNoseOutside, O, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(RumbleMainInside, I, true, 1.0f, &B::ClipsRumbleMain, false),
        KORV_AUDIO_ROW_(RumbleNoseInside, I, true, 1.0f, &B::ClipsRumbleNose, false),
        KORV_AUDIO_ROW_(ChuteDeployOutside, O, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(ChuteJettisonOutside, O, false, 1.0f, nullptr, false),
        KORV_AUDIO_ROW_(ChuteDeployInside, I, false, 1.0f, nullptr, false),
    };
#undef KORV_AUDIO_ROW_
    return table;
}

// Gives each clip array one null element, so index 0 exists before clips are assigned.
// CheckNotEmpty looks at the element count and not at the pointer, so it reports just those arrays
// that were emptied afterwards.
AudioSourcesBehaviour::AudioSourcesBehaviour() {
#define KORV_AUDIO_ONE_ELEMENT_(name) Clips##name.resize(1);
    KORV_AUDIO_EFFECT_CLIPS(KORV_AUDIO_ONE_ELEMENT_)
    KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_ONE_ELEMENT_)
#undef KORV_AUDIO_ONE_ELEMENT_
}

void AudioSourcesBehaviour::Awake() {
    for (const SourceSetup& s : SourceTable()) {
        Handle<AudioSource>& field = this->*s.source;
        // A source already set is kept and merely reconfigured; a component is added only where
        // the handle is empty. Until this has run, requests on an unset source are refused by
        // PlayOn.
        if (!field) field = &object().AddComponent<AudioSource>();
        AudioSource& source = *field;
        source.SetLoop(s.loop);
        source.SetVolume(s.volume);
        // Only the three loops that run from the start may start by themselves; a source
        // that is enabled after this (set in the scene, later in the activation order)
        // then starts when it is enabled.
        source.SetPlayOnAwake(s.playFromWake);
        // The loop clip is taken here once. Assigning clips after Awake changes the array but not
        // the clip held by the source, so loops would keep the old one while one-shots pick up the
        // new one.
        if (s.clipAtWake) {
            const ClipArray& clips = this->*s.clipAtWake;
            source.SetClip(clips.empty() ? nullptr : clips[0]);
        }
        // Starts the source directly only if it is active now; one that is still disabled relies
        // on the play-on-awake flag set above.
        if (s.playFromWake && source.isActiveAndEnabled()) source.Play();
    }
}

// Starts at most one queued clip per source and call, and only when that source is silent, so
// queued radio calls follow one another instead of overlapping. The clips were entered in the
// played list when they were queued, so they are not checked again here.
void AudioSourcesBehaviour::Update() {
    for (const SourceSetup& s : SourceTable()) {
        ClipQueue& queue = this->*s.queue;
        if (queue.empty()) continue;
        const Handle<AudioSource>& source = this->*s.source;
        // When the source is gone or busy the queue is left as it is, and the clip waits for a
        // later call.
        if (!source || source->isPlaying()) continue;
        // The clip is moved out before pop_front destroys the element it came from.
        std::shared_ptr<engine::AudioClip> clip = std::move(queue.front());
        queue.pop_front();
        source->PlayOneShot(std::move(clip));
    }
}

void AudioSourcesBehaviour::RemapReferences(const engine::RemapTable& table) {
    // Handles in the source table are covered automatically, but the two listeners are not part of
    // it and are listed by hand. Another handle field outside the table would need its own line
    // here.
    for (const SourceSetup& s : SourceTable()) table.Remap(this->*s.source);
    table.Remap(ListenerInside);
    table.Remap(ListenerOutside);
}

// Makes the sounds available again, as for a new flight. Sounds already running are not stopped,
// and the flags for the empty-array warnings stay set, so those warnings are not repeated.
void AudioSourcesBehaviour::Reset() {
    for (const SourceSetup& s : SourceTable()) {
        (this->*s.played).clear();
        (this->*s.queue).clear();
    }
}

// Mutes instead of stopping: loops keep running, and one-shots requested while muted still count
// as played. Switching one group leaves the other as it is, so changing the view takes two calls.
// Only Inside and Outside may be passed, since every other group would select the outside
// listener.
void AudioSourcesBehaviour::SetGroup(Group group, bool enabled) {
    for (const SourceSetup& s : SourceTable()) {
        if (s.group != group) continue;
        if (AudioSource* source = (this->*s.source).get()) source->SetMute(!enabled);
    }
    const Handle<engine::AudioListener>& listener = group == Group::Inside ? ListenerInside : ListenerOutside;
    if (listener) listener->SetEnabled(enabled);
}

void AudioSourcesBehaviour::EnableInside() { SetGroup(Group::Inside, true); }
void AudioSourcesBehaviour::DisableInside() { SetGroup(Group::Inside, false); }
void AudioSourcesBehaviour::EnableOutside() { SetGroup(Group::Outside, true); }
void AudioSourcesBehaviour::DisableOutside() { SetGroup(Group::Outside, false); }

// The tag must match exactly, including case; anything else throws and changes nothing.
void AudioSourcesBehaviour::Enable(std::string_view _tag) {
    if (_tag == "Inside") {
        EnableInside();
    } else if (_tag == "Outside") {
        EnableOutside();
    } else {
        throw std::invalid_argument("Invalid Audio Tag selected");
    }
}

void AudioSourcesBehaviour::Disable(std::string_view _tag) {
    if (_tag == "Inside") {
        DisableInside();
    } else if (_tag == "Outside") {
        DisableOutside();
    } else {
        throw std::invalid_argument("Invalid Audio Tag selected");
    }
}

// ---- the queue-mode rule ------------------------------------------------------------------------

bool AudioSourcesBehaviour::CheckNotEmpty(const ClipArray& clips, int clipIndex) {
    if (!clips.empty()) return true;
    // Requests may repeat on many consecutive steps, so a flag per clip limits the warning to one
    // for the life of this object.
    bool& warned = mEmptyWarned[static_cast<size_t>(clipIndex)];
    if (!warned) {
        warned = true;
        engine::Log::Warning(ClipArrayName(clipIndex) + " has no clip: its play requests are skipped");
    }
    return false;
}

// Decides the fate of a one-shot request. Example: while A sounds, Queue B, Queue C and then Next
// D leave the queue as D, B, C; a further Next E gives E, D, B, C, so the latest Next goes first.
// True means the request passed the checks, not that a sound started: in Idle mode on a busy
// source nothing plays, yet the result is true and the callers record it.
bool AudioSourcesBehaviour::PlayOn(const ClipArray& clips, int clipIndex, const Handle<AudioSource>& source,
                                   PlayedList& played, ClipQueue& queue, EAudioPriority mode) {
    if (!CheckNotEmpty(clips, clipIndex)) return false;
    AudioSource* s = source.get();
    if (!s) return false;  // not woken yet, or the source was destroyed
    const std::shared_ptr<engine::AudioClip>& clip = clips[0];
    // Compares the shared pointers, so a clip counts as played when it is the same object,
    // whichever request brought it. The list belongs to the source: a clip played inside can still
    // be played outside.
    if (std::find(played.begin(), played.end(), clip) != played.end()) return false;
    if (s->isPlaying()) {
        switch (mode) {
            case EAudioPriority::Now:
                // Only the current sound is cut off. The queue is kept, and its clips go on once
                // this one has ended.
                s->Stop();
                s->PlayOneShot(clip);
                played.push_back(clip);
                break;
            case EAudioPriority::Next:
                queue.push_front(clip);
                // Entered when queued, not when heard; otherwise the same request on the next step
                // would queue the clip a second time.
                played.push_back(clip);
                break;
            case EAudioPriority::Queue:
                queue.push_back(clip);
                played.push_back(clip);
                break;
            // Starts the clip on the busy source without entering it in the played list, so it can
            // be requested again. On a silent source the branch below does enter it, and later
            // requests are refused until Reset, even in this mode.
            case EAudioPriority::Repeat: s->PlayOneShot(clip); break;
            default:  // Idle and unknown modes: nothing while the source is busy
                break;
        }
    } else {
        // On a silent source the mode makes no difference. This includes the moment between the
        // end of one clip and the next Update, when a new request can start ahead of clips that
        // are still queued.
        s->PlayOneShot(clip);
        played.push_back(clip);
    }
    return true;
}

// All radio calls share one source, one played list and one queue, which is what lets the modes
// order them among themselves. The priority number has no effect on playing and is only stored in
// the replay entry.
void AudioSourcesBehaviour::PlayRadio(ERadioClips value, const ClipArray& clips, EAudioPriority queue,
                                      std::int32_t prio) {
    if (PlayOn(clips, RadioIndex(value), SourceRadio, mSourcePlayedRadio, mSourceQueueRadio, queue)) {
        AudioReplayFrame::Add(value, queue, prio);
    }
}

// Works on the one source it is given. A sound heard both inside and outside calls this twice, and
// each source that accepts adds its own entry, so a single request can leave two equal replay
// entries.
void AudioSourcesBehaviour::PlayEffect(EAudioClips value, const ClipArray& clips, EAudioPriority queue,
                                       std::int32_t prio, const Handle<AudioSource>& source, PlayedList& played,
                                       ClipQueue& sourceQueue) {
    if (PlayOn(clips, EffectIndex(value), source, played, sourceQueue, queue)) {
        AudioReplayFrame::Add(value, queue, prio);
    }
}

// Leaves a running loop alone, so the caller may ask on every step. Neither the played list nor
// the replay is involved, so a stopped loop can be started again without Reset.
void AudioSourcesBehaviour::StartLoop(const Handle<AudioSource>& source) {
    if (AudioSource* s = source.get(); s && !s->isPlaying()) s->Play();
}

// ---- the play operations ------------------------------------------------------------------------

#define KORV_AUDIO_RADIO_PLAY_DEF_(name)                                                \
    void AudioSourcesBehaviour::Play##name(EAudioPriority _queue, std::int32_t _prio) { \
        PlayRadio(ERadioClips::name, Clips##name, _queue, _prio);                       \
    }
// Defines one PlayX method for each radio call in the list; each needs a clip array with the
// matching name.
KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_RADIO_PLAY_DEF_)
#undef KORV_AUDIO_RADIO_PLAY_DEF_

void AudioSourcesBehaviour::PlayWindLoop(EAudioPriority, std::int32_t) {
    // Starts the two gear wind sources, whose clip from Awake is ClipsWind. The airframe wind
    // loops are already started by Awake.
    StartLoop(SourceGearWindInside);
    StartLoop(SourceGearWindOutside);
}

void AudioSourcesBehaviour::PlayWind(EAudioPriority, std::int32_t) {
    // The method has to exist because the dispatch table in Play takes a member for each effect in
    // the list. Requesting Wind through Play therefore throws, which is why replay filters it out
    // first.
    throw std::logic_error("PlayWind is not implemented");
}

void AudioSourcesBehaviour::PlayGearDeploy(EAudioPriority _queue, std::int32_t _prio) {
    PlayEffect(EAudioClips::GearDeploy, ClipsGearDeploy, _queue, _prio, SourceGearDeployInside,
               mSourcePlayedGearDeployInside, mSourceQueueGearDeployInside);
    PlayEffect(EAudioClips::GearDeploy, ClipsGearDeploy, _queue, _prio, SourceGearDeployOutside,
               mSourcePlayedGearDeployOutside, mSourceQueueGearDeployOutside);
}

void AudioSourcesBehaviour::PlayFlightdeckLoop(EAudioPriority, std::int32_t) { StartLoop(SourceFlightdeckInside); }

void AudioSourcesBehaviour::PlayGearDeployOutside(EAudioPriority _queue, std::int32_t _prio) {
    // Uses the same outside source, played list and queue as PlayGearDeploy but a different clip
    // array. If both are requested, the second finds the source busy and its mode decides whether
    // it waits, cuts in or is dropped.
    PlayEffect(EAudioClips::GearDeployOutside, ClipsGearDeployOutside, _queue, _prio, SourceGearDeployOutside,
               mSourcePlayedGearDeployOutside, mSourceQueueGearDeployOutside);
}

void AudioSourcesBehaviour::PlaySqueakMainLeft(EAudioPriority _queue, std::int32_t _prio) {
    PlayEffect(EAudioClips::SqueakMainLeft, ClipsSqueakMainLeft, _queue, _prio, SourceTireSqueakMainLeftInside,
               mSourcePlayedTireSqueakMainLeftInside, mSourceQueueTireSqueakMainLeftInside);
    // The inside and outside sources are both asked whichever view is active, so a change of view
    // during the sound finds the other one already running.
    PlayEffect(EAudioClips::SqueakMainLeft, ClipsSqueakMainLeft, _queue, _prio, SourceTireSqueakMainLeftOutside,
               mSourcePlayedTireSqueakMainLeftOutside, mSourceQueueTireSqueakMainLeftOutside);
}

void AudioSourcesBehaviour::PlaySqueakMainRight(EAudioPriority _queue, std::int32_t _prio) {
    PlayEffect(EAudioClips::SqueakMainRight, ClipsSqueakMainRight, _queue, _prio, SourceTireSqueakMainRightInside,
               mSourcePlayedTireSqueakMainRightInside, mSourceQueueTireSqueakMainRightInside);
    PlayEffect(EAudioClips::SqueakMainRight, ClipsSqueakMainRight, _queue, _prio, SourceTireSqueakMainRightOutside,
               mSourcePlayedTireSqueakMainRightOutside, mSourceQueueTireSqueakMainRightOutside);
}

void AudioSourcesBehaviour::PlaySqueakNose(EAudioPriority _queue, std::int32_t _prio) {
    PlayEffect(EAudioClips::SqueakNose, ClipsSqueakNose, _queue, _prio, SourceTireSqueakNoseInside,
               mSourcePlayedTireSqueakNoseInside, mSourceQueueTireSqueakNoseInside);
    PlayEffect(EAudioClips::SqueakNose, ClipsSqueakNose, _queue, _prio, SourceTireSqueakNoseOutside,
               mSourcePlayedTireSqueakNoseOutside, mSourceQueueTireSqueakNoseOutside);
}

void AudioSourcesBehaviour::PlayRumbleMain(EAudioPriority, std::int32_t) { StartLoop(SourceRumbleMainInside); }

void AudioSourcesBehaviour::PlayRumbleNose(EAudioPriority, std::int32_t) { StartLoop(SourceRumbleNoseInside); }

void AudioSourcesBehaviour::PlayChuteDeployOutside(EAudioPriority _queue, std::int32_t _prio) {
    PlayEffect(EAudioClips::ChuteDeployOutside, ClipsChuteDeployOutside, _queue, _prio, SourceChuteDeployOutside,
               mSourcePlayedChuteDeployOutside, mSourceQueueChuteDeployOutside);
}

void AudioSourcesBehaviour::PlayChuteJettisonOutside(EAudioPriority _queue, std::int32_t _prio) {
    PlayEffect(EAudioClips::ChuteJettisonOutside, ClipsChuteJettisonOutside, _queue, _prio, SourceChuteJettisonOutside,
               mSourcePlayedChuteJettisonOutside, mSourceQueueChuteJettisonOutside);
}

void AudioSourcesBehaviour::PlayChuteDeployInside(EAudioPriority _queue, std::int32_t _prio) {
    PlayEffect(EAudioClips::ChuteDeployInside, ClipsChuteDeployInside, _queue, _prio, SourceChuteDeployInside,
               mSourcePlayedChuteDeployInside, mSourceQueueChuteDeployInside);
}

void AudioSourcesBehaviour::Play(EAudioClips _collection, EAudioPriority _queue, std::int32_t _prio) {
    using Member = void (AudioSourcesBehaviour::*)(EAudioPriority, std::int32_t);
#define KORV_AUDIO_MEMBER_(name) &AudioSourcesBehaviour::Play##name,
    // The enum value is the index, so the members are generated from the same list as the names
    // and array pointers to keep the three in step.
    static constexpr std::array<Member, Setup::kAudioClipCount> members = {KORV_AUDIO_EFFECT_CLIPS(KORV_AUDIO_MEMBER_)};
#undef KORV_AUDIO_MEMBER_
    const auto i = static_cast<std::int32_t>(_collection);
    // Values outside the enum are ignored without a message, unlike in Clips, which throws.
    if (i < 0 || i >= Setup::kAudioClipCount) return;
    (this->*members[static_cast<size_t>(i)])(_queue, _prio);
}

void AudioSourcesBehaviour::Play(ERadioClips _collection, EAudioPriority _queue, std::int32_t _prio) {
    using Member = void (AudioSourcesBehaviour::*)(EAudioPriority, std::int32_t);
#define KORV_AUDIO_MEMBER_(name) &AudioSourcesBehaviour::Play##name,
    static constexpr std::array<Member, Setup::kRadioClipCount> members = {KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_MEMBER_)};
#undef KORV_AUDIO_MEMBER_
    const auto i = static_cast<std::int32_t>(_collection);
    if (i < 0 || i >= Setup::kRadioClipCount) return;
    (this->*members[static_cast<size_t>(i)])(_queue, _prio);
}

// ---- clips --------------------------------------------------------------------------------------

AudioSourcesBehaviour::ClipArray& AudioSourcesBehaviour::Clips(EAudioClips clip) {
#define KORV_AUDIO_ARRAY_(name) &AudioSourcesBehaviour::Clips##name,
    static constexpr std::array<ClipArray AudioSourcesBehaviour::*, Setup::kAudioClipCount> arrays = {
        KORV_AUDIO_EFFECT_CLIPS(KORV_AUDIO_ARRAY_)};
#undef KORV_AUDIO_ARRAY_
    const auto i = static_cast<std::int32_t>(clip);
    // A reference has to be returned and there is no array to refer to, so a bad value throws
    // here.
    if (i < 0 || i >= Setup::kAudioClipCount) {
        throw std::out_of_range("No effect clip with value " + std::to_string(i));
    }
    return this->*arrays[static_cast<size_t>(i)];
}

AudioSourcesBehaviour::ClipArray& AudioSourcesBehaviour::Clips(ERadioClips clip) {
#define KORV_AUDIO_ARRAY_(name) &AudioSourcesBehaviour::Clips##name,
    static constexpr std::array<ClipArray AudioSourcesBehaviour::*, Setup::kRadioClipCount> arrays = {
        KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_ARRAY_)};
#undef KORV_AUDIO_ARRAY_
    const auto i = static_cast<std::int32_t>(clip);
    if (i < 0 || i >= Setup::kRadioClipCount) {
        throw std::out_of_range("No radio clip with value " + std::to_string(i));
    }
    return this->*arrays[static_cast<size_t>(i)];
}

// Fills element 0 of the arrays by entry name and returns how many sounds got a clip. Bad entries
// are logged and skipped, and arrays without a usable entry keep what they held before.
int AudioSourcesBehaviour::AssignClips(const ClipList& list, const std::filesystem::path& soundFolder) {
    constexpr int kTotal = Setup::kAudioClipCount + Setup::kRadioClipCount;
    std::array<bool, kTotal> assigned{};
    int silent = 0;
    for (const ClipListEntry& entry : list.Clips) {
        int index = -1;
        // Stops at the first match. Effects are searched first, so a name present in both lists
        // would mean the effect.
        for (int i = 0; i < Setup::kAudioClipCount && index < 0; ++i) {
            if (entry.Name == kAudioClipNames[static_cast<size_t>(i)]) index = i;
        }
        for (int i = 0; i < Setup::kRadioClipCount && index < 0; ++i) {
            if (entry.Name == kRadioClipNames[static_cast<size_t>(i)]) index = Setup::kAudioClipCount + i;
        }
        if (index < 0) {
            engine::Log::Warning("Clip list: no orbiter sound is named \"" + entry.Name + "\"; entry skipped");
            continue;
        }
        // The flag is set only after a clip has been stored, so the first usable entry wins: one
        // skipped for its length does not block a later valid entry of the same name.
        if (assigned[static_cast<size_t>(index)]) {
            engine::Log::Warning("Clip list: \"" + entry.Name + "\" is listed more than once; later entry skipped");
            continue;
        }
        // The finite check is needed for NaN, which would pass the comparison with zero. A length
        // of exactly 0 is accepted.
        if (!std::isfinite(entry.Length) || entry.Length < 0.0f) {
            engine::Log::Warning("Clip list: \"" + entry.Name + "\" has no valid length; entry skipped");
            continue;
        }
        std::shared_ptr<engine::AudioClip> clip =
            engine::MakeListedClip(entry, soundFolder, {.silence = engine::ListedSilence::LengthOnly});
        if (!clip->hasSampleData()) ++silent;
        ClipArray& array = index < Setup::kAudioClipCount
                               ? Clips(static_cast<EAudioClips>(index))
                               : Clips(static_cast<ERadioClips>(index - Setup::kAudioClipCount));
        // The constructor's element may have been removed since, so it is restored before the
        // write. Further elements are left alone.
        if (array.empty()) array.resize(1);
        array[0] = std::move(clip);
        assigned[static_cast<size_t>(index)] = true;
    }

    int count = 0;
    std::string missing;
    for (int i = 0; i < kTotal; ++i) {
        if (assigned[static_cast<size_t>(i)]) {
            ++count;
        } else {
            missing += (missing.empty() ? "" : ", ") + ClipArrayName(i);
        }
    }
    if (!missing.empty()) engine::Log::Warning("Clip list names no clip for " + missing);
    if (silent > 0) {
        engine::Log::Message("Orbiter audio: " + std::to_string(silent) + " of " + std::to_string(count) +
                             " clips have no sound file and play as silence of their stated length");
    }
    return count;
}

// Returns false if the list cannot be loaded or fails the check, and in both cases no clip array
// has been changed. True means that the list was accepted, not that all sounds have a clip, since
// the count from AssignClips is not used.
bool AudioSourcesBehaviour::LoadClips(std::string_view asset) {
    engine::AssetStore& store = engine::AssetStore::Default();
    std::shared_ptr<const ClipList> list = store.TryLoad<ClipList>(asset);
    if (!list) return false;
    // Sound files are looked up beside the list: for the asset "a/b/list" the folder is a/b under
    // the store's root.
    const std::filesystem::path folder = store.Root() / std::filesystem::path(asset).parent_path();
    // Checks the whole list before the first assignment, so a faulty list cannot leave the arrays
    // half replaced.
    if (const std::string fault = engine::CheckAudioClipList(*list, folder); !fault.empty()) {
        engine::Log::Error("Clip list \"" + std::string(asset) + "\": " + fault);
        return false;
    }
    AssignClips(*list, folder);
    return true;
}

}  // namespace KORV::Audio
