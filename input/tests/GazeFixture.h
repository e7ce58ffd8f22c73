// A world with a device layer fed by a timeline, the input hub, a UI controller with its clips
// and a head camera carrying the gaze ray (at the origin, looking along +z, 1 m ray on layer 5).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/World.h"
#include "input/CameraGazeBehaviour.h"
#include "input/S_InputManager.h"
#include "shell/UIController.h"

namespace inputtest {

inline constexpr int kGazeLayer = 5;

struct GazeFixture : ::testing::Test {
    engine::World world;
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    ZELT::Input::S_InputManager* hub = nullptr;
    ZELT::UI::UIController* ui = nullptr;
    engine::AudioSource* uiSource = nullptr;
    engine::Object* camera = nullptr;
    engine::Object* crossHair = nullptr;
    ZELT::Input::Gaze::CameraGazeBehaviour* gaze = nullptr;
    std::vector<std::string> log;

    explicit GazeFixture(bool hubFirst = true) {
        input.AddSource(timeline);
        if (hubFirst) MakeHub();
        engine::Object& uiObject = world.CreateObject("UIController");
        uiSource = &uiObject.AddComponent<engine::AudioSource>();
        uiSource->SetPlayOnAwake(false);
        ui = &uiObject.AddComponent<ZELT::UI::UIController>();
        ui->hoverSound = engine::AudioClip::WithLength("hover", 30.0);
        ui->confirmSound = engine::AudioClip::WithLength("confirm", 30.0);
        camera = &world.CreateObject("Head Camera");
        crossHair = &world.CreateObject("CrossHair", &camera->transform());
        gaze = &camera->AddComponent<ZELT::Input::Gaze::CameraGazeBehaviour>();
        gaze->SetCrossHair(&crossHair->transform());
        gaze->uiInteractionLayer = engine::LayerMask::LayerBit(kGazeLayer);
        if (!hubFirst) MakeHub();
    }

    void MakeHub() { hub = &world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>(); }

    // The clock of the n-th read after the first (the first read is at 0).
    double Read(int n) const { return n * static_cast<double>(world.frameDelta()); }

    // An object with a box collider on the gaze layer, `z` metres ahead of the camera.
    engine::Object& Target(const std::string& name, float z, float x = 0.0f) {
        engine::Object& o = world.CreateObject(name);
        o.SetLayer(kGazeLayer);
        o.transform().SetPosition(engine::Vector3{x, 0.0f, z});
        o.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.2f, 0.2f, 0.02f});
        return o;
    }

    // One-shots of the clip that the UI source has started so far.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& v : uiSource->voices())
            if (v.oneShot && v.clip && v.clip->name() == clip) ++n;
        return n;
    }

    engine::Delegate<> Note(std::string label) {
        return engine::Delegate<>([this, label] { log.push_back(label); });
    }

    void LookAt(engine::Vector3 point) { camera->transform().LookAt(point); }
};

// Marks the end of the frame's per-frame steps ("|update") and late steps ("|late") in a log,
// with the hover and confirm one-shots counted so far.
class PhaseProbe : public engine::Component {
public:
    GazeFixture* f = nullptr;
    int executionOrder() const override { return 1000; }
    void Update() override { Mark("update"); }
    void LateUpdate() override { Mark("late"); }

private:
    void Mark(const std::string& phase) {
        f->log.push_back("|" + phase + " hover=" + std::to_string(f->Played("hover")) +
                         " confirm=" + std::to_string(f->Played("confirm")));
    }
};

}  // namespace inputtest
