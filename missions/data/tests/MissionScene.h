// A small orbital scene for the mission tests: bound scene objects, an activator, a telescope
// unit with its inert model, a unit that the bay brings up, a payload bay with a carrier and two
// containers (one with a door), and a telescope registry with two wiring bays and a puzzle
// template. Everything is built under one inactive root and then switched on, so each
// component wakes with its references set.
#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "missions/data/Activator.h"
#include "missions/data/ConnectableWiring.h"
#include "missions/data/HingedInteractable.h"
#include "missions/data/HubbleComponentBindings.h"
#include "missions/data/MoveableComponent.h"
#include "missions/data/PayloadBayController.h"
#include "missions/data/SceneTransformBindings.h"

namespace mission_test {

using namespace VXA;
using engine::Object;
using engine::Transform;
using engine::Vector3;

// Builds a live world in its constructor and gives the tests plain pointers into it. Objects come
// first, then the component references between them, then the bay's and the registry's lists.
// Tests drive the scene through those two components or move the objects directly. The pointers
// are borrowed from `world`, so none may be used once the MissionScene is gone.
struct MissionScene {
    engine::World world;
    Object* root = nullptr;
    Object* arm = nullptr;
    Object* master = nullptr;
    Object* lights = nullptr;
    Orbital::Activator* lightSwitch = nullptr;

    Orbital::MoveableComponent* wfpc2 = nullptr;
    // A sibling of the unit under `master`, not its child, so switching the unit's own object
    // leaves the model alone.
    Object* wfpc2Model = nullptr;
    Transform* wfpc2Start = nullptr;
    Orbital::MoveableComponent* rsu = nullptr;  // telescope unit the bay copies
    Transform* rsuStart = nullptr;

    Orbital::PayloadBayController* bay = nullptr;
    Object* carrier = nullptr;
    Object* rsuContainer = nullptr;
    Transform* rsuNode = nullptr;
    Orbital::HingedInteractable* rsuDoor = nullptr;
    Object* stowContainer = nullptr;
    Transform* stowNode = nullptr;

    Data::HubbleComponentBindings* hubble = nullptr;
    Object* puzzleTemplate = nullptr;
    // What the tests check for one wiring bay. The hinge sits on the door object and is kept here
    // only for assertions: the registry entry gets closed, door and parent.
    struct Bay {
        Object* closed;
        Object* door;
        Orbital::HingedInteractable* hinge;
        Transform* parent;
    };
    std::vector<Bay> bays;
    Data::SceneTransformBindings* transforms = nullptr;

    // `parent` must not be null, as it is dereferenced at once. The position is set after
    // parenting, and an omitted one puts the child at zero.
    Object& Make(const char* name, Object* parent, Vector3 position = {}) {
        Object& o = world.CreateObject(name, &parent->transform());
        o.transform().SetPosition(position);
        return o;
    }

