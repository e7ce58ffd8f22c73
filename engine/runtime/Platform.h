// The machine the application runs on. This engine runs on a desktop (Linux);
// tests may pretend another family to exercise platform-dependent paths.
#pragma once

namespace engine {

enum class OperatingSystemFamily { Other, MacOSX, Windows, Linux };

class SystemInfo {
public:
    static OperatingSystemFamily operatingSystemFamily();
    // Replaces the family reported (for tests); ResetOperatingSystemFamily restores it.
    static void SetOperatingSystemFamily(OperatingSystemFamily family);
    static void ResetOperatingSystemFamily();
    // macOS, Windows and Linux are desktop families.
    static bool IsDesktop(OperatingSystemFamily family) {
        return family == OperatingSystemFamily::MacOSX || family == OperatingSystemFamily::Windows ||
               family == OperatingSystemFamily::Linux;
    }
    static bool isDesktop() { return IsDesktop(operatingSystemFamily()); }
};

}  // namespace engine
