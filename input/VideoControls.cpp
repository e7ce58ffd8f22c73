/*
 * Points video players at files in the streaming assets folder, plays one of them to its end, and
 * pauses or resumes a player. Starting a clip sets the source, address and looping, then hands
 * over to a routine that runs across frames: prepare, wait, play, wait, raise EndEvent. The player
 * can vanish during either wait, so the routine tests its handle again after each one.
 */
#include "input/VideoControls.h"

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"

namespace {
std::string StreamingUrl(const std::string& file) {
    // generic_string gives forward slashes on every platform, matching the separator added here.
    return engine::DataFolders::StreamingAssetsPath().generic_string() + "/" + file;
}
}  // namespace

void VideoPlayControl::Start() { PlayStreamingClip(videoFileName, false); }

void VideoPlayControl::PlayStreamingClip(const std::string& videoFile, bool looping) {
    engine::VideoPlayer* player = videoPlayer.get();
    if (!player) {
        engine::Log::Error("Video player is null");
        return;
    }
    // The routine of an earlier clip ends here: the player is about to show another, and that
    // routine would otherwise take the switch for the end of its own video.
    StopRoutine(play_);
    player->SetSource(engine::VideoSource::Url);
    player->SetUrl(StreamingUrl(videoFile));
    player->SetLooping(looping);
    play_ = StartRoutine(PlayVideo());
}

engine::Routine VideoPlayControl::PlayVideo() {
    engine::VideoPlayer* player = videoPlayer.get();
    if (!player) co_return;
    player->SetAudioOutputMode(engine::VideoAudioOutputMode::AudioSource);
    player->SetControlledAudioTrackCount(1);
    player->EnableAudioTrack(0, true);
    // An audio source already assigned to track 0 is kept; otherwise the one on the player's own
    // object is used.
    if (!player->GetTargetAudioSource(0))
        player->SetTargetAudioSource(0, player->object().GetComponent<engine::AudioSource>());
    // Cleared before Prepare, so that the failure of an earlier clip does not end this one.
    failed_ = false;
    engine::Delegate<engine::VideoPlayer*, std::string> onError(
        this, 1, [this](engine::VideoPlayer*, std::string message) {
            failed_ = true;
            engine::Log::Error("VideoPlayControl: cannot play " + message);
        });
    player->errorReceived.Add(onError);
    player->Prepare();
    while (videoPlayer && !videoPlayer->isPrepared() && !failed_) co_await engine::NextFrame{};
    // The handler comes off whether the clip was prepared or failed; with the player gone there is
    // nothing to remove it from.
    if (videoPlayer) videoPlayer->errorReceived.Remove(onError);
    if (!videoPlayer || failed_) co_return;
    videoPlayer->Play();
    while (videoPlayer && videoPlayer->isPlaying()) co_await engine::NextFrame{};
    if (!videoPlayer) co_return;
    EndEvent.Invoke();
}

void VideoFileSets::Start() {
    if (!videoPlayer) return;
    videoPlayer->SetSource(engine::VideoSource::Url);
    videoPlayer->SetUrl(StreamingUrl(videoFileName));
}

void VideoPlayerControl::PauseVideo() {
    if (!videoPlayer) {
        engine::Log::Error("Video player is null");
        return;
    }
    if (videoPlayer->isPlaying()) videoPlayer->Pause();
}

void VideoPlayerControl::ResumeVideo() {
    if (!videoPlayer) {
        engine::Log::Error("Video player is null");
        return;
    }
    // Only a paused player is resumed; one in another state is left as it is.
    if (videoPlayer->isPaused()) videoPlayer->Play();
}
