/*
 * Looks voice lines up by id and plays them once through the named speaker's first source, and
 * turns a conversation into one waiting routine per line. The delayed form waits first and then
 * takes the same path. Table entries and speakers are therefore resolved when a line is due, not
 * when it is scheduled.
 */
#include "shell/DialogueManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"

namespace ZELT::Audio {

void DialogueManager::OnEnable() { _instance = this; }

void DialogueManager::RemapReferences(const engine::RemapTable& table) {
    for (NamedSpeaker& speaker : speakers) table.Remap(speaker.sources);
}

void DialogueManager::PlayDialogue(std::string_view id) {
    const auto it = _allDialogue.find(id);
    if (it == _allDialogue.end()) {
        engine::Log::Warning("No dialogue listed with id : " + std::string(id));
        return;
    }
    const DialogueSnippet& snippet = it->second;
    engine::AudioSource* source = GetSpeakerByName(snippet.speakerName);
    if (source != nullptr && source->object().activeInHierarchy() && source->enabled()) {
        source->PlayOneShot(snippet.clip);
    }
}

engine::AudioSource* DialogueManager::GetSpeakerByName(std::string_view name) const {
    for (const NamedSpeaker& speaker : speakers) {
        if (speaker.name != name) continue;
        return speaker.sources.empty() ? nullptr : speaker.sources.front().get();
    }
    return nullptr;
}

void DialogueManager::PlayConversation(const TimedDialogue& conversation) {
    for (const TimedDialogueSnippet& snippet : conversation.dialogueSequence) {
        // Times count from this call, not from the previous line: snippets at 0 and 1.5 after a 2
        // s delay start about 2 and 3.5 s after PlayConversationDelayed.
        StartRoutine(PlayAfter(snippet.id, snippet.time));
    }
}

void DialogueManager::PlayConversationDelayed(const TimedDialogue& conversation, float time) {
    StartRoutine(ConversationAfter(conversation, time));
}

// The id is taken by value because the routine resumes when the caller's string may be gone.
engine::Routine DialogueManager::PlayAfter(std::string id, float time) {
    engine::WaitSeconds wait{time};
    co_await wait;
    PlayDialogue(id);
}

engine::Routine DialogueManager::ConversationAfter(TimedDialogue conversation, float time) {
    engine::WaitSeconds wait{time};
    co_await wait;
    PlayConversation(conversation);
}

}  // namespace ZELT::Audio
