// Finding or creating the one manager of a type, the player-rig registry and the persistence marker.
#include "shell/Singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "shell/DontDestroyOnLoad.h"
#include "shell/PlayerReferenceHolder.h"

namespace shelltest {

// One manager type per scenario: each type has its own statics, as each manager has.
template <int N>
class Manager : public ZELT::Singleton<Manager<N>> {};

}  // namespace shelltest

namespace {

using engine::LogCapture;
using engine::World;
using shelltest::Manager;

// Every line counted in these tests is recognised by this prefix, so entries from other sources do
// not disturb the counts.
const std::string kPrefix = "<color=yellow>Singleton: </color>";
const std::string kDuplicate = kPrefix +
                               "Something went really wrong  - there should never be more than 1 singleton! "
                               "Reopening the scene might fix it.";

// Counts entries, not occurrences: an entry that holds the text twice still adds 1.
int CountContaining(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// One row of the lookup test: how many managers stand in the world before the first call, and
// whether that call has to make one itself.
struct LookupCase {
    const char* name;
    int present;
    bool creates;
    std::string firstLog;  // the line of the first call
};

// The type number is a template parameter because the found instance is kept in statics of the
// type. With one shared type, the first case would leave its state to the next.
template <int N>
void RunLookupCase(const LookupCase& c) {
    SCOPED_TRACE(c.name);
    World world;
    std::vector<Manager<N>*> placed;
    for (int i = 0; i < c.present; ++i) {
        placed.push_back(&world.CreateObject("Placed" + std::to_string(i)).template AddComponent<Manager<N>>());
    }
    // Taken after the placing loop, so a later difference can only come from the lookup.
    const int objectsBefore = static_cast<int>(world.AllObjects().size());

    LogCapture log;
    Manager<N>* first = Manager<N>::Instance();
    ASSERT_NE(first, nullptr);
    // The duplicate message starts with the same prefix, so this count also holds with two
    // present: the error is the only line, with no "using" line beside it.
    EXPECT_EQ(CountContaining(log, kPrefix), 1) << "one line for the first call";
    EXPECT_EQ(CountContaining(log, c.firstLog), 1) << c.firstLog;

    const int objectsAfter = static_cast<int>(world.AllObjects().size());
    if (c.creates) {
        EXPECT_EQ(objectsAfter, objectsBefore + 1);
        EXPECT_EQ(first->object().name(), "(singleton) shelltest.Manager<" + std::to_string(N) + ">");
        EXPECT_TRUE(first->object().IsPersistent());
    } else {
        EXPECT_EQ(objectsAfter, objectsBefore) << "nothing created";
        // With two placed managers either one is accepted; the test does not fix which is found.
        EXPECT_NE(std::find(placed.begin(), placed.end(), first), placed.end());
        EXPECT_FALSE(first->object().IsPersistent());
    }

    // Without this the first call's line would still be counted below.
    log.Clear();
    EXPECT_EQ(Manager<N>::Instance(), first);
    EXPECT_EQ(Manager<N>::Instance(), first);
    EXPECT_EQ(CountContaining(log, kPrefix), 0) << "later calls log nothing";
    EXPECT_EQ(static_cast<int>(world.AllObjects().size()), objectsAfter);
}

TEST(Singleton, LookupWithNoneOneOrTwoPresent) {
    // The number inside the expected text has to match the template argument passed to
    // RunLookupCase below, since the type name becomes part of the message.
    const LookupCase none{"none present", 0, true,
                          kPrefix +
                              "An instance of shelltest.Manager<0> is needed in the scene, so "
                              "'(singleton) shelltest.Manager<0> (engine.Object)' was created with "
                              "DontDestroyOnLoad."};
    const LookupCase one{"one present", 1, false, kPrefix + "Using instance already created: Placed0"};
    const LookupCase two{"two present", 2, false, kDuplicate};
    RunLookupCase<0>(none);
    RunLookupCase<1>(one);
    RunLookupCase<2>(two);
}

// Destroying the instance puts its type into a quitting state in which lookups return null and
// create nothing. The state belongs to one manager type and ends when a manager of that type is
// enabled.
TEST(Singleton, DestructionStopsLookupsUntilOneIsEnabledAgain) {
    World world;
    Manager<10>* made = Manager<10>::Instance();
    ASSERT_NE(made, nullptr);
    Manager<11>* other = Manager<11>::Instance();
    ASSERT_NE(other, nullptr);

    world.Destroy(made->object());
    world.RunFrame();
    // Counted after the frame that follows the destruction, so that only an object made by the
    // lookups could change it.
    const size_t objects = world.AllObjects().size();
    EXPECT_EQ(Manager<10>::Instance(), nullptr);
    EXPECT_EQ(Manager<10>::Instance(), nullptr);
    EXPECT_EQ(world.AllObjects().size(), objects) << "nothing is created while quitting";
    EXPECT_EQ(Manager<11>::Instance(), other) << "another manager type is not affected";

    // A manager that exists but is disabled does not end the quitting state; enabling one does.
    engine::Object& holder = world.CreateObject("Late");
    // Switched off before the component is added; otherwise adding it would enable the manager at
    // once and the disabled case could not be seen.
    holder.SetActive(false);
    auto& late = holder.AddComponent<Manager<10>>();
    EXPECT_EQ(Manager<10>::Instance(), nullptr);
    holder.SetActive(true);
    EXPECT_EQ(Manager<10>::Instance(), &late);
}

// The instance is cleared by the destruction of any manager of the type, not just the one held: b
// goes, a is still alive, and the lookup returns null all the same.
TEST(Singleton, DestroyingADuplicateClearsTheInstanceToo) {
    World world;
    auto& a = world.CreateObject("A").AddComponent<Manager<20>>();
    auto& b = world.CreateObject("B").AddComponent<Manager<20>>();
    ASSERT_EQ(Manager<20>::Instance(), &a);
    world.DestroyImmediate(b);
    EXPECT_EQ(Manager<20>::Instance(), nullptr);
}

// The same type is asked before a world exists and after one has shut down. Both calls return
// null, and the second leaves no object behind in the closed world.
TEST(Singleton, NothingWithoutAWorldOrWhileItShutsDown) {
    EXPECT_EQ(Manager<30>::Instance(), nullptr);
    World world;
    world.Shutdown();
    EXPECT_EQ(Manager<30>::Instance(), nullptr);
    EXPECT_TRUE(world.AllObjects().empty());
}

TEST(PlayerReferenceHolder, FillsOnCreationAndEmptiesOnDisableForGood) {
    World world;
    engine::Object& rig = world.CreateObject("Rig");
    engine::Object& head = world.CreateObject("Head", &rig.transform());
    engine::Object& outside = world.CreateObject("Outside");
    engine::Object& holderObject = world.CreateObject("Holder");
    // The references are copied into the registry on activation, so the object stays inactive
    // until all three are set.
    holderObject.SetActive(false);
    auto& holder = holderObject.AddComponent<ZELT::PlayerReferenceHolder>();
    holder.playerPivot = &rig.transform();
    holder.m_camera = &head.transform();
    holder.m_externalCamera = &outside.transform();
    holderObject.SetActive(true);

    EXPECT_EQ(ZELT::PlayerReferenceHolder::Instance(), &holder);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::PlayerPivot(), &rig.transform());
    EXPECT_EQ(ZELT::PlayerReferenceHolder::Camera(), &head.transform());
    EXPECT_EQ(ZELT::PlayerReferenceHolder::ExternalCamera(), &outside.transform());

    // Enabling the component again does not refill the registry: the copy is made once, on
    // creation, while disabling empties it.
    holder.SetEnabled(false);
    holder.SetEnabled(true);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::Instance(), nullptr);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::PlayerPivot(), nullptr);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::Camera(), nullptr);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::ExternalCamera(), nullptr);

    // A later holder overwrites the registry; destroyed targets read empty.
    engine::Object& second = world.CreateObject("Second");
    second.SetActive(false);
    auto& later = second.AddComponent<ZELT::PlayerReferenceHolder>();
    later.playerPivot = &outside.transform();
    second.SetActive(true);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::Instance(), &later);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::PlayerPivot(), &outside.transform());
    // This holder was given no camera, so the registry has none either.
    EXPECT_EQ(ZELT::PlayerReferenceHolder::Camera(), nullptr);
    // The holder itself lives on here; the entry reads null because the object it points to is
    // gone.
    world.DestroyImmediate(outside);
    EXPECT_EQ(ZELT::PlayerReferenceHolder::PlayerPivot(), nullptr);
}

// The component sits on the child, yet the mark goes to the root of the hierarchy, and the child
// counts as persistent through it.
TEST(DontDestroyOnLoad, MarksItsRootPersistent) {
    World world;
    engine::Object& root = world.CreateObject("Root");
    engine::Object& child = world.CreateObject("Child", &root.transform());
    child.AddComponent<ZELT::SceneManagement::DontDestroyOnLoad>();
    EXPECT_TRUE(root.IsPersistent());
    EXPECT_TRUE(child.IsPersistent());
}

}  // namespace
