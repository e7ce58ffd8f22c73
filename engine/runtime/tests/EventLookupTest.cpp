// Events, lookups, messages and the scene primitives.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Checks how subscriptions are identified and raised, how components and objects are found, which
// objects get messages, and what happens to objects when scenes are destroyed or changed. Handlers
// write into a local vector or count their calls, so a test sees order and number. Each lookup,
// message and scene test builds its own world, and the expected counts depend on the objects
// created up to that line.
struct Listener {
    std::vector<std::string>* t;
    std::string id;
    void OnA(int v) { t->push_back(id + ".A" + std::to_string(v)); }
    void OnB(int v) { t->push_back(id + ".B" + std::to_string(v)); }
};

TEST(Events, RemovalRemovesOnlyTheSameOwnerAndMember) {
    std::vector<std::string> t;
    Listener x{&t, "x"}, y{&t, "y"};
    Event<int> e;
    e.Add(&x, &Listener::OnA);
    e.Add(&x, &Listener::OnB);
    e.Add(&y, &Listener::OnA);
    // The list is now x.A, x.B, y.A, x.A. Removing the last match leaves x.A in front; removing
    // the first one would make the raise below end with x.A1 instead.
    e.Add(&x, &Listener::OnA);                  // twice
    EXPECT_TRUE(e.Remove(&x, &Listener::OnA));  // the last one added
    EXPECT_FALSE(e.Remove(&y, &Listener::OnB));
    e.Raise(1);
    EXPECT_EQ(t, (std::vector<std::string>{"x.A1", "x.B1", "y.A1"}));
    EXPECT_TRUE(e.Contains(Delegate<int>(&x, &Listener::OnA)));

    // Plain callables: the delegate value (and its copies) is the identity.
    t.clear();
    // A lambda cannot be compared, so identity comes from the delegate object: the copy "same"
    // matches it, while "lookalike" with the same body does not.
    Delegate<int> d = [&](int v) { t.push_back("lambda" + std::to_string(v)); };
    Delegate<int> same = d;
    Delegate<int> lookalike = [&](int v) { t.push_back("lambda" + std::to_string(v)); };
    // Three member subscriptions are still in the event and would write into the cleared vector at
    // the next raise.
    e.Clear();
    e.Add(d);
    EXPECT_FALSE(e.Remove(lookalike));
    e.Raise(2);
    EXPECT_TRUE(e.Remove(same));
    e.Raise(3);
    EXPECT_EQ(t, std::vector<std::string>{"lambda2"});

    // Explicit identity (owner and key) and the register-flag form.
    t.clear();
    e.Register(Delegate<int>(&x, 7, [&](int) { t.push_back("keyed"); }), true);
    e.Register(Delegate<int>(&y, 7, [&](int) { t.push_back("other owner"); }), true);
    // The callable may be empty here, because removal compares only owner and key. The entry of y
    // has key 7 too and stays, as its owner differs.
    e.Register(Delegate<int>(&x, 7, {}), false);
    e.Raise(0);
    EXPECT_EQ(t, std::vector<std::string>{"other owner"});
    EXPECT_EQ(e.RemoveAll(&y), 1);
    EXPECT_TRUE(e.empty());
}

TEST(Events, RaisingWorksOverASnapshot) {
    Event<> e;
    std::vector<std::string> t;
    Delegate<> second = [&] { t.push_back("second"); };
    Delegate<> added = [&] { t.push_back("added"); };
    // Declared before it is assigned so that the lambda can capture the delegate by reference and
    // remove itself by identity.
    Delegate<> first;
    first = [&] {
        t.push_back("first");
        e.Remove(first);   // unsubscribing itself while raised
        e.Remove(second);  // and a later one: it is not called any more
        e.Add(added);      // called from the next raise on
    };
    e.Add(first);
    e.Add(second);
    // The snapshot holds first and second. The entry for second is checked again before its call
    // and skipped, and added is not in the snapshot, so only "first" is written. Afterwards the
    // event holds added alone.
    e.Raise();
    EXPECT_EQ(t, std::vector<std::string>{"first"});
    t.clear();
    e.Raise();
    EXPECT_EQ(t, std::vector<std::string>{"added"});
}

