// The first slices of the units, doors and puzzles that tasks read, the event types, and the
// photo and hint-icon databases.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "missions/data/MissionData.h"
#include "missions/data/MissionEvents.h"
#include "missions/data/tests/MissionScene.h"

namespace mission_test {
namespace {

// Checks small rules of single parts, without building a MissionScene. The first three tests make
// a bare world and add just the components they need, then drive them by direct calls and read
// their public state. The last test needs no world: it reads two databases from JSON text against
// a picture table. Where waking matters, the object is switched off before its component is added
// and switched on once its fields are set.
TEST(MoveableComponent, NearestNodeEarlierOnTieAndEmptyListKeepsTheCurrent) {
    engine::World world;
    Object& unitObject = world.CreateObject("Unit");
    unitObject.SetActive(false);
    auto& unit = unitObject.AddComponent<Orbital::MoveableComponent>();
    Transform& a = world.CreateObject("A").transform();
    Transform& b = world.CreateObject("B").transform();
    Transform& far = world.CreateObject("Far").transform();
    // A and B are both 1 away from the unit at the origin and Far is 5 away, so only the order of
    // adding can decide between the first two.
    a.SetPosition({1, 0, 0});
    b.SetPosition({-1, 0, 0});
    far.SetPosition({5, 0, 0});
    unit.m_startDockingNode = &far;
    {
        // The braces end this capture before the rest of the test runs.
        engine::LogCapture log;
        unitObject.SetActive(true);
        EXPECT_FALSE(log.Contains("No start docking node assigned to Unit"));
    }
    unit.AddPossibleDockingNode(a);
    unit.AddPossibleDockingNode(b);
    // A repeat is ignored. The list holds three nodes: Far, which got in as the start node, then A
    // and B.
    unit.AddPossibleDockingNode(a);
    EXPECT_EQ(unit.m_possibleDockingNodes.size(), 3u);
    unit.GetCurrentDockingNode();
    EXPECT_EQ(unit.CurrentDockingNode(), &a) << "equal distance: the one added first";
    EXPECT_EQ(unit.m_nodeSwitchTimer, 0.0f);

    // With no candidates left, the search keeps the node it had instead of clearing it.
    unit.m_possibleDockingNodes.clear();
    unit.GetCurrentDockingNode();
    EXPECT_EQ(unit.CurrentDockingNode(), &a);

    std::vector<bool> grips;
    // `true` adds the listener. It then hears true when the unit is gripped and false when it is
    // let go, once each.
    unit.RegisterGripChangedAction([&](bool g) { grips.push_back(g); }, true);
    unit.SwitchComponentState(Data::MoveableComponentState::Gripped);
    unit.SwitchComponentState(Data::MoveableComponentState::Free);
    EXPECT_EQ(grips, (std::vector<bool>{true, false}));

    Object& lost = world.CreateObject("Lost");
    lost.SetActive(false);
    lost.AddComponent<Orbital::MoveableComponent>();
    engine::LogCapture log;
    // Waking without a start node is logged and does not stop the unit from waking.
    lost.SetActive(true);
    EXPECT_TRUE(log.Contains("No start docking node assigned to Lost"));
}

TEST(ConnectableWiring, PluggingNeedsASelectedWireEnd) {
    engine::World world;
    auto& panel = world.CreateObject("Panel").AddComponent<Orbital::ConnectableWiring>();
    auto& port = world.CreateObject("Port").AddComponent<Orbital::ConnectionPortNode>();
    auto& wireEnd = world.CreateObject("Wire").AddComponent<Orbital::WireConnector>();
    port.wire = &world.CreateObject("Plugged");
    wireEnd.wire = &world.CreateObject("Loose");
    panel.ports = {&port};
    panel.wires = {&wireEnd};
    // The balance starts at the second number, 1. The panel has one port, so it takes -3 and the
    // extra 99 goes nowhere.
    panel.Initialize({-4, 1, {-3, 99}, {6}});
    EXPECT_EQ(port.Voltage(), -3);
    EXPECT_FALSE(port.wire->activeSelf());
    panel.CreateConnection(port);
    EXPECT_EQ(panel.m_currentConnections, 0) << "nothing in hand: nothing plugged";
    EXPECT_EQ(panel.VoltageBalance(), 1);

    panel.SelectWireConnector(&wireEnd);
    panel.CreateConnection(port);
    // 1 to start with, -3 from the port and 6 from the wire make 4. The target is -4, and the
    // state below is Connected all the same.
    EXPECT_EQ(panel.VoltageBalance(), 4);
    EXPECT_EQ(port.m_ConnectedWire.get(), &wireEnd);
    EXPECT_TRUE(port.wire->activeSelf());
    EXPECT_FALSE(wireEnd.wire->activeSelf());
    EXPECT_EQ(panel.selectedWireConnector.get(), nullptr);
    EXPECT_EQ(panel.m_ConnectionState(), Orbital::ConnectionState::Connected);

    // Empty voltage lists are accepted even though the panel has a port and a wire.
    panel.Initialize({4, 1, {}, {}});
    EXPECT_EQ(panel.m_currentConnections, 1) << "initialising again keeps the plugged wires";
    EXPECT_EQ(panel.m_ConnectionState(), Orbital::ConnectionState::Connected);
}

TEST(MissionEvents, ListenersAndDoorRegistration) {
    Data::PlayerStateEvent changed;
    std::vector<Orbital::PlayerState> seen;
    changed.AddListener([&](Orbital::PlayerState s) { seen.push_back(s); });
    changed.Invoke(Orbital::PlayerState::RMS);
    EXPECT_EQ(seen, (std::vector<Orbital::PlayerState>{Orbital::PlayerState::RMS}));

    engine::World world;
    auto& door = world.CreateObject("Door").AddComponent<Orbital::HingedInteractable>();
    // A plain struct, not a component: the door event takes any object paired with one of its
    // methods.
    struct Listener {
        int calls = 0;
        bool open = false;
        void OnDoor(Orbital::HingedInteractable*, bool isOpen) {
            ++calls;
            open = isOpen;
        }
    } listener;
    door.RegisterDoorEvent({&listener, &Listener::OnDoor}, true);
    door.OnToggled.Invoke(&door, true);
    // Removal builds a new pair from the same object and method, so pairs are matched by value.
    // The Invoke after it leaves `calls` at 1 and `open` at true.
    door.RegisterDoorEvent({&listener, &Listener::OnDoor}, false);
    door.OnToggled.Invoke(&door, false);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(listener.open);

    Object& inside = world.CreateObject("Inside");
    // The door is closed by default, so the object is hidden as soon as it is handed over.
    door.CullObjectWhenClosed(inside);
    EXPECT_FALSE(inside.activeSelf());
    // Sets the field directly, so no toggle event is sent. An object handed over now stays visible
    // but is still listed for the next closing.
    door.isOpen = true;
    Object& second = world.CreateObject("Second");
    door.CullObjectWhenClosed(second);
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(door.culledWhenClosed.size(), 2u);
}

TEST(ContentDatabases, PhotosAndHintIconsNamePictures) {
    const std::map<std::string, std::shared_ptr<engine::ui::Sprite>, std::less<>> pictures{
        {"Nebula", engine::ui::Sprite::Create(nullptr, "Nebula")},
        {"Grip", engine::ui::Sprite::Create(nullptr, "Grip")}};
    // There is no clip list here, so a null clip reads well but a named one is refused.
    const Data::MissionContent content{nullptr, &pictures};
    // ReadJson takes no content argument; picture and clip names are looked up through this scope,
    // which has to stay alive during the reads.
    const Data::ContentScope scope(content);

    const auto photos = engine::ReadJson<Data::PhotoDatabase>(
        R"({"photoData": [{"image": "Nebula", "description": "A nebula", "isStereo": true,
                           "videoFile": "clips/nebula.mp4", "voClip": null}]})",
        "photos/Gallery.json");
    ASSERT_EQ(photos.photoData.size(), 1u);
    EXPECT_EQ(photos.photoData[0].image.sprite, pictures.at("Nebula"));
    EXPECT_TRUE(photos.photoData[0].isStereo);
    EXPECT_FALSE(photos.photoData[0].voClip);

    const auto icons = engine::ReadJson<Data::OrbitalSpriteDatabase>(
        R"({"hintGrippedColor": {"r": 0.0, "g": 1.0, "b": 0.0, "a": 1.0}, "grippedIcon": "Grip"})", "hints/Icons.json");
    EXPECT_EQ(icons.grippedIcon.sprite, pictures.at("Grip"));
    // An icon left out of the JSON stays empty and is not an error.
    EXPECT_FALSE(icons.rotationIcon);
    EXPECT_FLOAT_EQ(icons.hintGrippedColor.g, 1.0f);

    // One reason each: a picture not in the table, a clip named without a clip list, and an
    // unknown member.
    const char* bad[] = {R"({"photoData": [{"image": "Unknown"}]})", R"({"photoData": [{"voClip": "Talk"}]})",
                         R"({"photoData": [{"caption": "x"}]})"};
    for (const char* text : bad)
        EXPECT_THROW(engine::ReadJson<Data::PhotoDatabase>(text, "photos/Gallery.json"), engine::JsonError) << text;
}

}  // namespace
}  // namespace mission_test
