// A small pool of worker threads and the task handles it hands out.
//
// An idle worker spins for a few tens of microseconds before it parks on a
// condition variable (one spinner at a time; a burst of jobs wakes more), so a
// job handed over shortly after the last one starts at once instead of paying
// for a thread wake-up. Waiting for a task that
// no worker has started yet runs it on the waiting thread. Together these keep
// the round trip of a small per-step job near a microsecond.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Task;

namespace detail {

// What a task handle shares with the pool: the job's state and its outcome.
class TaskStateBase {
public:
    virtual ~TaskStateBase() = default;

    // Runs the job when nobody has started it; false when someone else has.
    bool TryRun();
    bool IsDone() const { return status_.load(std::memory_order_acquire) == kDone; }
    bool IsStarted() const { return status_.load(std::memory_order_acquire) != kPending; }
    bool IsFaulted() const { return IsDone() && error_ != nullptr; }
    // Returns once the job has finished, running it here when it has not started.
    void Wait();
    // Wait, then rethrow the job's exception if it threw.
    void WaitAndRethrow();

protected:
    static constexpr int kPending = 0, kRunning = 1, kDone = 2;
    TaskStateBase() = default;
    explicit TaskStateBase(int status) : status_(status) {}
    // Runs the job; an exception it throws is kept and rethrown to waiters.
    virtual void Execute() = 0;

private:
    std::atomic<int> status_{kPending};
    std::exception_ptr error_;
};

template <class T>
class TaskResultState : public TaskStateBase {
public:
    TaskResultState() = default;
    explicit TaskResultState(T value) : TaskStateBase(kDone), result_(std::move(value)) {}
    const T& Result() {
        WaitAndRethrow();
        return *result_;
    }

protected:
    std::optional<T> result_;
};

template <>
class TaskResultState<void> : public TaskStateBase {
public:
    TaskResultState() = default;
    struct Completed {};
    explicit TaskResultState(Completed) : TaskStateBase(kDone) {}
};

template <class T, class F>
class TaskJob final : public TaskResultState<T> {
public:
    explicit TaskJob(F f) : fn_(std::move(f)) {}

private:
    void Execute() override {
        // The job's captures are released by whoever ran it, before waiters resume.
        struct Release {
            std::optional<F>& fn;
            ~Release() { fn.reset(); }
        } release{fn_};
        if constexpr (std::is_void_v<T>) {
            (*fn_)();
        } else {
            this->result_.emplace((*fn_)());
        }
    }
    std::optional<F> fn_;
};

template <class T>
class TaskCompleted final : public TaskResultState<T> {
public:
    using TaskResultState<T>::TaskResultState;

private:
    void Execute() override {}
};

}  // namespace detail

// Worker threads that run tasks in the order they were handed over.
class TaskPool {
public:
    // With no workers, a job runs on the thread that hands it over, before Run returns.
    explicit TaskPool(unsigned workerCount);
    // Runs every job still queued, then stops and joins the workers.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // The process-wide pool: one worker fewer than the CPUs the process may use
    // (the calling thread also runs tasks it waits for), so none on a single
    // CPU; shut down at exit.
    static TaskPool& Global();
    // CPUs the process may run on (its affinity), at least one.
    static unsigned UsableCpuCount();
    unsigned WorkerCount() const { return static_cast<unsigned>(workers_.size()); }

    // Hands `f` to a worker and returns its handle.
    template <class F>
    auto Run(F&& f) -> Task<std::invoke_result_t<std::decay_t<F>&>>;

private:
    void Enqueue(std::shared_ptr<detail::TaskStateBase> job);
    void WorkerLoop();
    std::shared_ptr<detail::TaskStateBase> TryPop();

    void WakeOne();

    // The queue is guarded by a short spin lock: a contended mutex would put
    // the handing-over thread to sleep for longer than the job takes.
    std::atomic_flag queueLock_ = ATOMIC_FLAG_INIT;
    std::deque<std::shared_ptr<detail::TaskStateBase>> queue_;
    std::atomic<size_t> queued_{0};
    // Idle workers polling the queue, at most kMaxSpinners; the others park.
    static constexpr int kMaxSpinners = 1;
    std::atomic<int> spinning_{0};
    // Parking: workers sleep on `wake_` under `parkMutex_`.
    std::mutex parkMutex_;
    std::condition_variable wake_;
    std::atomic<int> parked_{0};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

// Handle of a job run by a TaskPool, or of a value that is already there.
// Copies share the same task. A default-made handle refers to no task.
template <class T>
class Task {
public:
    Task() = default;