struct Ping : Component {
    int pings = 0;
    int hits = 0;
    void OnPing(int) { ++pings; }
    void HitByRay() { ++hits; }
    // Handlers are registered in Awake, so a message finds this component only once it has woken.
    void Awake() override { RegisterMessage("HitByRay", &Ping::HitByRay); }
};
// Inherits Awake and with it the handler; as a subclass it shows that lookups for Ping match
// derived types too.
struct LoudPing : Ping {};

TEST(Events, SubscriptionsOfDestroyedComponentsAreDropped) {
    World world;
    Event<int> e;
    Object& o = world.CreateObject("o");
    auto& p = o.AddComponent<Ping>();
    e.Add(&p, &Ping::OnPing);
    e.Raise(1);
    EXPECT_EQ(p.pings, 1);
    DestroyImmediate(o);
    e.Raise(2);  // the component's memory lives to the end of the frame, but it is skipped
    // Nothing called Remove: the event itself dropped the entry of the destroyed component.
    EXPECT_EQ(e.Count(), 0);
}

TEST(Lookups, ComponentsOnSelfChildrenAndParents) {
    World world;
    Object& root = world.CreateObject("root");
    Object& mid = world.CreateObject("mid", &root.transform());
    Object& leaf = world.CreateObject("leaf", &mid.transform());
    auto& loud = leaf.AddComponent<LoudPing>();
    auto& rootPing = root.AddComponent<Ping>();
    // leaf keeps its own active flag but becomes inactive through its parent, which is what the
    // searches below depend on.
    mid.SetActive(false);

    EXPECT_EQ(root.GetComponent<Ping>(), &rootPing);
    EXPECT_EQ(root.GetComponentInChildren<LoudPing>(), nullptr);  // under an inactive object
    EXPECT_EQ(root.GetComponentInChildren<LoudPing>(true), &loud);
    EXPECT_EQ(root.GetComponentsInChildren<Ping>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Ping>().size(), 1u);
    EXPECT_EQ(leaf.GetComponentInParent<Ping>(true), &loud);  // self first
    mid.SetActive(true);
    // mid has no Ping of its own, so the search climbs to root.
    EXPECT_EQ(mid.GetComponentInParent<Ping>(), &rootPing);
    EXPECT_EQ(leaf.GetComponents<Component>().size(), 1u);
}

TEST(Lookups, FindByTypeNameAndTagAcrossScenes) {
    World world;
    Object& a = world.CreateObject("a", 1);
    a.AddComponent<Ping>();
    Object& b = world.CreateObject("b", 2);
    b.AddComponent<LoudPing>();
    b.SetTag("buttonCollider");
    Object& kept = world.CreateObject("kept", 1);
    kept.AddComponent<Ping>();
    world.MarkPersistent(kept);
    Object& off = world.CreateObject("off");
    off.AddComponent<Ping>();
    off.SetActive(false);
    Object& tmpl = world.CreateObject("tmpl", kTemplateScene);
    tmpl.AddComponent<Ping>();

    // Counted are a, b through its subclass, and kept. Including inactive objects adds off and
    // makes 4; tmpl is left out both times.
    EXPECT_EQ(world.FindObjectsOfType<Ping>().size(), 3u);  // subclasses, persistent; not inactive or templates
    EXPECT_EQ(world.FindObjectsOfType<Ping>(true).size(), 4u);
    EXPECT_EQ(world.CountObjectsOfType<LoudPing>(), 1);
    EXPECT_EQ(world.FindObjectOfType<LoudPing>(), b.GetComponent<LoudPing>());
    EXPECT_EQ(world.Find("kept"), &kept);
    EXPECT_EQ(world.Find("off"), nullptr);
    EXPECT_EQ(world.Find("tmpl"), nullptr);
    EXPECT_EQ(world.FindWithTag("buttonCollider"), &b);
    // These are a and kept: b has another tag, off is inactive and tmpl is a template. The child
    // below is created only after this count, as it would be a third.
    EXPECT_EQ(world.FindObjectsWithTag("Untagged").size(), 2u);
    Object& child = world.CreateObject("child", &a.transform());
    EXPECT_EQ(world.Find("a/child"), &child);
    EXPECT_EQ(world.Find("/a/child"), &child);
    EXPECT_EQ(world.Find("/child"), nullptr);  // not a root
    EXPECT_EQ(Find("child"), &child);          // front end on the current world
}

