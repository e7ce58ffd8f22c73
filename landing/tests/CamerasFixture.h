// A small landing scene for the camera component: eleven camera sets, an orbiter with a nose
// pivot, exterior meshes (one a bay door), three landing pivots, the glideslope, a tower pivot,
// the instruments, one interface panel and the crash camera.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/AudioSourcesBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "flight/records/VehicleRecords.h"
#include "input/S_InputManager.h"
#include "landing/CycleCamerasBehaviour.h"
#include "landing/data/PersistentLandingSettings.h"

// Builds a scene around a camera component and hands tests direct pointers into it. The
// constructor resets shared static state and creates the input hub; a test then calls Build(),
// which wires the component while its object is inactive, and StartUp(), which runs frames until
// the component reports that it has started. SwitchTo() and SlotCamera() are of use only after
// Build(), since the component and the camera list do not exist before it. The world owns the
// objects, and the pointers here are borrowed.
class CamerasFixture : public testing::Test {
protected:
    engine::World world;
    engine::Object* host = nullptr;
    CycleCamerasBehaviour* cams = nullptr;
    engine::Object* orbiter = nullptr;
    engine::Object* nose = nullptr;
    engine::Object* landingPivots = nullptr;
    engine::Object* instruments = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* bayDoorFrame = nullptr;
    engine::MeshRenderer* hull = nullptr;
    engine::SkinnedMeshRenderer* skin = nullptr;
    engine::Camera* crashCam = nullptr;
    engine::Camera* foreground = nullptr;      // set 0, camera 1
    engine::Camera* pov = nullptr;             // set 0, camera 0
    // The index is the slot number, so entry 3 is the first camera of set 3.
    std::vector<engine::Camera*> firstCamera;  // camera 0 of each set
    std::vector<engine::Object*> setRoots;
    engine::ui::Text* label = nullptr;
    ZELT::Input::S_InputManager* hub = nullptr;

    CamerasFixture() {
        engine::Time::Reset();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(7);
        KORV::KorvTime::SetInReplay(false);
        VXA::Ground::PersistentLandingSettings::twoDReplays = false;
        // The input hub of the scene (a hub of an earlier world is gone with it).
        hub = &world.CreateObject("InputHub").AddComponent<ZELT::Input::S_InputManager>();
    }
    // These statics outlive the fixture, so a replay flag or menu callback left by one test would
    // reach the next.
    ~CamerasFixture() override {
        KORV::KorvTime::SetInReplay(false);
        VXA::Ground::PersistentLandingSettings::twoDReplays = true;
        CycleCamerasBehaviour::SetMenuControls = nullptr;
    }

