// Weak handles to engine objects: a handle keeps the target's address and a
// shared liveness token; once the target is destroyed the handle reads empty.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
struct LifeToken {
    bool alive = true;
};
}  // namespace detail

// Base of everything a Handle can point at (objects and components). The
// token is made on first use, so untracked objects cost nothing.
class Trackable {
public:
    Trackable() = default;
    // A copy is a new identity with its own token.
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }

    const std::shared_ptr<detail::LifeToken>& lifeToken() const {
        if (!token_) token_ = std::make_shared<detail::LifeToken>();
        return token_;
    }

protected:
    ~Trackable() { MarkDead(); }
    void MarkDead() {
        if (token_) token_->alive = false;
    }

private:
    mutable std::shared_ptr<detail::LifeToken> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}              // NOLINT: implicit like a pointer
    Handle(T* target) { Reset(target); }   // NOLINT: implicit like a pointer
    Handle(T& target) { Reset(&target); }  // NOLINT: implicit like a pointer
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : target_(other.get()), token_(other.token()) {}  // NOLINT

    // The target, or nullptr once it has been destroyed (or when never set).
    T* get() const { return token_ && token_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsSet() const { return target_ != nullptr; }  // set, alive or not

    void Reset(T* target = nullptr) {
        target_ = target;
        token_ = target ? target->lifeToken() : nullptr;
    }
    Handle& operator=(T* target) {
        Reset(target);
        return *this;
    }

    // Two handles are equal when they read the same target (both empty counts).
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<detail::LifeToken>& token() const { return token_; }
    // The stored address even after destruction (for remapping tables only).
    T* raw() const { return target_; }

private:
    T* target_ = nullptr;
    std::shared_ptr<detail::LifeToken> token_;
};

}  // namespace engine
