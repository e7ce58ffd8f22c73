/*
 * Holds one process-wide flag for cursor visibility, atomic so that threads can read and set it
 * without a lock.
 */
#include "engine/input/Touch.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool>& CursorShown() {
    static std::atomic<bool> shown{true};
    return shown;
}
}  // namespace

bool Cursor::visible() { return CursorShown().load(); }
void Cursor::SetVisible(bool visible) { CursorShown().store(visible); }

}  // namespace engine
