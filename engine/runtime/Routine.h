// Routines: C++20 coroutines resumed by the frame loop.
//
//   Routine Fade(float seconds) {
//       for (float t = 0; t < seconds; t += Time::deltaTime()) { ...; co_await NextFrame{}; }
//       co_await WaitSeconds{1.0f};
//   }
//   RoutineHandle h = StartRoutine(Fade(3.0f));
//
// A routine runs synchronously up to its first wait when started. It may wait on
// another routine (`co_await Child()` runs it inline; `co_await handle` waits for a
// routine started separately). Only the waits below can be awaited.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class World;
class Component;

// Resume in the next frame, after the frame updates.
struct NextFrame {};
// Resume once this many seconds of scaled time have passed (stands still at time scale 0).
struct WaitSeconds {
    float seconds = 0.0f;
};
// Resume once this many seconds of real time have passed (goes on at time scale 0).
struct WaitRealSeconds {
    float seconds = 0.0f;
};
// Resume in the first later frame in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};
// Resume at the end of the current frame, after the camera renders.
struct EndOfFrame {};

namespace detail {
struct RoutineEntry;
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Routine };
// Records the wait of the routine being resumed; defined by the loop.
void SuspendCurrent(std::coroutine_handle<> leaf, WaitKind kind, double seconds, std::function<bool()> predicate,
                    std::shared_ptr<RoutineEntry> waitFor);
}  // namespace detail

class RoutineHandle;

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Awaiting a routine runs it inline as a sub-routine.
    struct Awaiter {
        handle_type child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(handle_type h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        template <class Wait>
        struct WaitAwaiter {
            detail::WaitKind kind;
            double seconds = 0.0;
            std::function<bool()> predicate;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) {
                detail::SuspendCurrent(h, kind, seconds, std::move(predicate), nullptr);
            }
            void await_resume() const noexcept {}
        };
        WaitAwaiter<NextFrame> await_transform(NextFrame) { return {detail::WaitKind::NextFrame, 0.0, {}}; }
        WaitAwaiter<EndOfFrame> await_transform(EndOfFrame) { return {detail::WaitKind::EndOfFrame, 0.0, {}}; }
        WaitAwaiter<WaitSeconds> await_transform(WaitSeconds w) {
            return {detail::WaitKind::Seconds, static_cast<double>(w.seconds), {}};
        }
        WaitAwaiter<WaitRealSeconds> await_transform(WaitRealSeconds w) {
            return {detail::WaitKind::RealSeconds, static_cast<double>(w.seconds), {}};
        }
        WaitAwaiter<WaitUntil> await_transform(WaitUntil w) {
            return {detail::WaitKind::Until, 0.0, std::move(w.predicate)};
        }
        Awaiter await_transform(Routine&& child) { return Awaiter{child.h_}; }
        Awaiter await_transform(Routine& child) { return Awaiter{child.h_}; }
        struct HandleAwaiter {
            std::shared_ptr<detail::RoutineEntry> target;
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<> h) {
                detail::SuspendCurrent(h, detail::WaitKind::Routine, 0.0, {}, target);
            }
            void await_resume() const noexcept {}
        };
        HandleAwaiter await_transform(const RoutineHandle& handle);
    };

private:
    friend class World;
    explicit Routine(handle_type h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    handle_type h_;
};

// Refers to a started routine; stopping a finished or empty handle is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const { return entry_.lock() == o.entry_.lock(); }

private:
    friend class World;
    friend class Component;
    friend struct Routine::promise_type;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e) : entry_(std::move(e)) {}
    std::weak_ptr<detail::RoutineEntry> entry_;
};

// Refers to a delayed or repeating invocation; cancelling a finished one is harmless.
class InvokeHandle {
public:
    InvokeHandle() = default;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const InvokeHandle&) const = default;

private:
    friend class World;
    explicit InvokeHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

}  // namespace engine
