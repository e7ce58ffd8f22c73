/*
 * Exercises the task handles and the worker pool behind them: results, kept exceptions, deferred
 * tasks, waiting, polling and shutdown. A job goes to a pool through Run, and its handle gives
 * back the value or rethrows the error on Wait or Result. Several tests need a worker held in a
 * known state, which they do with atomic flags and Eventually, so timing does not decide the
 * outcome. Jobs often capture local variables by reference, so those locals must outlive the job.
 */
#include "engine/core/Tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {
// Polls until `done` or a generous deadline; false on time-out, so a fault
// fails the test instead of hanging it.
template <class F>
bool Eventually(F done, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so it is evaluated at least once, even when the
    // thread was held up past the limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}
}  // namespace

TEST(Tasks, ResultsOfValueAndVoidTasks) {
    EXPECT_EQ(Task<int>::Run([] { return 6 * 7; }).Result(), 42);
    EXPECT_DOUBLE_EQ(Task<double>::Run([] { return 1; }).Result(), 1.0);  // converted to the task's type
    auto text = TaskPool::Global().Run([] { return std::string("done"); });
    EXPECT_EQ(text.Result(), "done");
    EXPECT_TRUE(text.IsCompleted());
    EXPECT_FALSE(text.IsFaulted());

    std::atomic<int> hits{0};
    const Task<void> v = Task<void>::Run([&] { ++hits; });
    // Wait must come before the read of hits: it ensures that the job has finished with the
    // captured reference.
    v.Wait();
    EXPECT_EQ(hits.load(), 1);
    EXPECT_TRUE(v.IsCompleted());
    // On a machine with one usable CPU this means no workers at all, which is the case the
    // workerless test covers.
    EXPECT_EQ(TaskPool::Global().WorkerCount(), TaskPool::UsableCpuCount() - 1);
}

