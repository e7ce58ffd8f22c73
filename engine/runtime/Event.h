// Multicast delegates. A Delegate is a callable with an identity: the owner and
// member function it was bound from, or (for a plain callable) the delegate value
// itself and its copies. Removing a delegate removes only a subscription of the
// same identity. Raising works over a snapshot: callbacks may subscribe or
// unsubscribe while being raised; those added are first called at the next
// raise, and those removed are no longer called.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/runtime/Handle.h"

namespace engine {

namespace detail {
// Identity of a member function: its class and the bytes of the member pointer.
struct MemberKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, 16> bytes{};

    template <class M>
    static MemberKey Of(M member) {
        static_assert(sizeof(M) <= 16, "member pointer too large for MemberKey");
        MemberKey k;
        k.type = &typeid(M);
        std::memcpy(k.bytes.data(), &member, sizeof(M));
        return k;
    }
    bool empty() const { return type == nullptr; }
    bool operator==(const MemberKey& o) const {
        if (type == nullptr || o.type == nullptr) return type == o.type;
        return *type == *o.type && bytes == o.bytes;
    }
};
uint64_t NextDelegateId();
}  // namespace detail

template <class... Args>
class Delegate {
public:
    using Function = std::function<void(Args...)>;

    Delegate() = default;
    // A plain callable: its identity is this delegate (copies share it).
    template <class F,
              class = std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& f)  // NOLINT: implicit like a delegate conversion
        : fn_(std::forward<F>(f)), id_(detail::NextDelegateId()) {}
    // Bound to an owner and a member function: identity is (owner, member).
    template <class T, class Base>
    Delegate(T* owner, void (Base::*member)(Args...)) : owner_(owner), key_(detail::MemberKey::Of(member)) {
        static_assert(std::is_base_of_v<Base, T>);
        fn_ = [owner, member](Args... a) { (owner->*member)(a...); };
        Track(owner);
    }
    template <class T, class Base>
    Delegate(T* owner, void (Base::*member)(Args...) const) : owner_(owner), key_(detail::MemberKey::Of(member)) {
        static_assert(std::is_base_of_v<Base, T>);
        fn_ = [owner, member](Args... a) { (owner->*member)(a...); };
        Track(owner);
    }
    // A callable with an explicit identity (owner and a key number of the caller's choice).
    Delegate(const void* owner, uint64_t key, Function fn)
        : fn_(std::move(fn)), owner_(owner), id_(key), keyed_(true) {}

    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* owner() const { return owner_; }
    // False once a tracked owner (object or component) has been destroyed.
    bool OwnerAlive() const { return !life_ || life_->alive; }

    void operator()(Args... args) const {
        if (fn_ && OwnerAlive()) fn_(args...);
    }

    bool SameIdentity(const Delegate& o) const {
        if (!key_.empty() || !o.key_.empty()) return owner_ == o.owner_ && key_ == o.key_;
        if (keyed_ || o.keyed_) return keyed_ == o.keyed_ && owner_ == o.owner_ && id_ == o.id_;
        return id_ != 0 && id_ == o.id_;
    }
    bool operator==(const Delegate& o) const { return SameIdentity(o); }

private:
    template <class T>
    void Track(T* owner) {
        if constexpr (std::is_base_of_v<Trackable, T>) {
            if (owner) life_ = owner->lifeToken();
        }
    }

    Function fn_;
    const void* owner_ = nullptr;
    detail::MemberKey key_{};
    uint64_t id_ = 0;
    bool keyed_ = false;
    std::shared_ptr<detail::LifeToken> life_;
};

template <class... Args>
class Event {
public:
    using DelegateType = Delegate<Args...>;

    // Adding the same identity twice subscribes it twice.
    void Add(DelegateType d) {
        if (d) slots_.push_back(std::make_shared<Slot>(Slot{std::move(d), false}));
    }
    template <class T, class M>
    void Add(T* owner, M member) {
        Add(DelegateType(owner, member));
    }

    // Removes the most recently added subscription of the same identity.
    bool Remove(const DelegateType& d) {
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if ((*it)->delegate.SameIdentity(d)) {
                (*it)->removed = true;
                slots_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    template <class T, class M>
    bool Remove(T* owner, M member) {
        return Remove(DelegateType(owner, member));
    }

    // The "register flag" form: subscribe when true, remove when false.
    void Register(DelegateType d, bool subscribe) {
        if (subscribe)
            Add(std::move(d));
        else
            Remove(d);
    }

    // Removes every subscription whose owner is `owner`; returns how many.
    int RemoveAll(const void* owner) {
        int n = 0;
        for (auto& s : slots_) {
            if (s->delegate.owner() == owner) {
                s->removed = true;
                ++n;
            }
        }
        std::erase_if(slots_, [](const auto& s) { return s->removed; });
        return n;
    }
    bool Contains(const DelegateType& d) const {
        return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) { return s->delegate.SameIdentity(d); });
    }
    void Clear() {
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }
    int Count() const { return static_cast<int>(slots_.size()); }
    bool empty() const { return slots_.empty(); }

    // Calls the subscriptions in the order they were added. Subscriptions whose
    // tracked owner has been destroyed are dropped.
    void Raise(Args... args) {
        if (slots_.empty()) return;
        std::erase_if(slots_, [](const auto& s) {
            if (s->delegate.OwnerAlive()) return false;
            s->removed = true;
            return true;
        });
        std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (const auto& s : snapshot) {
            if (!s->removed) s->delegate(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Slot {
        DelegateType delegate;
        bool removed;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