    // Runs `f` (returning something convertible to T) on the global pool.
    template <class F>
    static Task Run(F&& f) {
        return Run(std::forward<F>(f), TaskPool::Global());
    }
    template <class F>
    static Task Run(F&& f, TaskPool& pool) {
        if constexpr (std::is_same_v<std::invoke_result_t<std::decay_t<F>&>, T>) {
            return pool.Run(std::forward<F>(f));
        } else {
            return pool.Run([g = std::decay_t<F>(std::forward<F>(f))]() mutable -> T { return g(); });
        }
    }
    // A task no worker is given: `f` runs on the thread that first waits for it
    // (or asks for its result), at that moment. For a short job whose result is
    // needed soon after, where handing it to another thread costs more than the
    // work it could overlap.
    template <class F>
    static Task Deferred(F&& f) {
        return Task(std::make_shared<detail::TaskJob<T, std::decay_t<F>>>(std::forward<F>(f)));
    }
    // A task that has already completed with `value`.
    static Task FromResult(T value) { return Task(std::make_shared<detail::TaskCompleted<T>>(std::move(value))); }

    bool Valid() const { return state_ != nullptr; }
    explicit operator bool() const { return Valid(); }
    // Finished, with a result or an exception.
    bool IsCompleted() const { return Checked().IsDone(); }
    // Finished with an exception.
    bool IsFaulted() const { return Checked().IsFaulted(); }
    // Blocks until the task has finished (running it here when no worker has
    // started it); rethrows the exception the job threw.
    void Wait() const { Checked().WaitAndRethrow(); }
    // Waits, then gives the result or rethrows the job's exception.
    const T& Result() const { return Checked().Result(); }

private:
    friend class TaskPool;
    explicit Task(std::shared_ptr<detail::TaskResultState<T>> s) : state_(std::move(s)) {}
    detail::TaskResultState<T>& Checked() const {
        if (!state_) throw std::logic_error("Task: the handle refers to no task");
        return *state_;
    }
    std::shared_ptr<detail::TaskResultState<T>> state_;
};

template <>
class Task<void> {
public:
    Task() = default;

    template <class F>
    static Task Run(F&& f) {
        return Run(std::forward<F>(f), TaskPool::Global());
    }
    template <class F>
    static Task Run(F&& f, TaskPool& pool) {
        if constexpr (std::is_void_v<std::invoke_result_t<std::decay_t<F>&>>) {
            return pool.Run(std::forward<F>(f));
        } else {
            return pool.Run([g = std::decay_t<F>(std::forward<F>(f))]() mutable { g(); });
        }
    }
    // Runs `f` on the thread that first waits for it, as Task<T>::Deferred.
    template <class F>
    static Task Deferred(F&& f) {
        return Task(std::make_shared<detail::TaskJob<void, std::decay_t<F>>>(std::forward<F>(f)));
    }
    // A task that has already completed.
    static Task Completed() {
        return Task(std::make_shared<detail::TaskCompleted<void>>(detail::TaskResultState<void>::Completed{}));
    }

    bool Valid() const { return state_ != nullptr; }
    explicit operator bool() const { return Valid(); }
    bool IsCompleted() const { return Checked().IsDone(); }
    bool IsFaulted() const { return Checked().IsFaulted(); }
    void Wait() const { Checked().WaitAndRethrow(); }

private:
    friend class TaskPool;
    explicit Task(std::shared_ptr<detail::TaskResultState<void>> s) : state_(std::move(s)) {}
    detail::TaskResultState<void>& Checked() const {
        if (!state_) throw std::logic_error("Task: the handle refers to no task");
        return *state_;
    }
    std::shared_ptr<detail::TaskResultState<void>> state_;
};

template <class F>
auto TaskPool::Run(F&& f) -> Task<std::invoke_result_t<std::decay_t<F>&>> {
    using R = std::invoke_result_t<std::decay_t<F>&>;
    auto job = std::make_shared<detail::TaskJob<R, std::decay_t<F>>>(std::forward<F>(f));
    Enqueue(job);
    return Task<R>(std::move(job));
}

}  // namespace engine
