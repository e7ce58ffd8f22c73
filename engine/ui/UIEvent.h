// The event of a control (a button's click, a slider's value change):
// listeners added and removed one by one or all at once. Invoking works over
// a snapshot, so a listener may remove itself or others; an exception thrown by
// a listener is logged and the others are still called.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Event.h"

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = Delegate<Args...>;

    UIEvent() = default;
    // A copy has the same listeners in slots of its own.
    UIEvent(const UIEvent& other) { CopyFrom(other); }
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) {
            RemoveAllListeners();
            CopyFrom(other);
        }
        return *this;
    }

    void AddListener(Listener listener) {
        if (listener) slots_.push_back(std::make_shared<Slot>(Slot{std::move(listener), false}));
    }
    template <class T, class M>
    void AddListener(T* owner, M member) {
        AddListener(Listener(owner, member));
    }
    // Removes the most recent listener of the same identity; false when none.
    bool RemoveListener(const Listener& listener) {
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if ((*it)->listener.SameIdentity(listener)) {
                (*it)->removed = true;
                slots_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    template <class T, class M>
    bool RemoveListener(T* owner, M member) {
        return RemoveListener(Listener(owner, member));
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }
    int listenerCount() const { return static_cast<int>(slots_.size()); }

    void Invoke(Args... args) {
        const auto snapshot = slots_;
        for (const auto& s : snapshot) {
            if (s->removed || !s->listener.OwnerAlive()) continue;
            try {
                s->listener(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in an interface event listener: ") + e.what());
            } catch (...) {
                Log::Error("Exception in an interface event listener: unknown exception");
            }
        }
    }

private:
    void CopyFrom(const UIEvent& other) {
        for (const auto& s : other.slots_)
            if (!s->removed) slots_.push_back(std::make_shared<Slot>(*s));
    }
    struct Slot {
        Listener listener;
        bool removed;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine::ui
