/*
 * Keeps one static list of waiting voice lines and feeds it, one line per check, to an audio
 * source. EnqueueDialogue creates the queue object on demand and appends; a repeating check
 * started in OnEnable takes a line off the front when its source is idle, and OnDisable stops it.
 * Because the list is static, waiting lines do not belong to the component that plays them.
 */
#include "shell/DialogueQueue.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace ZELT::Audio {

void DialogueQueue::EnqueueDialogue(std::shared_ptr<engine::AudioClip> clip, float pitch, float volume) {
    if (!_instance) CreateObjects();
    // The Instance's flag decides; without a world there is no Instance, and the line is added
    // with the waiting ones kept.
    if (DialogueQueue* queue = _instance.get(); queue != nullptr && queue->skipRemaining) {
        _queuedDialogue.clear();
    }
    _queuedDialogue.push_back({std::move(clip), pitch, volume});
}

void DialogueQueue::CreateObjects() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        engine::Log::Error("DialogueQueue: no world to create the dialogue queue in");
        return;
    }
    engine::Object& holder = world->CreateObject("[Dialogue Queue]");
    world->MarkPersistent(holder);
    _instance = &holder.AddComponent<DialogueQueue>();
}

void DialogueQueue::Awake() {
    // The source must exist before OnEnable fetches it.
    if (object().GetComponent<engine::AudioSource>() == nullptr) object().AddComponent<engine::AudioSource>();
}

void DialogueQueue::OnEnable() {
    m_audioSource = object().GetComponent<engine::AudioSource>();
    InvokeRepeating(&DialogueQueue::CheckDialogueQueue, kFirstCheck, kCheckInterval);
}

void DialogueQueue::OnDisable() { CancelInvoke(&DialogueQueue::CheckDialogueQueue); }

void DialogueQueue::CheckDialogueQueue() {
    engine::AudioSource* source = m_audioSource.get();
    if (_queuedDialogue.empty() || source == nullptr || source->isPlaying()) return;
    AudioPitchVolume line = std::move(_queuedDialogue.front());
    _queuedDialogue.pop_front();
    source->SetClip(line.m_clip);
    source->SetPitch(line.m_pitch);
    source->SetVolume(line.m_volume);
    source->Play();
}

}  // namespace ZELT::Audio
