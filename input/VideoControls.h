// Components of the video scenes: a player of a streaming-assets file that raises EndEvent when
// it has finished (and carries the hold-to-leave gesture), a component that only points a player
// at a file, and a pause and resume pair.
#pragma once

#include <string>

#include "engine/events/PersistentEvent.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/video/VideoPlayer.h"
#include "input/HoldToLeave.h"

class VideoPlayControl : public ZELT::Input::HoldToLeaveGesture {
public:
    engine::Handle<engine::VideoPlayer> videoPlayer;
    std::string videoFileName;
    engine::PersistentEvent<> EndEvent;

    void Start() override;
    // A file that cannot be prepared logs an error naming it and ends the routine (no EndEvent).
    void PlayStreamingClip(const std::string& videoFile, bool looping);

private:
    engine::Routine PlayVideo();
    bool failed_ = false;
    engine::RoutineHandle play_;
};

class VideoFileSets : public engine::Component {
public:
    engine::Handle<engine::VideoPlayer> videoPlayer;
    std::string videoFileName;

    void Start() override;
};

class VideoPlayerControl : public engine::Component {
public:
    engine::Handle<engine::VideoPlayer> videoPlayer;

    void PauseVideo();
    void ResumeVideo();
};
