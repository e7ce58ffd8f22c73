#include "engine/core/Tasks.h"

#include <chrono>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

namespace {
// How long an idle worker, or a thread waiting for a running task, keeps
// polling before it blocks. Long enough to catch the next job of a tight
// per-step loop, short enough not to hold a core for nothing.
constexpr std::chrono::microseconds kSpin{50};

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

// Polls `done` for up to kSpin; true when it became true.
template <class Done>
bool SpinUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until) return done();
    }
}
}  // namespace

// ---- Task state ----

namespace detail {

bool TaskStateBase::TryRun() {
    int expected = kPending;
    if (!status_.compare_exchange_strong(expected, kRunning, std::memory_order_acquire, std::memory_order_relaxed))
        return false;
    try {
        Execute();
    } catch (...) {
        error_ = std::current_exception();
    }
    status_.store(kDone, std::memory_order_release);
    status_.notify_all();
    return true;
}

void TaskStateBase::Wait() {
    if (IsDone()) return;
    // Not started by any worker yet: run it here rather than wait for one.
    if (TryRun()) return;
    if (SpinUntil([this] { return IsDone(); })) return;
    int s = status_.load(std::memory_order_acquire);
    while (s != kDone) {
        status_.wait(s, std::memory_order_acquire);
        s = status_.load(std::memory_order_acquire);
    }
}

void TaskStateBase::WaitAndRethrow() {
    Wait();
    if (error_) std::rethrow_exception(error_);
}

}  // namespace detail

// ---- Pool ----

namespace {
class SpinGuard {
public:
    explicit SpinGuard(std::atomic_flag& f) : flag_(f) {
        while (flag_.test_and_set(std::memory_order_acquire)) {
            int spins = 0;
            while (flag_.test(std::memory_order_relaxed)) {
                if (++spins < 256) {
                    CpuRelax();
                } else {
                    std::this_thread::yield();
                    spins = 0;
                }
            }
        }
    }
    ~SpinGuard() { flag_.clear(std::memory_order_release); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    std::atomic_flag& flag_;
};
}  // namespace

TaskPool::TaskPool(unsigned workerCount) {
    workers_.reserve(workerCount);
    for (unsigned i = 0; i < workerCount; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

TaskPool::~TaskPool() {
    {
        std::lock_guard<std::mutex> lock(parkMutex_);
        stopping_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    // Jobs handed over while the workers were leaving run here, so no waiter hangs.
    while (auto job = TryPop()) job->TryRun();
}

unsigned TaskPool::UsableCpuCount() {
#if defined(__linux__)
    // The CPUs this process may run on (taskset, cgroups), not all the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1u;
}

TaskPool& TaskPool::Global() {
    // The calling thread is one of the usable CPUs; on a single CPU a worker
    // would only take turns with it, so jobs then run where they are handed over.
    static TaskPool pool(UsableCpuCount() - 1);
    return pool;
}

void TaskPool::WakeOne() {
    // Taking the park lock orders this wake-up after a parking worker's last
    // look at the queue, so the worker is either awake or waiting: never missed.
    { std::lock_guard<std::mutex> lock(parkMutex_); }
    wake_.notify_one();
}

// The queue count, the parked count and the spinner count are sequentially
// consistent: a worker going to sleep announces itself (parked_, then spinning_
// given up) before its last look at queued_, and a hand-over publishes queued_
// before it looks at those counts, so one of the two always sees the other.
void TaskPool::Enqueue(std::shared_ptr<detail::TaskStateBase> job) {
    if (workers_.empty()) {
        job->TryRun();
        return;
    }
    {
        SpinGuard guard(queueLock_);
        queue_.push_back(std::move(job));
        queued_.store(queue_.size());
    }
    // A spinning worker sees the queue without a wake-up.
    if (parked_.load() > 0 && spinning_.load() == 0) WakeOne();
}

std::shared_ptr<detail::TaskStateBase> TaskPool::TryPop() {
    if (queued_.load(std::memory_order_acquire) == 0) return nullptr;
    std::shared_ptr<detail::TaskStateBase> job;
    bool more = false;
    {
        SpinGuard guard(queueLock_);
        // Jobs that a waiting thread ran itself are dropped on the way.
        auto dropStarted = [this] {
            while (!queue_.empty() && queue_.front()->IsStarted()) queue_.pop_front();
        };
        dropStarted();
        if (!queue_.empty()) {
            job = std::move(queue_.front());
            queue_.pop_front();
            dropStarted();
        }
        queued_.store(queue_.size());
        more = !queue_.empty();
    }
    // More work waiting: a parked worker joins in (and, taking a job, may wake
    // the next), so a burst spreads over the pool.
    if (job && more && parked_.load() > 0) WakeOne();
    return job;
}

void TaskPool::WorkerLoop() {
    for (;;) {
        std::shared_ptr<detail::TaskStateBase> job = TryPop();
        // Only a few idle workers spin at a time; many spinners would only fight
        // over each new job. A spinner stays one until it has a job to run, so
        // a job that a waiting thread ran itself does not cost a wake-up.
        if (!job && spinning_.fetch_add(1) < kMaxSpinners) {
            while (SpinUntil([this] { return queued_.load(std::memory_order_relaxed) > 0; })) {
                job = TryPop();
                if (job) break;
            }
            if (!job) {
                // Announce the parking before giving up the spin, so that a
                // hand-over in between either sees a spinner or a parked worker.
                std::unique_lock<std::mutex> lock(parkMutex_);
                parked_.fetch_add(1);
                spinning_.fetch_sub(1);
                wake_.wait(lock, [this] { return queued_.load() > 0 || stopping_.load(); });
                parked_.fetch_sub(1);
                if (queued_.load() == 0 && stopping_.load()) return;
                continue;
            }
            spinning_.fetch_sub(1);
        } else if (!job) {
            spinning_.fetch_sub(1);
            std::unique_lock<std::mutex> lock(parkMutex_);
            parked_.fetch_add(1);
            wake_.wait(lock, [this] { return queued_.load() > 0 || stopping_.load(); });
            parked_.fetch_sub(1);
            if (queued_.load() == 0 && stopping_.load()) return;
            continue;
        }
        // A job that a waiting thread has taken meanwhile is skipped.
        job->TryRun();
    }
}

}  // namespace engine