TEST(Tasks, ADeferredTaskRunsOnceOnTheFirstWaiterAndNeverUnasked) {
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    const auto deferred = Task<int>::Deferred([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
        return 7;
    });
    EXPECT_FALSE(deferred.IsCompleted());
    EXPECT_EQ(runs.load(), 0);  // no worker picks it up
    // The first wait happens on a separate thread so that the place of running can be told apart
    // from this one. The join also makes it sound to read the plain variable ranOn afterwards.
    std::thread([&] { EXPECT_EQ(deferred.Result(), 7); }).join();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(deferred.Result(), 7);
    EXPECT_EQ(runs.load(), 1);

    bool ran = false;
    {
        // This handle goes out of scope without a wait, and the job must be dropped, not run by
        // the destructor.
        const auto dropped = Task<void>::Deferred([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
    const auto bad = Task<int>::Deferred([]() -> int { throw std::runtime_error("later"); });
    EXPECT_THROW(bad.Wait(), std::runtime_error);
    EXPECT_TRUE(bad.IsFaulted());
}

TEST(Tasks, AWorkerlessPoolRunsEachJobWhereItIsHandedOver) {
    TaskPool pool(0);
    EXPECT_EQ(pool.WorkerCount(), 0u);
    const auto here = pool.Run([] { return std::this_thread::get_id(); });
    EXPECT_TRUE(here.IsCompleted());  // before anyone waits: a polled task must not stay pending
    EXPECT_EQ(here.Result(), std::this_thread::get_id());
    // The inner job is handed over while the outer one is still running on this same thread, so
    // the pool must not hold a plain lock while it runs a job.
    const auto nested = pool.Run([&pool] { return pool.Run([] { return 20; }).Result() + 1; });
    EXPECT_EQ(nested.Result(), 21);
    // Even when the job runs inside Run, its exception is stored in the task and does not escape
    // from Run.
    const auto bad = Task<void>::Run([] { throw std::runtime_error("inline"); }, pool);
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_THROW(bad.Wait(), std::runtime_error);
}

TEST(Tasks, ExceptionsAreKeptAndRethrownOnEveryWait) {
    const auto bad = Task<int>::Run([]() -> int { throw std::runtime_error("aero failed"); });
    EXPECT_THROW(bad.Wait(), std::runtime_error);
    EXPECT_TRUE(bad.IsCompleted());
    EXPECT_TRUE(bad.IsFaulted());
    try {
        (void)bad.Result();
        // Reached only when Result returns without throwing.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "aero failed");
    }
    const auto badVoid = Task<void>::Run([] { throw std::out_of_range("x"); });
    EXPECT_THROW(badVoid.Wait(), std::out_of_range);
    // The second wait shows that rethrowing does not use up the stored exception.
    EXPECT_THROW(badVoid.Wait(), std::out_of_range);
}

TEST(Tasks, FromResultAndEmptyHandles) {
    const auto ready = Task<std::string>::FromResult("ready");
    EXPECT_TRUE(ready.IsCompleted());
    EXPECT_FALSE(ready.IsFaulted());
    EXPECT_EQ(ready.Result(), "ready");
    // A unique_ptr cannot be copied, so this also checks that values are moved in and read out
    // without a copy.
    const auto owned = Task<std::unique_ptr<int>>::FromResult(std::make_unique<int>(5));
    EXPECT_EQ(*owned.Result(), 5);
    EXPECT_TRUE(Task<void>::Completed().IsCompleted());

    // A default-made handle refers to no task; asking it for anything but its validity throws
    // logic_error.
    const Task<int> none;
    EXPECT_FALSE(none.Valid());
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_THROW(none.Wait(), std::logic_error);
    EXPECT_THROW((void)none.IsCompleted(), std::logic_error);
}

TEST(Tasks, WaitingForAnUnstartedTaskRunsItOnTheWaitingThread) {
    TaskPool pool(1);
    std::atomic<bool> started{false}, release{false};
    // Keep the only worker busy.
    const auto blocker = Task<void>::Run(
        [&] {
            started = true;
            Eventually([&] { return release.load(); });
        },
        pool);
    // Only when the blocker is known to be running is it certain that the worker cannot take the
    // queued job.
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
    const auto queued = pool.Run([] { return std::this_thread::get_id(); });
    EXPECT_FALSE(queued.IsCompleted());
    EXPECT_EQ(queued.Result(), std::this_thread::get_id());
    EXPECT_FALSE(blocker.IsCompleted());
    // Must come before the wait, otherwise the blocker would sit until its 10 s limit runs out.
    release = true;
    blocker.Wait();
}

TEST(Tasks, NestedWaitOnASingleWorkerDoesNotDeadlock) {
    TaskPool pool(1);
    const auto outer = pool.Run([&pool] {
        const auto inner = pool.Run([] { return 20; });
        // With the only worker busy in outer, inner has no other worker to take it, so this wait
        // has to be able to run it itself.
        return inner.Result() + 1;
    });
    EXPECT_EQ(outer.Result(), 21);
}

TEST(Tasks, ManyTasksRunConcurrently) {
    TaskPool pool(3);
    // Each of three tasks waits until all three have started: only possible
    // when they run at the same time.
    std::atomic<int> started{0};
    std::vector<Task<bool>> meet;
    for (int i = 0; i < 3; ++i)
        meet.push_back(pool.Run([&] {
            // With fewer than three running at once, the count stalls below 3 and the waiting jobs
            // return false after the time limit.
            ++started;
            return Eventually([&] { return started.load() >= 3; });
        }));
    for (const auto& t : meet) EXPECT_TRUE(t.Result());

    std::vector<Task<long>> squares;
    // Captured by value so that each job squares its own number; a reference would follow the loop
    // variable.
    for (long i = 0; i < 2000; ++i) squares.push_back(pool.Run([i] { return i * i; }));
    long sum = 0;
    for (const auto& t : squares) sum += t.Result();
    // The sum of squares n(n + 1)(2n + 1) / 6 for n = 1999.
    EXPECT_EQ(sum, 1999L * 2000L * 3999L / 6L);
}

TEST(Tasks, PollingSeesCompletionAfterWorkersParked) {
    TaskPool pool(2);
    std::this_thread::sleep_for(5ms);  // long past the spin: the workers are parked
    std::atomic<bool> go{false};
    const auto t = pool.Run([&] {
        Eventually([&] { return go.load(); });
        return 3;
    });
    // Certain to be false, because the job cannot end before go is set below.
    EXPECT_FALSE(t.IsCompleted());
    go = true;
    // Polls and never waits, so this thread cannot run the job itself; a parked worker must have
    // been woken for it.
    ASSERT_TRUE(Eventually([&] { return t.IsCompleted(); }));
    EXPECT_EQ(t.Result(), 3);
}

TEST(Tasks, JobCapturesAreReleasedAndPoolShutdownRunsQueuedJobs) {
    auto payload = std::make_shared<int>(1);
    const auto t = Task<int>::Run([payload] { return *payload; });
    t.Wait();
    // The handle t is still alive here, so the captured copy must go when the job ends, not when
    // the last handle does.
    EXPECT_EQ(payload.use_count(), 1);

    std::atomic<int> ran{0};
    std::vector<Task<void>> tasks;
    {
        // The pool's destructor at the end of this block has to finish the queued jobs. Both ran
        // and tasks are declared outside because they are used after it.
        TaskPool pool(1);
        for (int i = 0; i < 200; ++i) tasks.push_back(pool.Run([&] { ++ran; }));
    }
    EXPECT_EQ(ran.load(), 200);
    for (const auto& task : tasks) EXPECT_TRUE(task.IsCompleted());
}
