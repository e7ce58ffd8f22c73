/*
 * Hands out the ids that identify plain-callable delegates.
 */
#include "engine/runtime/Event.h"

namespace engine::detail {

uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{0};
    // The first id is 1, because SameIdentity treats 0 as none.
    return ++next;
}

}  // namespace engine::detail
