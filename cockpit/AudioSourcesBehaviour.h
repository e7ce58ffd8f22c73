// The orbiter's sound: twenty audio sources (the radio for the landing calls and
// nineteen effect sources heard in the cockpit or outside the vehicle), one clip
// array per named sound and one play operation per named sound.
//
// Every play request names a queue mode. Each source keeps a played-once list (a
// clip on it may not play on that source again until Reset) and a queue of clips
// that play one by one whenever the source falls idle (serviced each frame).
// Every request that is not blocked is also appended to a process-wide list of
// pending replay entries, which the replay recorder collects once per recorded
// frame; during a replay those entries are handed back and played again through
// the same operations.
//
// Clips are given by a clip-list asset (audio/OrbiterClips): each named sound
// has a file name and a length in seconds. A sound whose file is absent plays as
// silence of its stated length, so the queue timing is the same either way.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipList.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Json.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

// ---- The named sounds and the sources, as lists the declarations below expand ----

// The effect sounds, in the order of their enumeration.
// The clip lists keep their hand-made layout.
// clang-format off
#define KORV_AUDIO_EFFECT_CLIPS(X)                                                                                  \
    X(WindLoop)                                                                                                     \
    X(Wind) X(GearDeploy) X(FlightdeckLoop) X(GearDeployOutside) X(SqueakMainLeft) X(SqueakMainRight) X(SqueakNose) \
        X(RumbleMain) X(RumbleNose) X(ChuteDeployOutside) X(ChuteJettisonOutside) X(ChuteDeployInside)

// The radio calls, in the order of their enumeration.
#define KORV_AUDIO_RADIO_CLIPS(X)                                                                                    \
    X(H1000)                                                                                                         \
    X(H12000) X(H14000) X(H2000GearArmed) X(H2000Preflare) X(H20SecToLeftHandRollCorrected) X(H20SecToRightHandRoll) \
        X(H3000) X(ThreeKnacker) X(O321RollingLeft) X(O321RollingRight) X(H400) X(H500) X(H5000) X(H600) X(H6000)    \
            X(H700) X(H7000) X(H8000) X(H9000) X(About7SecLeftRollEditedCorrected) X(About7SecRightRollEdited)       \
                X(AddedOne) X(AddedTwo) X(AltitudeIsGood) X(AltitudeLooksGood) X(AtlantisHoustonCopyFieldInSight)    \
                    X(AtlantisHoustonEnergyApproachingHac) X(AtlantisHoustonOnAt180) X(AtlantisHoustonYoureOnAt90)   \
                        X(ComingDownOnBallBar) X(ComingUpOnThe180) X(CopyOnAt180) X(CopyOnAt90) X(Derotating)        \
                            X(Explosion) X(Five) X(Four) X(GearDown) X(HereComesTheGear) X(HoustonRunwayIsInSight)   \
                                X(IAmDitchingThemAsWell) X(IAmDitchingUpForNow) X(IAmGonnaDeclutterDown)             \
                                    X(IHavePrettyDarnGoodOverlays) X(ISee2On2) X(LittleInside) X(LittleOutside)      \
                                        X(LooksGood) X(NotYet) X(NoPostLandingDeltas) X(Ok) X(Okay) X(Ok40000)       \
                                            X(Ok5000YourRadarGoodMyRadarGood) X(OkComing16000ForMls) X(OkTouch)      \
                                                X(OnGlideslope) X(OnTheHac) X(Passing12000) X(SeeTheNoseComingUp)    \
                                                    X(Seven) X(Six) X(SpeedbreaksMoving3) X(StandByOnTheChute)       \
                                                        X(ThatsTheChute) X(ThereIsTheChute) X(ThereWeGo) X(The100Ft) \
                                                            X(ThirtyTwoThirty) X(Three) X(Touch) X(TwoFiftyFive)     \
                                                                X(WelcomeBackEct) X(WelcomeBackEdwards)              \
                                                                    X(WheelStopHouston) X(YoureOnAndOn)              \
                                                                        X(YouCanStartSetItDown) X(YouGotIt)

// The twenty sources (field Source + name), in order.
#define KORV_AUDIO_SOURCES(X)                                                                                  \
    X(Radio)                                                                                                   \
    X(AirframeWindInside) X(GearWindInside) X(AirframeWindOutside) X(GearWindOutside) X(FlightdeckInside)      \
        X(GearDeployInside) X(GearDeployOutside) X(ApuOutside) X(TireSqueakMainLeftInside)                     \
            X(TireSqueakMainRightInside) X(TireSqueakNoseInside) X(TireSqueakMainLeftOutside)                  \
                X(TireSqueakMainRightOutside) X(TireSqueakNoseOutside) X(RumbleMainInside) X(RumbleNoseInside) \
                    X(ChuteDeployOutside) X(ChuteJettisonOutside) X(ChuteDeployInside)
