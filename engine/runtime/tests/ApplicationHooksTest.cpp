// Focus and pause hooks, the platform family and the time since the last
// scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Platform.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Collects the lines that focus and pause hooks write and compares the whole sequence, then checks
// the override of the platform family and the scaled clock. The listeners append to one vector
// owned by the test, so the order across components shows as well as the calls. The platform and
// time tests change static state and put the family and the time scale back at their end, as later
// tests in the process share it.
class Listener : public Component {
public:
    std::vector<std::string>* out = nullptr;
    bool throws = false;
    void OnApplicationFocus(bool f) override {
        out->push_back(name() + (f ? " focus" : " blur"));
        // Thrown after the line is stored, so the transcript still shows that the hook ran.
        if (throws) throw std::runtime_error("focus handler failed");
    }
    void OnApplicationPause(bool p) override { out->push_back(name() + (p ? " pause" : " resume")); }
};

TEST(ApplicationHooks, FocusAndPauseReachActiveEnabledComponentsOnChange) {
    World w;
    std::vector<std::string> heard;
    auto add = [&](const char* name) -> Listener& {
        Listener& l = w.CreateObject(name).AddComponent<Listener>();
        l.out = &heard;
        return l;
    };
    Listener& a = add("A");
    // A throws on blur and on focus; B's line after each shows that an exception does not stop
    // delivery to the next component.
    a.throws = true;
    add("B");
    add("Off").SetEnabled(false);
    add("Hidden").object().SetActive(false);
    EXPECT_TRUE(w.applicationFocused());
    EXPECT_FALSE(w.applicationPaused());
    w.SetApplicationFocus(true);  // already focused: nothing
    w.SetApplicationPause(false);
    EXPECT_TRUE(heard.empty());
    w.SetApplicationFocus(false);
    w.SetApplicationPause(true);
    w.SetApplicationPause(true);
    w.SetApplicationPause(false);
    w.SetApplicationFocus(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"A blur", "B blur", "A pause", "B pause", "A resume", "B resume",
                                               "A focus", "B focus"}));
    EXPECT_TRUE(w.applicationFocused());
}

TEST(Platform, DesktopFamilyUnlessTestsSayOtherwise) {
    EXPECT_EQ(SystemInfo::operatingSystemFamily(), OperatingSystemFamily::Linux);
    EXPECT_TRUE(SystemInfo::isDesktop());
    SystemInfo::SetOperatingSystemFamily(OperatingSystemFamily::Other);
    EXPECT_FALSE(SystemInfo::isDesktop());
    SystemInfo::ResetOperatingSystemFamily();
    EXPECT_TRUE(SystemInfo::IsDesktop(OperatingSystemFamily::MacOSX));
    EXPECT_TRUE(SystemInfo::IsDesktop(OperatingSystemFamily::Windows));
}

TEST(Time, TimeSinceLevelLoadRestartsAtEachLoad) {
    World w;
    w.SetFrameDelta(0.25f);
    w.RunFrames(4);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 1.0f);
    Time::MarkLevelLoaded();
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    Time::SetTimeScale(0.5f);
    // Two frames of 0.25 s at scale 0.5 add 2 * 0.25 * 0.5 = 0.25 s since the mark.
    w.RunFrames(2);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.25f) << "scaled time";
    Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace engine