    // Builds the scene; `cameraCounts` gives the number of cameras per set (1 by default).
    void Build(bool twoD, bool withAudio = true, std::vector<int> cameraCounts = {}) {
        // Stored before any component of the scene is created, so start-up code already sees the
        // chosen mode.
        VXA::Ground::PersistentLandingSettings::twoDReplays = twoD;
        // A short list is padded with ones and a long one is cut: {3} becomes 3 followed by ones.
        // Set 0 is then raised to at least two cameras, because its second one becomes the
        // foreground camera below.
        cameraCounts.resize(CycleCamerasBehaviour::kSlotCount, 1);
        if (cameraCounts[0] < 2) cameraCounts[0] = 2;

        orbiter = &world.CreateObject("Orbiter");
        orbiter->transform().SetPosition({0.0f, 50.0f, 0.0f});
        nose = &world.CreateObject("NosePivot", &orbiter->transform());
        // The orbiter is not rotated, so the pivot's world position is (0, 50, 10).
        nose->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
        hull = &world.CreateObject("Hull", &orbiter->transform()).AddComponent<engine::MeshRenderer>();
        skin = &world.CreateObject("Skin", &orbiter->transform()).AddComponent<engine::SkinnedMeshRenderer>();
        bayDoorFrame = &world.CreateObject("DoorFrame", &orbiter->transform());
        // The door mesh sits one level below the frame, so a search of the orbiter's direct
        // children would miss it.
        engine::Object& door = world.CreateObject("BayDoorLeft", &bayDoorFrame->transform());
        door.SetTag("BayDoor");
        door.AddComponent<engine::MeshRenderer>();

        landingPivots = &world.CreateObject("LandingCameras");
        landingPivots->SetTag("LandingCameras");
        // World positions along z: one pivot lies behind the orbiter's starting point at z = 0 and
        // two lie ahead.
        const engine::Vector3 pivots[] = {{0, 5, -500}, {0, 5, 300}, {0, 5, 1000}};
        for (int i = 0; i < 3; ++i)
            world.CreateObject("LandingPivot" + std::to_string(i), &landingPivots->transform())
                .transform()
                .SetPosition(pivots[i]);
        world.CreateObject("Glideslope").AddComponent<engine::MeshRenderer>();
        world.CreateObject("Tower").SetTag("ATCPivot");
        world.Find("Tower")->transform().SetPosition({800.0f, 40.0f, 200.0f});

        instruments = &world.CreateObject("Instruments");
        panel = &world.CreateObject("Panel");
        engine::Object& crashRig = world.CreateObject("CrashRig");
        crashCam = &world.CreateObject("CrashCam", &crashRig.transform()).AddComponent<engine::Camera>();
        label = &world.CreateObject("Label").AddComponent<engine::ui::Text>();
        engine::Object& audio = world.CreateObject("Audio");

        host = &world.CreateObject("Cameras");
        // Activation waits until the sets and references are filled in, as creation code run
        // earlier would find them empty.
        host->SetActive(false);
        cams = &host->AddComponent<CycleCamerasBehaviour>();
        if (withAudio) cams->Audio = &audio.AddComponent<KORV::Audio::AudioSourcesBehaviour>();
        for (int i = 0; i < CycleCamerasBehaviour::kSlotCount; ++i) {
            engine::Object& root = world.CreateObject("Set" + std::to_string(i));
            setRoots.push_back(&root);
            CycleCamerasBehaviour::Cameras set;
            set.Name = i == 0 ? "Cockpit" : (i == 1 ? "Follower Camera" : "Slot" + std::to_string(i));
            set.Tag = i == 0 ? "Inside" : "Outside";
            for (int c = 0; c < cameraCounts[static_cast<size_t>(i)]; ++c) {
                // A pivot of its own stands between the set's root and the camera, so moving one
                // camera's pivot leaves its neighbours in the set alone.
                engine::Object& pivot =
                    world.CreateObject("Pivot" + std::to_string(i) + "_" + std::to_string(c), &root.transform());
                engine::Camera& camera =
                    world.CreateObject("Cam" + std::to_string(i) + "_" + std::to_string(c), &pivot.transform())
                        .AddComponent<engine::Camera>();
                if (c == 0) firstCamera.push_back(&camera);
                set.CameraArray.emplace_back(&camera);
            }
            cams->Cams.push_back(set);
        }
        pov = firstCamera[0];
        foreground = cams->Cams[0].CameraArray[1].get();
        // Both values are set before activation, so the component meets them from its first
        // moment.
        pov->SetFieldOfView(60.0f);
        firstCamera[1]->SetNearClipPlane(0.1f);

        cams->OrbiterRootForMeshes = orbiter;
        cams->_orbiterTransform = &orbiter->transform();
        cams->_noseCameraPivotTransform = &nose->transform();
        // Slots 3 to 10 each supply their first camera to one moving view. The order has to match
        // the slot numbers, or SlotCamera() would return a camera other than the one the component
        // moves.
        cams->_flybyCameraTransform = &firstCamera[3]->transform();
        cams->_landingCameraTransform = &firstCamera[4]->transform();
        cams->_orbitCameraTransform = &firstCamera[5]->transform();
        cams->_wheelCameraTransform = &firstCamera[6]->transform();
        cams->_noseCameraTransform = &firstCamera[7]->transform();
        cams->_wingtipCameraTransform = &firstCamera[8]->transform();
        cams->_pingpongCameraTransform = &firstCamera[9]->transform();
        cams->_atcCameraTransform = &firstCamera[10]->transform();
        cams->pOVCamera = pov;
        cams->Instruments = instruments;
        cams->UIScreens.emplace_back(&panel->transform());
        cams->CrashStateCamRoot = crashCam;
        cams->CamUIText = label;
        // The masks differ in one bit: 0x0f is 0x07 plus 0x08, so that layer bit alone tells the
        // two views apart.
        cams->externalWithOrbiterMask = 0x0f;
        cams->externalNoOrbiterMask = 0x07;
        cams->backgroundRT = std::make_shared<engine::RenderTexture>(8, 8);
        cams->foregroundRT = std::make_shared<engine::RenderTexture>(8, 8);
        host->SetActive(true);
    }

    // Runs frames until the start routine has found the pivots and the glideslope.
    void StartUp() {
        // Start-up may span several frames, so up to five are run. A failed assertion here leaves
        // only this helper; the calling test carries on.
        for (int i = 0; i < 5 && !cams->started(); ++i) world.RunFrame();
        ASSERT_TRUE(cams->started());
    }

    ZELT::Input::S_InputManager& Hub() { return *hub; }

    // Writes the index first because the switch takes its target from it. No frame is run and the
    // range is not checked, so the slot must name an existing set.
    void SwitchTo(int slot) {
        cams->ActiveCameraIndex = slot;
        cams->SwitchCameras();
    }

    engine::Transform& SlotCamera(int slot) { return firstCamera[static_cast<size_t>(slot)]->transform(); }
};