// clang-format on

#define KORV_AUDIO_ENUM_VALUE_(name) name,

namespace KORV::Audio {

// The queue mode of a play request.
enum class EAudioPriority : std::int32_t { Idle = 0, Now = 1, Next = 2, Queue = 3, Repeat = 4 };

namespace Setup {

enum class EAudioClips : std::int32_t { KORV_AUDIO_EFFECT_CLIPS(KORV_AUDIO_ENUM_VALUE_) };
enum class ERadioClips : std::int32_t { KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_ENUM_VALUE_) };
#undef KORV_AUDIO_ENUM_VALUE_

inline constexpr int kAudioClipCount = 13;
inline constexpr int kRadioClipCount = 79;

// The value's name ("GearDeploy", "H8000"); an empty text outside the enumeration.
const char* ToString(EAudioClips clip);
const char* ToString(ERadioClips clip);

}  // namespace Setup

// ---- The clip-list asset ----

// One named sound: its file (relative to the asset's folder; may be empty) and its
// length in seconds (the length of the silence played when the file is absent).
// The engine's clip-list records.
using ClipListEntry = engine::AudioClipListEntry;
using ClipList = engine::AudioClipList;

// The asset naming the orbiter's 92 sounds (assets/audio/OrbiterClips.json).
inline constexpr std::string_view kOrbiterClipListAsset = "audio/OrbiterClips";

class AudioSourcesBehaviour : public engine::Component {
public:
    using ClipArray = std::vector<std::shared_ptr<engine::AudioClip>>;

    // One recorded play request (also a member of each replay frame in replay files).
    struct AudioReplayEntry {
        enum class ClipType : std::int32_t { AUDIO = 0, RADIO = 1 };

        ClipType mClipType = ClipType::AUDIO;
        std::int32_t mClip = 0;  // the clip's enumeration value
        EAudioPriority Queue = EAudioPriority::Idle;
        std::int32_t Priority = 0;

        // Sets the clip type and value from a clip enumeration value; a value of any
        // other kind is refused with std::invalid_argument
        // "Expecting Setup.EAudioClips or Setup.ERadioClips, got <type>".
        void SetValue(Setup::EAudioClips value);
        void SetValue(Setup::ERadioClips value);
        template <class E>
        void SetValue(E) {
            RefuseValue(typeid(E));
        }

        bool operator==(const AudioReplayEntry&) const = default;

    private:
        [[noreturn]] static void RefuseValue(const std::type_info& type);
    };

    // The entries of one replay frame, in request order.
    struct AudioReplayFrame {
        std::vector<AudioReplayEntry> Entries;

        // Appends a pending entry (clip value, queue mode, priority) to the process-wide
        // list; refuses values that are not clip enumerations, as SetValue does.
        template <class E>
        static void Add(E value, EAudioPriority queue, std::int32_t priority) {
            AudioReplayEntry entry;
            entry.SetValue(value);
            entry.Queue = queue;
            entry.Priority = priority;
            mEntries.push_back(entry);
        }
        // A frame holding the pending entries in order; the pending list is emptied.
        static AudioReplayFrame Collect();
        // Plays every entry again on `b`, in order: RADIO entries through
        // Play(ERadioClips), AUDIO entries through Play(EAudioClips), with their queue
        // mode and priority. Entries of another clip type are skipped; an AUDIO entry
        // of Wind (which has no play operation) is skipped with a warning.
        void Play(AudioSourcesBehaviour& b) const;

        bool operator==(const AudioReplayFrame&) const = default;

    private:
        // The pending entries of the whole process (main thread only).
        static inline std::vector<AudioReplayEntry> mEntries;
    };

    AudioSourcesBehaviour();
    AudioSourcesBehaviour(const AudioSourcesBehaviour&) = default;

    // ---- Clip arrays (element 0 is the clip played; assigned from the clip list) ----
#define KORV_AUDIO_CLIP_FIELD_(name) ClipArray Clips##name;
    KORV_AUDIO_EFFECT_CLIPS(KORV_AUDIO_CLIP_FIELD_)
    KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_CLIP_FIELD_)
#undef KORV_AUDIO_CLIP_FIELD_

    // ---- Sources (made on the component's own object at wake when not set) ----
#define KORV_AUDIO_SOURCE_FIELD_(name) engine::Handle<engine::AudioSource> Source##name;
    KORV_AUDIO_SOURCES(KORV_AUDIO_SOURCE_FIELD_)
#undef KORV_AUDIO_SOURCE_FIELD_

    // Optional listeners, enabled and disabled with their groups.
    engine::Handle<engine::AudioListener> ListenerInside;
    engine::Handle<engine::AudioListener> ListenerOutside;

    // ---- Play operations: one per named sound ----