    // With the default two bays a third unit's puzzle finds none free. Zero gives a registry
    // without bays.
    explicit MissionScene(int wiringBays = 2) {
        root = &world.CreateObject("Orbital");
        // Anything new that needs wiring belongs between this line and the closing
        // SetActive(true).
        root->SetActive(false);
        arm = &Make("CanadaArm", root, {0, 0, 0});
        master = &Make("Hubble", root, {0, 2, 0});
        lights = &Make("ExteriorLights", root);
        lightSwitch = &lights->AddComponent<Orbital::Activator>();

        Object& wfpcObject = Make("WFPC2", master, {1, 2, 0});
        wfpc2Start = &Make("WFPC2Start", master, {1, 2, 0}).transform();
        wfpc2 = &wfpcObject.AddComponent<Orbital::MoveableComponent>();
        wfpc2->m_startDockingNode = wfpc2Start;
        wfpc2Model = &Make("WFPC2Model", master);
        // Off at first, so a test that finds it on knows the registry showed it.
        wfpc2Model->SetActive(false);

        Object& rsuObject = Make("RSU2_1", master, {3, 2, 0});
        rsuStart = &Make("RSU2_1Start", master, {3, 2, 0}).transform();
        rsu = &rsuObject.AddComponent<Orbital::MoveableComponent>();
        rsu->m_startDockingNode = rsuStart;
        // A child of the unit, unlike the WFPC2 model, so a copy of the unit brings its own
        // renderer along.
        rsu->m_renderer = &Make("RSU2_1Renderer", &rsuObject);

        Object& bayObject = Make("PayloadBay", root);
        carrier = &Make("Carrier", &bayObject);
        rsuContainer = &Make("RSUContainer", carrier);
        // This node and the stowage node lie 3 apart on z (5 and 8), so a unit placed exactly on
        // one has a clear nearest node.
        rsuNode = &Make("RSUNode", rsuContainer, {0, -1, 5}).transform();
        rsuDoor = &Make("RSUDoor", rsuContainer).AddComponent<Orbital::HingedInteractable>();
        stowContainer = &Make("Stowage", carrier);
        stowNode = &Make("StowNode", stowContainer, {0, -1, 8}).transform();
        bay = &bayObject.AddComponent<Orbital::PayloadBayController>();
        // Both containers name this one parent type, so showing either of them depends on the same
        // carrier.
        bay->parentContainers = {{Orbital::ContainerParentType::P_SAC_SM3B, carrier}};
        bay->containers = {
            {Data::ContainerType::RSU2_1_Spawn, rsuContainer, rsuNode, Orbital::ContainerParentType::P_SAC_SM3B},
            {Data::ContainerType::TEMPSTOWAGE, stowContainer, stowNode, Orbital::ContainerParentType::P_SAC_SM3B},
        };

        // Has no parent under `root`, so switching the root on does not reach the template.
        puzzleTemplate = &world.CreateObject("WirePuzzle", engine::kTemplateScene);
        auto& panel = puzzleTemplate->AddComponent<Orbital::ConnectableWiring>();
        Object& portObject = world.CreateObject("Port", &puzzleTemplate->transform());
        auto& port = portObject.AddComponent<Orbital::ConnectionPortNode>();
        // Port and connector each have a wire object of their own: plugging shows the port's and
        // hides the connector's.
        port.wire = &world.CreateObject("PluggedWire", &portObject.transform());
        Object& wireObject = world.CreateObject("WireEnd", &puzzleTemplate->transform());
        auto& wireEnd = wireObject.AddComponent<Orbital::WireConnector>();
        wireEnd.wire = &world.CreateObject("LooseWire", &wireObject.transform());
        // One port and one wire are enough for a puzzle that asks for a single connection.
        panel.ports = {&port};
        panel.wires = {&wireEnd};

        Object& registry = Make("Registry", root);
        for (int i = 0; i < wiringBays; ++i) {
            Object& closed = Make("BayClosed", &registry);
            // Closed panel off and door on is the reverse of what the registry sets on creation,
            // so the creation test cannot pass on the starting state.
            closed.SetActive(false);
            Object& door = Make("BayDoor", &registry);
            auto& hinge = door.AddComponent<Orbital::HingedInteractable>();
            Object& parent = Make("BayParent", &registry);
            bays.push_back({&closed, &door, &hinge, &parent.transform()});
        }
        hubble = &registry.AddComponent<Data::HubbleComponentBindings>();
        // RSU2_1 has no separate model here because its renderer hangs on the unit itself.
        hubble->allComponents = {{Data::HubbleComponentID::WFPC2, wfpc2, wfpc2Model},
                                 {Data::HubbleComponentID::RSU2_1, rsu, nullptr}};
        hubble->wirePuzzlePrefab = puzzleTemplate;
        for (const Bay& b : bays) hubble->m_wiringBays.push_back({b.closed, b.door, b.parent, false});

        transforms = &Make("Bindings", root).AddComponent<Data::SceneTransformBindings>();
        transforms->sceneTransforms = {{Data::SceneObjectID::CanadaArm, &arm->transform()},
                                       {Data::SceneObjectID::H_Master, &master->transform()},
                                       {Data::SceneObjectID::S_ExteriorLighting, &lights->transform()}};
        root->SetActive(true);
    }
};

}  // namespace mission_test