TEST(Lookups, SendMessageReachesRegisteredHandlers) {
    World world;
    Object& o = world.CreateObject("o");
    auto& p = o.AddComponent<Ping>();
    auto& q = o.AddComponent<LoudPing>();
    q.SetEnabled(false);  // disabled components still receive
    EXPECT_TRUE(o.SendMessage("HitByRay"));
    EXPECT_EQ(p.hits, 1);
    EXPECT_EQ(q.hits, 1);
    EXPECT_FALSE(o.SendMessage("Unknown"));
    o.SetActive(false);
    EXPECT_FALSE(o.SendMessage("HitByRay"));
    EXPECT_EQ(p.hits, 1);
    // A copy keeps the handlers, bound to itself.
    o.SetActive(true);
    Ping& copy = world.Instantiate(p);
    EXPECT_TRUE(copy.object().SendMessage("HitByRay"));
    // p had one hit when it was copied, so the copy starts at 1 and reaches 2. That p stays at 1
    // shows the copied handler no longer points at the original.
    EXPECT_EQ(copy.hits, 2);  // copied count plus one
    EXPECT_EQ(p.hits, 1);
}

TEST(Scenes, DestroyASceneKeepsPersistentObjects) {
    World world;
    world.SetActiveScene(5);
    Object& a = world.CreateObject("a");
    Object& child = world.CreateObject("child", &a.transform());
    Object& manager = world.CreateObject("manager");
    Object& managerChild = world.CreateObject("managerChild", &manager.transform());
    world.MarkPersistent(managerChild);  // marks its root
    Object& other = world.CreateObject("other", 6);
    EXPECT_EQ(manager.scene(), kPersistentScene);
    EXPECT_TRUE(managerChild.IsPersistent());
    EXPECT_EQ(world.RootObjects(5), std::vector<Object*>{&a});
    EXPECT_EQ(world.ObjectsInScene(5), (std::vector<Object*>{&a, &child}));

    // Handles are taken before the destruction because the references cannot tell whether their
    // objects still exist.
    Handle<Object> ha = a, hm = manager, ho = other;
    world.DestroyScene(5);
    // Without the second argument, destruction waits for the end of a frame; passing true below
    // empties the handle with no frame in between.
    world.RunFrame();
    EXPECT_FALSE(ha);
    EXPECT_TRUE(hm);
    EXPECT_TRUE(ho);
    world.DestroyScene(6, true);
    EXPECT_FALSE(ho);

    Object& mover = world.CreateObject("mover");
    world.MoveToScene(mover, 9);
    EXPECT_EQ(mover.scene(), 9);
    LogCapture log;
    world.MoveToScene(managerChild, 9);  // not a root
    EXPECT_TRUE(log.Contains("only root objects"));
    // Moving into the template scene makes it dormant.
    mover.AddComponent<Ping>();
    world.MoveToScene(mover, kTemplateScene);
    EXPECT_FALSE(mover.activeInHierarchy());
    // Even a search that includes inactive objects skips the template scene.
    EXPECT_EQ(world.FindObjectOfType<Ping>(true), nullptr);
}

}  // namespace
}  // namespace engine