#define KORV_AUDIO_PLAY_DECL_(name) void Play##name(EAudioPriority _queue, std::int32_t _prio);
    KORV_AUDIO_EFFECT_CLIPS(KORV_AUDIO_PLAY_DECL_)
    KORV_AUDIO_RADIO_CLIPS(KORV_AUDIO_PLAY_DECL_)
#undef KORV_AUDIO_PLAY_DECL_

    // The member of that value with the same queue mode and priority; a value outside
    // the enumeration does nothing. Play(EAudioClips::Wind) throws std::logic_error, as
    // PlayWind does.
    void Play(Setup::EAudioClips _collection, EAudioPriority _queue, std::int32_t _prio);
    void Play(Setup::ERadioClips _collection, EAudioPriority _queue, std::int32_t _prio);

    // Empties the played-once list and the queue of every source. Playing sources go
    // on; the pending replay entries stay.
    void Reset();

    // Mute or unmute a group of sources (muted sources go on playing) and enable or
    // disable the group's listener when it is set.
    void EnableInside();
    void DisableInside();
    void EnableOutside();
    void DisableOutside();
    // "Inside" or "Outside"; any other tag throws std::invalid_argument
    // "Invalid Audio Tag selected".
    void Enable(std::string_view _tag);
    void Disable(std::string_view _tag);

    // ---- Clips ----
    // The array of a named sound (std::out_of_range outside the enumeration).
    ClipArray& Clips(Setup::EAudioClips clip);
    ClipArray& Clips(Setup::ERadioClips clip);
    // Puts each listed clip into element 0 of its array: the WAV file at
    // soundFolder / File when it exists and reads, else a silent clip of the stated
    // length. Unknown names, duplicates, bad lengths and file names that leave the
    // folder are logged and skipped; sounds the list does not name keep their
    // arrays. Returns the number of arrays assigned. Call it before the component
    // wakes so that the looping sources get their clips.
    int AssignClips(const ClipList& list, const std::filesystem::path& soundFolder);
    // Loads the clip-list asset from the application's asset store and assigns its
    // clips (sound files beside the asset). False, with the error logged, when the
    // asset cannot be loaded or the list has a fault (engine::CheckAudioClipList).
    bool LoadClips(std::string_view asset = kOrbiterClipListAsset);

    // ---- Hooks ----
    // Makes the missing sources and sets up all twenty; starts the three loops
    // that play from the start (airframe wind inside and outside, flight deck).
    void Awake() override;
    // Plays the head of each source's queue when the source is idle.
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    enum class Group { None, Inside, Outside };
    struct SourceSetup;
    // The twenty sources with their lists and wake-up settings, in order.
    static const std::array<SourceSetup, 20>& SourceTable();

    using PlayedList = std::vector<std::shared_ptr<engine::AudioClip>>;
    using ClipQueue = std::deque<std::shared_ptr<engine::AudioClip>>;

    // The queue-mode rule for element 0 of `clips` on one source. True when the
    // request was not blocked (the caller records it).
    bool PlayOn(const ClipArray& clips, int clipIndex, const engine::Handle<engine::AudioSource>& source,
                PlayedList& played, ClipQueue& queue, EAudioPriority mode);
    void PlayRadio(Setup::ERadioClips value, const ClipArray& clips, EAudioPriority queue, std::int32_t prio);
    // A one-source or two-source effect member.
    void PlayEffect(Setup::EAudioClips value, const ClipArray& clips, EAudioPriority queue, std::int32_t prio,
                    const engine::Handle<engine::AudioSource>& first, PlayedList& firstPlayed, ClipQueue& firstQueue);
    // Starts a looping source's own clip when it is not playing.
    static void StartLoop(const engine::Handle<engine::AudioSource>& source);
    void SetGroup(Group group, bool enabled);
    // Warns once per array that has no element (its member is skipped).
    bool CheckNotEmpty(const ClipArray& clips, int clipIndex);

#define KORV_AUDIO_SOURCE_LISTS_(name) \
    PlayedList mSourcePlayed##name;    \
    ClipQueue mSourceQueue##name;
    KORV_AUDIO_SOURCES(KORV_AUDIO_SOURCE_LISTS_)
#undef KORV_AUDIO_SOURCE_LISTS_

    // Arrays already reported empty (effect clips first, then radio calls).
    std::array<bool, Setup::kAudioClipCount + Setup::kRadioClipCount> mEmptyWarned{};
};

SHUTTLE_JSON_RECORD(AudioSourcesBehaviour::AudioReplayEntry, mClipType, mClip, Queue, Priority)
SHUTTLE_JSON_RECORD(AudioSourcesBehaviour::AudioReplayFrame, Entries)

using AudioReplayEntry = AudioSourcesBehaviour::AudioReplayEntry;
using AudioReplayFrame = AudioSourcesBehaviour::AudioReplayFrame;

}  // namespace KORV::Audio
