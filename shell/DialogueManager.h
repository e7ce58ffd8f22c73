// Plays voice lines by id on named speakers, and timed conversations whose lines start at their
// own offsets from the call. The manager enabled last is the Instance.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "shell/TimedDialogue.h"

namespace ZELT::Audio {

struct DialogueSnippet {
    std::string text;
    std::shared_ptr<engine::AudioClip> clip;
    std::string speakerName;
};

struct NamedSpeaker {
    std::string name;
    // The first source is the speaker's voice.
    std::vector<engine::Handle<engine::AudioSource>> sources;
};

class DialogueManager : public engine::Component {
public:
    using DialogueTable = std::map<std::string, DialogueSnippet, std::less<>>;

    // The manager enabled last; never cleared (reads empty once that manager is destroyed).
    static DialogueManager* Instance() { return _instance.get(); }

    DialogueTable& AllDialogue() { return _allDialogue; }
    const DialogueTable& AllDialogue() const { return _allDialogue; }
    void SetAllDialogue(DialogueTable table) { _allDialogue = std::move(table); }

    // Set by the scene builder.
    std::vector<NamedSpeaker> speakers;

    void OnEnable() override;
    void RemapReferences(const engine::RemapTable& table) override;

    // Plays the line once over its speaker's voice (lines on one speaker may overlap). A line
    // whose speaker is missing, inactive or disabled is skipped silently; an id that is not in
    // AllDialogue is skipped with a warning.
    void PlayDialogue(std::string_view id);
    // The first source of the first speaker with exactly this name; nullptr when no speaker has
    // the name or the speaker has no source.
    engine::AudioSource* GetSpeakerByName(std::string_view name) const;
    // Starts every line of the conversation at its time (scaled seconds from now).
    void PlayConversation(const TimedDialogue& conversation);
    // Waits `time` scaled seconds, then PlayConversation.
    void PlayConversationDelayed(const TimedDialogue& conversation, float time);

private:
    engine::Routine PlayAfter(std::string id, float time);
    engine::Routine ConversationAfter(TimedDialogue conversation, float time);

    inline static engine::Handle<DialogueManager> _instance;
    DialogueTable _allDialogue;
};

}  // namespace ZELT::Audio
