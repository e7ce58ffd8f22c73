// Weak handles and copies of object trees.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Checks that weak handles read empty once their target is destroyed, and that copying an object
// tree redirects the references inside it. Instantiation copies the components, lets each one
// remap its references, and only then runs the creation hooks, so Awake already sees the copied
// tree. A template scene holds the original in the main test, which keeps it from waking and lets
// the values prove that only the copy ran.
struct Part : Component {
    int value = 0;
};
// The copy is asked for this type later, which shows that copying keeps the derived type and not
// just the Part base.
struct SpecialPart : Part {};

TEST(Handles, ReadEmptyOnceTheTargetIsDestroyed) {
    World world;
    Object& root = world.CreateObject("root");
    Object& child = world.CreateObject("child", &root.transform());
    Part& part = child.AddComponent<Part>();
    Part& other = root.AddComponent<Part>();

    Handle<Object> hRoot = root, hChild = child;
    Handle<Part> hPart = part;
    Handle<Component> hBase = hPart;  // converts to a base
    Handle<Transform> hTransform = child.transform();
    Handle<Part> hOther = other;
    EXPECT_EQ(hPart.get(), &part);
    EXPECT_TRUE(hBase == hPart);

    // Deferred: everything still reads until the end of the frame.
    Destroy(root);
    EXPECT_TRUE(hRoot && hChild && hPart && hTransform);
    EXPECT_TRUE(root.IsDestroying());
    world.RunFrame();
    for (bool alive : {static_cast<bool>(hRoot), static_cast<bool>(hChild), static_cast<bool>(hPart),
                       static_cast<bool>(hBase), static_cast<bool>(hTransform), static_cast<bool>(hOther)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(hPart.get(), nullptr);
    EXPECT_TRUE(hPart == nullptr);
    // IsSet stays true for a handle whose target is gone, and is false for one that was never
    // assigned, as checked at the end; the bool test alone cannot tell the two apart.
    EXPECT_TRUE(hPart.IsSet());

    // Immediate destruction of a component; its object lives on.
    Object& o = world.CreateObject("o");
    Handle<Part> p = o.AddComponent<Part>();
    Handle<Object> ho = o;
    DestroyImmediate(*p);
    EXPECT_FALSE(p);
    EXPECT_TRUE(ho);
    // The lookup skips the component at once, while the component count is checked only after the
    // next frame has run.
    EXPECT_EQ(o.GetComponent<Part>(), nullptr);
    world.RunFrame();
    EXPECT_EQ(o.componentCount(), 0);

    // Shutdown empties the rest.
    world.Shutdown();
    EXPECT_FALSE(ho);

    Handle<Part> never;
    EXPECT_FALSE(never);
    EXPECT_FALSE(never.IsSet());
}

TEST(Handles, CopiesOfAHandleShareTheTargetAndTheStaticPattern) {
    // A static handle that outlives the world (as statics that other scenes reach do).
    static Handle<Part> instance;
    {
        World world;
        instance = world.CreateObject("o").AddComponent<Part>();
        Handle<Part> copy = instance;
        EXPECT_TRUE(copy);
    }
    EXPECT_FALSE(instance);
}

// A component of the template that refers into the template and outside it.
struct Wiring : Component {
    // The handles, the raw pointer and the vector cover each kind of reference that
    // RemapReferences passes to the table.
    Handle<Object> childObject;
    Handle<Part> childPart;
    Handle<Transform> childTransform;
    Handle<Object> outside;
    Part* rawSibling = nullptr;
    std::vector<Handle<Part>> parts;
    std::unique_ptr<int> notCopied;  // makes the copy constructor explicit below
    // -1 means Awake has not run, -2 that it ran without a live childPart; otherwise it holds the
    // child's value.
    int awakeSawChildValue = -1;
    int payload = 0;

    Wiring() = default;
    // A unique_ptr member deletes the implicit copy constructor, so this one lists what to carry
    // over. notCopied and awakeSawChildValue are left out and start at null and -1 in the copy. A
    // new member must be added here, and in RemapReferences too if it refers to an object or
    // component.
    Wiring(const Wiring& o)
        : Component(o),
          childObject(o.childObject),
          childPart(o.childPart),
          childTransform(o.childTransform),
          outside(o.outside),
          rawSibling(o.rawSibling),
          parts(o.parts),
          payload(o.payload) {}

    // Right after copying, these members still point into the template. The table swaps those
    // whose target was copied along and leaves others, such as outside, as they are.
    void RemapReferences(const RemapTable& t) override {
        t.Remap(childObject);
        t.Remap(childPart);
        t.Remap(childTransform);
        t.Remap(outside);
        t.Remap(rawSibling);
        t.Remap(parts);
    }
    void Awake() override { awakeSawChildValue = childPart ? childPart->value : -2; }
};

struct Uncopyable : Component {
    // Declaring any copy constructor, even a deleted one, suppresses the implicit default
    // constructor, which AddComponent needs.
    Uncopyable() = default;
    Uncopyable(const Uncopyable&) = delete;
};

TEST(Instantiate, ReferencesInsideAreRemappedAndOutsideKept) {
    World world;
    Object& outside = world.CreateObject("outside");
    Object& tmpl = world.CreateObject("Template", kTemplateScene);
    tmpl.SetTag("Spawned");
    tmpl.SetLayer(5);
    tmpl.transform().SetLocalPosition({1, 2, 3});
    Object& child = world.CreateObject("Child", &tmpl.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    Part& childPart = child.AddComponent<Part>();
    childPart.value = 7;
    Object& off = world.CreateObject("Off", &tmpl.transform());
    off.SetActive(false);
    off.AddComponent<SpecialPart>().value = 9;
    Part& sibling = tmpl.AddComponent<Part>();
    Wiring& w = tmpl.AddComponent<Wiring>();
    w.childObject = child;
    w.childPart = childPart;
    w.childTransform = child.transform();
    w.outside = outside;
    w.rawSibling = &sibling;
    w.parts = {Handle<Part>(childPart), Handle<Part>(sibling)};
    w.payload = 42;
    // Inside a tree, a component that cannot be copied is logged and left out while the rest is
    // copied; asking for a copy of that component itself throws, as the last test shows.
    tmpl.AddComponent<Uncopyable>();

    // Templates are dormant and hidden from lookups.
    EXPECT_EQ(w.awakeSawChildValue, -1);
    EXPECT_EQ(world.FindObjectOfType<Wiring>(true), nullptr);

    LogCapture log;
    // Instantiating a component copies its whole object with all children and returns the matching
    // component of the copy.
    Wiring& copy = world.Instantiate(w, Vector3{10, 0, 0}, Quaternion::identity());
    Object& root = copy.object();
    EXPECT_TRUE(log.Contains("cannot be copied"));
    EXPECT_EQ(root.GetComponent<Uncopyable>(), nullptr);

    EXPECT_EQ(root.name(), "Template(Clone)");
    EXPECT_EQ(root.tag(), "Spawned");
    EXPECT_EQ(root.layer(), 5);
    EXPECT_EQ(root.scene(), kDefaultScene);
    EXPECT_EQ(copy.payload, 42);
    // An assertion that stops the test, because the GetChild calls below need both children.
    ASSERT_EQ(root.transform().childCount(), 2);
    Object& copyChild = root.transform().GetChild(0).object();
    Object& copyOff = root.transform().GetChild(1).object();
    EXPECT_EQ(copyChild.name(), "Child");
    EXPECT_FALSE(copyOff.activeSelf());
    EXPECT_EQ(copyOff.GetComponent<SpecialPart>()->value, 9);

    EXPECT_EQ(copy.childObject.get(), &copyChild);
    EXPECT_EQ(copy.childPart.get(), copyChild.GetComponent<Part>());
    EXPECT_EQ(copy.childTransform.get(), &copyChild.transform());
    EXPECT_EQ(copy.outside.get(), &outside);
    EXPECT_EQ(copy.rawSibling, root.GetComponent<Part>());
    ASSERT_EQ(copy.parts.size(), 2u);
    EXPECT_EQ(copy.parts[0].get(), copyChild.GetComponent<Part>());
    EXPECT_EQ(copy.parts[1].get(), root.GetComponent<Part>());
    // The template itself is untouched.
    EXPECT_EQ(w.childPart.get(), &childPart);

    // Creation ran after the remapping, with the copied values.
    EXPECT_EQ(copy.awakeSawChildValue, 7);
    // The given position replaces the template's (1, 2, 3), and the child keeps its local offset:
    // (10, 0, 0) + (0, 1, 0).
    EXPECT_EQ(copyChild.transform().position(), (Vector3{10, 1, 0}));

    // Destroying the copy leaves the template.
    Handle<Part> copyPart = copy.childPart;
    Destroy(root);
    world.RunFrame();
    EXPECT_FALSE(copyPart);
    EXPECT_EQ(w.childPart.get(), &childPart);
}

TEST(Instantiate, PosesAndParents) {
    World world;
    Object& tmpl = world.CreateObject("T");
    tmpl.transform().SetPosition({1, 0, 0});
    tmpl.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Object& parent = world.CreateObject("P", 3);
    parent.transform().SetPosition({0, 10, 0});

    Object& a = world.Instantiate(tmpl);  // the original's world pose, its scene
    EXPECT_EQ(a.transform().position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(a.transform().rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(a.scene(), kDefaultScene);

    // Local (1, 0, 0) under a parent at (0, 10, 0) gives world (1, 10, 0), and the copy joins the
    // parent's scene 3.
    Object& b = world.Instantiate(tmpl, &parent.transform());  // local values under the parent
    EXPECT_EQ(b.transform().parent(), &parent.transform());
    EXPECT_EQ(b.transform().position(), (Vector3{1, 10, 0}));
    EXPECT_EQ(b.scene(), 3);

    // To keep world (1, 0, 0) under the same parent, the local y becomes 0 - 10 = -10.
    Object& c = world.Instantiate(tmpl, &parent.transform(), true);  // world pose kept
    EXPECT_EQ(c.transform().position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(c.transform().localPosition(), (Vector3{1, -10, 0}));

    // A copy of a copy names both.
    EXPECT_EQ(world.Instantiate(a).name(), "T(Clone)(Clone)");
}

TEST(Instantiate, CopyingAnUncopyableComponentDirectlyThrows) {
    World world;
    Object& o = world.CreateObject("o");
    auto& u = o.AddComponent<Uncopyable>();
    LogCapture log;
    EXPECT_THROW(world.Instantiate(u), std::logic_error);
}

}  // namespace
}  // namespace engine
