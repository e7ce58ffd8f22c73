/*
 * Keeps the reported operating system family in one process-wide atomic, which starts as Linux and
 * changes only through the two setters here.
 */
#include "engine/runtime/Platform.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<OperatingSystemFamily>& Family() {
    static std::atomic<OperatingSystemFamily> family{OperatingSystemFamily::Linux};
    return family;
}
}  // namespace

OperatingSystemFamily SystemInfo::operatingSystemFamily() { return Family().load(); }
void SystemInfo::SetOperatingSystemFamily(OperatingSystemFamily family) { Family().store(family); }
void SystemInfo::ResetOperatingSystemFamily() { Family().store(OperatingSystemFamily::Linux); }

}  // namespace engine
