/*
 * Runs the object world: owns the objects, drives their component hooks frame by frame, and
 * resumes coroutines and timed calls from one clock. RunFrame advances that clock, then takes
 * starts, services, fixed steps, updates, invocations, routines and rendering in a fixed order,
 * and ends by tearing down what Destroy queued. The hook, service, routine and invocation lists
 * are walked by index up to a size taken beforehand; entries are flagged dead first and erased
 * outside the walk, so raw pointers hold through a frame. Refresh matches a component's Awake and
 * enable state to its flags, and ActivationBatch postpones that until a cloned tree is wired up.
 * Worlds stack: the newest is current.
 */
#include "engine/runtime/World.h"

#include <optional>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/runtime/Guarded.h"
#include "engine/runtime/TimeState.h"

namespace engine {

using detail::Clock;
using detail::Guarded;

namespace detail {

// Bookkeeping of one started routine. The world's list and any routine waiting on it share
// ownership, while a RoutineHandle locks its reference on use and so finds nothing once the entry
// is gone.
struct RoutineEntry {
    uint64_t id = 0;
    World* world = nullptr;
    Component* owner = nullptr;
    Routine routine;
    // The coroutine handle to resume next. It starts as the routine's own handle and is replaced
    // at each wait by the one passed to SuspendCurrent.
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    // Absolute deadline whose unit depends on kind: scaled time for Seconds, RealTimeNow for
    // RealSeconds, a frame number for EndOfFrame.
    double until = 0.0;
    // Frame in which the current wait began; most waits need a later frame before they can end.
    int64_t frame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineEntry> waitFor;
    // True while the coroutine is on the call stack, when its frame must not be released.
    bool running = false;
    bool ended = false;  // finished or stopped
};

}  // namespace detail

namespace {

// Stack of existing worlds with the current one at the back. The function-local static is built on
// first use, so a world made during static initialisation finds it ready.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

// The routine being resumed (set around every resume).
detail::RoutineEntry* g_resuming = nullptr;
// Whether the end-of-frame routines are being resumed.
bool g_inEndPhase = false;

// Tolerance of the time comparisons of waits and invocations.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

// ---------------------------------------------------------------------------
struct World::Impl {
    explicit Impl(World& world) : w(world) {}
    World& w;
    // The clock of the world that was current when this one was made (an offscreen
    // picture's scene inside a running flight, say); given back when this one goes.
    std::optional<detail::TimeState> outerClock;

    // Compact prunes this list and w.objects_ with the same test, which keeps their orders equal.
    std::vector<std::unique_ptr<Object>> owned;  // same order as w.objects_
    // Holds components taken out of their objects until Compact has finished with its lists, so
    // their destructors run last.
    std::vector<std::unique_ptr<Component>> deadComponents;
    // An object appears once per torn-down component, so duplicates are possible and harmless.
    std::vector<Object*> objectsWithDeadComponents;
    uint64_t objectSeq = 0;
    uint64_t componentSeq = 0;

    // Components that have one particular hook. The list is appended to freely but sorted just
    // when no run is in progress; iterating is a counter because a hook may trigger another run of
    // the same list.
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
        int iterating = 0;
    };
    HookList fixedList, updateList, lateList, postList, quitList;

    // Components that went live and still await Start; startQueued_ keeps a component from being
    // queued twice.
    std::vector<Component*> pendingStart;
    // Components whose awakening or enabling Refresh put off during an activation batch;
    // inTransit_ marks membership.
    std::vector<Component*> deferred;
    std::vector<std::string> awakeFailures;
    // Requests collected by Destroy and carried out in Sweep, so destroyed objects keep working
    // for the rest of the frame.
    std::vector<Object*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    // Tells Sweep that something was torn down, by the queues or by DestroyImmediate, and Compact
    // has memory to release.
    bool anyDead = false;

    // A callback tied to one loop phase. Removal sets a flag, and the entry leaves the list before
    // a later sort.
    struct Service {
        int id;
        LoopPhase phase;
        int order;
        uint64_t seq;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Service>> services;
    bool servicesDirty = false;
    int servicesIterating = 0;
    int nextServiceId = 0;
    uint64_t serviceSeq = 0;

    std::vector<std::shared_ptr<detail::RoutineEntry>> routines;
    uint64_t routineSeq = 0;

    // A timed call. next is the due moment in scaled time; repeat is the interval, or -1 for a
    // single call.
    struct InvokeEntry {
        uint64_t id;
        Component* owner;
        detail::MemberKey key;
        std::function<void()> fn;
        double next;
        double repeat;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes;
    uint64_t invokeSeq = 0;

    // Blocks a nested RunFrame, and turns a Shutdown from inside a frame into a quit request.
    bool inFrame = false;
    bool pacingStarted = false;
    std::chrono::steady_clock::time_point paceStart;
    int64_t paceFrame0 = 0;

    // ---- ordering ----
    static bool Before(const Component* a, const Component* b) {
        // Sorts by execution order, then scene, then attach sequence. With equal order, a
        // component in scene 1 runs before one in scene 2 even if it was attached later. The
        // sequence number is unique, so the order is total and std::sort gives a repeatable
        // result.
        if (a->order_ != b->order_) return a->order_ < b->order_;
        if (a->object_->scene_ != b->object_->scene_) return a->object_->scene_ < b->object_->scene_;
        return a->seq_ < b->seq_;
    }
    // The scene is part of the sort key, so moving objects between scenes leaves the lists
    // unsorted.
    void MarkOrderDirty() {
        for (HookList* l : {&fixedList, &updateList, &lateList, &postList, &quitList}) l->dirty = true;
    }
    // Sorting during a run would shift entries under the running index, making it skip or repeat
    // components; the dirty flag then stays set for the next outermost run.
    void Prepare(HookList& l) {
        if (l.dirty && l.iterating == 0) {
            std::sort(l.items.begin(), l.items.end(), Before);
            l.dirty = false;
        }
    }
    template <class Call>
    void RunHook(HookList& l, Call&& call) {
        Prepare(l);
        ++l.iterating;
        // Components attached by a hook land beyond this count and wait for the next run.
        // Indexing, unlike iterators, survives the reallocation such an append can cause.
        const size_t n = l.items.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = l.items[i];
            // Checked right before the call, because an earlier hook in this run may have disabled
            // or torn down this component.
            if (!c->live_ || !c->started_ || c->destroyed_) continue;
            Guarded([&] { call(*c); });
        }
        --l.iterating;
    }

    void FlushStarts() {
        if (pendingStart.empty()) return;
        std::vector<Component*> batch;
        // Swapping leaves an empty queue behind: a component that goes live inside a Start is
        // queued there and gets its own Start at the next flush.
        batch.swap(pendingStart);
        std::stable_sort(batch.begin(), batch.end(), Before);
        for (Component* c : batch) {
            // Cleared before the test so that a component disabled before its Start can be queued
            // again by Refresh when it is next enabled.
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || !c->live_) continue;
            // Set ahead of the call, so Start runs once even if it disables and re-enables its own
            // component.
            c->started_ = true;
            Guarded([&] { c->Start(); });
        }
    }

    // ---- services ----
    void RunServices(LoopPhase phase) {
        // Drops removed services and sorts by phase, order and registration, but just in an
        // outermost run, as a service may itself add or remove services.
        if (servicesDirty && servicesIterating == 0) {
            std::erase_if(services, [](const auto& s) { return s->removed; });
            std::stable_sort(services.begin(), services.end(), [](const auto& a, const auto& b) {
                if (a->phase != b->phase) return a->phase < b->phase;
                if (a->order != b->order) return a->order < b->order;
                return a->seq < b->seq;
            });
            servicesDirty = false;
        }
        ++servicesIterating;
        // A service added during this run is not reached by it, but one registered in FrameStart
        // for the Render phase still runs in the same frame, since that phase makes its own pass.
        const size_t n = services.size();
        for (size_t i = 0; i < n; ++i) {
            // The copied pointer stays valid if the callback registers a service and the vector
            // reallocates.
            std::shared_ptr<Service> s = services[i];
            if (s->phase != phase || s->removed) continue;
            Guarded([&] { s->fn(); });
        }
        --servicesIterating;
    }

    // ---- routines ----
    void EndRoutine(detail::RoutineEntry& e) {
        // Makes ending idempotent; otherwise the owner's routine count would drop twice.
        if (e.ended) return;
        e.ended = true;
        if (e.owner) --e.owner->routines_;
        e.predicate = nullptr;
        e.waitFor.reset();
        // A coroutine that stops itself is still executing here, so its release is left to Resume,
        // which does it once control returns.
        if (!e.running) e.routine.Reset();
    }

    // Runs the coroutine to its next wait or its end. The wait data is cleared beforehand because
    // SuspendCurrent fills it in again during the resume call.
    void Resume(const std::shared_ptr<detail::RoutineEntry>& entry) {
        std::shared_ptr<detail::RoutineEntry> e = entry;  // keeps the entry alive while it runs
        // Routines can nest: one that starts another re-enters this method, and the outer one must
        // be current again afterwards for its next wait to be recorded on the right entry.
        detail::RoutineEntry* previous = g_resuming;
        g_resuming = e.get();
        e->running = true;
        e->kind = detail::WaitKind::None;
        e->predicate = nullptr;
        e->waitFor.reset();
        e->leaf.resume();
        e->running = false;
        g_resuming = previous;
        if (e->routine.h_ && e->routine.h_.done()) {
            // Copied out before EndRoutine, because the promise holding it goes away with the
            // coroutine.
            std::exception_ptr ex = e->routine.h_.promise().exception;
            EndRoutine(*e);
            e->routine.Reset();
            if (ex) {
                try {
                    std::rethrow_exception(ex);
                } catch (const std::exception& x) {
                    Log::Error(x.what());
                } catch (...) {
                    Log::Error("Unknown exception in a routine");
                }
            }
        } else if (e->ended) {
            e->routine.Reset();  // stopped while it ran
        }
    }

    // Ends the component's routines and cancels its invocations. The owner's counters let the
    // scans be skipped when it has none and let the routine scan stop early. Entries are flagged
    // and stay in place, as a caller may be in the middle of walking these lists.
    void StopOwned(Component& c) {
        if (c.routines_ > 0) {
            for (size_t i = 0; i < routines.size() && c.routines_ > 0; ++i) {
                std::shared_ptr<detail::RoutineEntry> e = routines[i];
                if (!e->ended && e->owner == &c) EndRoutine(*e);
            }
        }
        if (c.invokes_ > 0) {
            for (auto& inv : invokes)
                if (!inv.cancelled && inv.owner == &c) Cancel(inv);
        }
    }

    // Resumes the routines whose wait is over. RunFrame calls it twice per frame: once after
    // Update for the ordinary waits, and once after rendering for EndOfFrame alone.
    void ProcessRoutines(bool endPhase) {
        const auto& ts = Clock();
        g_inEndPhase = endPhase;
        // A routine started during this pass has already run to its first wait inside
        // StartRoutine, so leaving it for a later pass loses nothing.
        const size_t n = routines.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<detail::RoutineEntry> e = routines[i];
            if (e->ended || e->running) continue;
            bool ready = false;
            // Keeps a wait from ending in the frame it began: a Seconds wait of 0 begun in frame
            // 10 resumes in frame 11 at the earliest.
            const bool later = ts.frameCount > e->frame;
            switch (e->kind) {
                case detail::WaitKind::NextFrame: ready = !endPhase && later; break;
                // For a wait of 0.5 begun at time 1.0, until is 1.5 and the first later frame with
                // time at 1.5 resumes it. The tolerance absorbs tiny rounding errors in the summed
                // time, which could otherwise cost an extra frame.
                case detail::WaitKind::Seconds: ready = !endPhase && later && ts.time + kTimeEpsilon >= e->until; break;
                case detail::WaitKind::RealSeconds:
                    ready = !endPhase && later && w.RealTimeNow() + kTimeEpsilon >= e->until;
                    break;
                case detail::WaitKind::Until:
                    // An empty predicate counts as true. One that throws a std::exception ends its
                    // routine, since it would likely throw again each frame.
                    if (!endPhase && later) {
                        try {
                            ready = !e->predicate || e->predicate();
                        } catch (const std::exception& x) {
                            Log::Error(x.what());
                            EndRoutine(*e);
                        }
                    }
                    break;
                // Has no later-frame condition: if the awaited routine stands earlier in the list
                // and ends in this pass, the waiter resumes in the same pass; if it stands later,
                // the waiter resumes in the next frame.
                case detail::WaitKind::Routine: ready = !endPhase && (!e->waitFor || e->waitFor->ended); break;
                case detail::WaitKind::EndOfFrame:
                    // The comparison is >= because a wait can begin after this frame's end phase,
                    // for example in an EndOfFrame service; it then holds a past frame number and
                    // ends in the next frame's end phase.
                    ready = endPhase && static_cast<double>(ts.frameCount) >= e->until;
                    break;
                case detail::WaitKind::None: break;
            }
            if (ready && !e->ended) Resume(e);
        }
        g_inEndPhase = false;
    }

    // Called once the frame's passes are over, so no index into the list is in use. Handles to the
    // erased entries expire unless something else still holds the entry.
    void CompactRoutines() {
        std::erase_if(routines, [](const auto& e) { return e->ended && !e->running; });
    }

    // ---- invocations ----
    void Cancel(InvokeEntry& e) {
        // A second cancel must not lower the owner's count again; IsInvoking and the early returns
        // of the cancel methods rely on that count.
        if (e.cancelled) return;
        e.cancelled = true;
        if (e.owner) --e.owner->invokes_;
    }
    InvokeHandle AddInvoke(std::function<void()> fn, float delay, float repeat, Component* owner,
                           detail::MemberKey key) {
        // Refused calls yield a default handle. Negative and NaN delays become 0, and the first
        // due time is measured on the scaled clock, so a delay stretches when timeScale is below
        // 1.
        if (!fn) return {};
        if (owner && (owner->destroyed_ || owner->tornDown_)) return {};
        InvokeEntry e{++invokeSeq,
                      owner,
                      key,
                      std::move(fn),
                      Clock().time + std::max(0.0, static_cast<double>(delay)),
                      repeat > 0.0f ? static_cast<double>(repeat) : -1.0};
        invokes.push_back(std::move(e));
        if (owner) ++owner->invokes_;
        return InvokeHandle(invokeSeq);
    }
    // Runs the calls that are due, in the order they were added, not by due time. Calls added from
    // inside a callback wait for the next frame, even with delay 0.
    void ProcessInvokes() {
        const size_t n = invokes.size();
        for (size_t i = 0; i < n; ++i) {
            // Repeating calls catch up within one frame: with next at 1.0, repeat 0.25 and the
            // time at 1.5, the call runs three times, for 1.0, 1.25 and 1.5, and is then due at
            // 1.75.
            while (true) {
                // Looked up again on each pass, because the callback may add an invocation and
                // move the vector's elements. For the same reason fn and repeating are copied
                // before the call.
                InvokeEntry& e = invokes[i];
                if (e.cancelled || Clock().time + kTimeEpsilon < e.next) break;
                std::function<void()> fn = e.fn;
                // A repeating entry is advanced and a single one cancelled before the callback
                // runs. Within its own callback a single call is therefore no longer reported by
                // IsInvoking, and a repeating one can cancel itself and is stopped at the next
                // pass.
                const bool repeating = e.repeat > 0.0;
                if (repeating)
                    e.next += e.repeat;
                else
                    Cancel(e);
                Guarded([&] { fn(); });
                if (!repeating) break;
            }
        }
        std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
    }

    // ---- destruction ----
    static void CollectSubtree(Object& o, std::vector<Object*>& out) {
        // Parents come before their children, so the teardown hooks also reach parents first.
        out.push_back(&o);
        for (Transform* c : o.transform_.children_) CollectSubtree(c->object(), out);
    }

    // Tears down an object with its descendants in stages over the whole subtree: flags, then
    // OnDisable, then OnDestroy, then killing. No OnDestroy in the tree runs before the OnDisable
    // stage is complete. Memory is kept until Compact.
    void Teardown(Object& root) {
        if (root.destroyed_) return;
        std::vector<Object*> subtree;
        CollectSubtree(root, subtree);
        // Flagging the subtree up front makes a nested Teardown of one of its objects return at
        // once, and makes Refresh, StartRoutine and AddInvoke turn its components away while the
        // hooks run.
        for (Object* o : subtree) {
            o->destroyed_ = true;
            o->destroying_ = true;
            for (auto& c : o->components_) c->tornDown_ = true;
        }
        for (Object* o : subtree) {
            // The size is read anew each round, since a hook may attach a component and reallocate
            // the vector.
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->destroyed_) continue;
                c->tornDown_ = true;
                if (c->live_) {
                    c->live_ = false;
                    Guarded([&] { c->OnDisable(); });
                }
                StopOwned(*c);
            }
        }
        for (Object* o : subtree) {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                // Components whose Awake was never called, such as those of an object that stayed
                // inactive, get no OnDestroy.
                if (c->destroyed_ || !c->awake_) continue;
                Guarded([&] { c->OnDestroy(); });
            }
        }
        // Kill comes after the hooks, so handles to these objects and components are not
        // invalidated while OnDisable and OnDestroy run.
        for (Object* o : subtree) {
            for (auto& c : o->components_) {
                c->tornDown_ = true;
                c->live_ = false;
                StopOwned(*c);
                c->destroyed_ = true;
                c->Kill();
            }
            o->activeInHierarchy_ = false;
            o->Kill();
        }
        // Just the root is unlinked, from a parent that may live on. Links inside the subtree
        // stay, as both ends go together.
        if (Transform* p = root.transform_.parent_) {
            p->RemoveChild(&root.transform_);
            root.transform_.parent_ = nullptr;
        }
        anyDead = true;
    }

    // The single-component counterpart of Teardown, with the same order of OnDisable, stopping,
    // OnDestroy and Kill, while its object lives on.
    void TeardownComponent(Component& c) {
        if (c.tornDown_ || c.destroyed_) return;
        c.tornDown_ = true;
        c.destroying_ = true;
        if (c.live_) {
            c.live_ = false;
            Guarded([&] { c.OnDisable(); });
        }
        StopOwned(c);
        if (c.awake_) Guarded([&] { c.OnDestroy(); });
        StopOwned(c);
        c.destroyed_ = true;
        c.Kill();
        // If the object was torn down meanwhile, for instance by one of these hooks, the component
        // is released with it and needs no separate removal.
        if (!c.object_->destroyed_) objectsWithDeadComponents.push_back(c.object_);
        anyDead = true;
    }

    void Sweep() {
        // Hooks run during teardown may call Destroy again, so the queues are swapped out and
        // drained until both stay empty. A queued component whose object was just torn down is
        // skipped by TeardownComponent.
        while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
            std::vector<Object*> objs;
            objs.swap(destroyQueue);
            for (Object* o : objs) Teardown(*o);
            std::vector<Component*> comps;
            comps.swap(componentDestroyQueue);
            for (Component* c : comps) TeardownComponent(*c);
        }
        if (anyDead) Compact();
    }

    // Releases the memory of what was torn down. The order matters: the lists of raw pointers are
    // filtered by reading destroyed_ through them, so they must be pruned before owned frees the
    // objects and deadComponents the components.
    void Compact() {
        for (HookList* l : {&fixedList, &updateList, &lateList, &postList, &quitList})
            std::erase_if(l->items, [](const Component* c) { return c->destroyed_; });
        std::erase_if(pendingStart, [](const Component* c) { return c->destroyed_; });
        std::erase_if(deferred, [](const Component* c) { return c->destroyed_; });
        for (Object* o : objectsWithDeadComponents) {
            if (o->destroyed_) continue;
            auto& comps = o->components_;
            for (auto& c : comps)
                if (c && c->destroyed_) deadComponents.push_back(std::move(c));
            std::erase_if(comps, [](const auto& c) { return !c; });
        }
        objectsWithDeadComponents.clear();
        // Must precede the erase on owned, which frees the objects this test reads.
        std::erase_if(w.objects_, [](const Object* o) { return o->destroyed_; });
        std::erase_if(owned, [](const auto& o) { return o->destroyed_; });
        deadComponents.clear();
        anyDead = false;
    }

    void Pace() {
        using clock = std::chrono::steady_clock;
        const auto now = clock::now();
        const int64_t frame = Clock().frameCount;
        if (!pacingStarted) {
            pacingStarted = true;
            paceStart = now;
            paceFrame0 = frame;
            return;
        }
        // The target is counted from the pacing start, not from the previous frame, so sleep
        // errors do not add up. With a frame delta of 0.02, frame 160 of a run paced from frame
        // 100 is due 1.2 seconds after the start. A delay of up to 250 ms is made up by not
        // sleeping.
        const auto target = paceStart + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(
                                            static_cast<double>(frame - paceFrame0) * w.frameDelta_));
        if (now < target) {
            std::this_thread::sleep_until(target);
        } else if (now - target > std::chrono::milliseconds(250)) {
            // Far behind (a stall): start pacing afresh rather than racing to catch up.
            paceStart = now;
            paceFrame0 = frame;
        }
    }
};

// ---------------------------------------------------------------------------
// Routine plumbing.

void detail::SuspendCurrent(std::coroutine_handle<> leaf, WaitKind kind, double seconds,
                            std::function<bool()> predicate, std::shared_ptr<RoutineEntry> waitFor) {
    // The wait is recorded on the entry Resume is running. Outside a resume there is no entry, so
    // the error is logged and nothing is recorded.
    RoutineEntry* e = g_resuming;
    if (!e) {
        Log::Error("A routine waited outside the frame loop");
        return;
    }
    const auto& ts = Clock();
    e->leaf = leaf;
    e->kind = kind;
    e->frame = ts.frameCount;
    switch (kind) {
        case WaitKind::Seconds: e->until = ts.time + seconds; break;
        case WaitKind::RealSeconds: e->until = e->world->RealTimeNow() + seconds; break;
        case WaitKind::EndOfFrame:
            // A wait begun in the main part of frame 10 ends in frame 10's end phase. One begun
            // during that phase gets 11, so a loop of end-of-frame waits turns once per frame.
            e->until = static_cast<double>(g_inEndPhase ? ts.frameCount + 1 : ts.frameCount);
            break;
        case WaitKind::Until: e->predicate = std::move(predicate); break;
        // Shared ownership keeps the ended flag readable after CompactRoutines has dropped the
        // awaited entry from the list.
        case WaitKind::Routine: e->waitFor = std::move(waitFor); break;
        default: break;
    }
}

// A missing or already ended target means there is nothing to wait for, and the awaiting routine
// goes on without suspending.
bool Routine::promise_type::HandleAwaiter::await_ready() const noexcept { return !target || target->ended; }

Routine::promise_type::HandleAwaiter Routine::promise_type::await_transform(const RoutineHandle& handle) {
    return HandleAwaiter{handle.entry_.lock()};
}

// Running here means not ended, so a routine sitting in a wait counts too. An expired entry reads
// as ended.
bool RoutineHandle::IsRunning() const {
    auto e = entry_.lock();
    return e && !e->ended;
}

// ---------------------------------------------------------------------------
// ActivationBatch

ActivationBatch::ActivationBatch(World& world) : world_(&world) { ++world_->batchDepth_; }
ActivationBatch::~ActivationBatch() { world_->EndActivationBatch(); }

// Takes effect when the outermost batch closes. Deferred components are refreshed in the order
// they were deferred.
void World::EndActivationBatch() {
    if (--batchDepth_ > 0) return;
    while (!impl_->deferred.empty()) {
        std::vector<Component*> list;
        list.swap(impl_->deferred);
        for (Component* c : list) {
            // Cleared before Refresh, so that the component can be deferred again if a new batch
            // is open by then.
            c->inTransit_ = false;
            Refresh(*c);
        }
    }
}

// ---------------------------------------------------------------------------
// World

World::World() : impl_(std::make_unique<Impl>(*this)) {
    // Time::Reset affects the shared clock, so the time of a world already in existence is saved
    // first and restored by the destructor.
    if (!LiveWorlds().empty()) impl_->outerClock = Clock();
    Time::Reset();
    LiveWorlds().push_back(this);
}

World::~World() {
    // Runs while this world is still listed, so its teardown hooks can reach it through Current.
    Shutdown();
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    if (impl_->outerClock) Clock() = *impl_->outerClock;
}

World& World::Current() {
    World* w = CurrentOrNull();
    if (!w) throw std::logic_error("No engine World exists");
    return *w;
}

World* World::CurrentOrNull() {
    auto& worlds = LiveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

// Without a real-time source this falls back to unscaled time, which advances by the frame delta
// per frame and ignores timeScale.
double World::RealTimeNow() const { return realTime_ ? realTime_() : Clock().unscaledTime; }

// ---- objects ----

Object& World::NewObject(std::string name, SceneId scene) {
    std::unique_ptr<Object> o(new Object(*this, std::move(name), scene, ++impl_->objectSeq));
    Object& ref = *o;
    impl_->owned.push_back(std::move(o));
    objects_.push_back(&ref);
    return ref;
}

Object& World::CreateObject(std::string name) { return NewObject(std::move(name), activeScene_); }

Object& World::CreateObject(std::string name, SceneId scene) { return NewObject(std::move(name), scene); }

// Creating the object directly in the parent's scene spares a scene change. Its local pose is
// kept, so it starts at the parent's origin.
Object& World::CreateObject(std::string name, Transform* parent) {
    if (!parent) return CreateObject(std::move(name));
    Object& o = NewObject(std::move(name), parent->object().scene());
    o.transform().SetParent(parent, false);
    return o;
}

// Queues the object for Sweep. The destroying_ flag makes repeated calls harmless, while
// destroyed_ stays false, so its hooks go on running until then.
void World::Destroy(Object& object) {
    if (object.destroying_ || object.destroyed_) return;
    object.destroying_ = true;
    impl_->destroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroying_ || component.destroyed_) return;
    component.destroying_ = true;
    impl_->componentDestroyQueue.push_back(&component);
}

void World::Destroy(Object& object, float delaySeconds) {
    // Written as a negation so that NaN, like zero and negative delays, destroys without a timer.
    if (!(delaySeconds > 0.0f)) {
        Destroy(object);
        return;
    }
    // The object may be gone before the delay ends; the handle then gives null, where a plain
    // reference would dangle. The call has no owner, so deactivating the object does not cancel
    // it.
    Handle<Object> target(object);
    Invoke(
        [this, target] {
            if (Object* o = target.get()) Destroy(*o);
        },
        delaySeconds);
}

// Runs the hooks before returning and bypasses the queue. The memory stays until the next Compact,
// so callers still walking a list keep valid pointers. If the object was also queued, Sweep finds
// it destroyed and skips it.
void World::DestroyImmediate(Object& object) { impl_->Teardown(object); }

void World::DestroyImmediate(Component& component) { impl_->TeardownComponent(component); }

// ---- bookkeeping ----

void World::Attached(Component& c) {
    c.seq_ = ++impl_->componentSeq;
    // Read once and stored, since the sort uses the stored value: a later change in what
    // executionOrder returns has no effect on the lists.
    c.order_ = c.executionOrder();
    auto add = [&](Impl::HookList& l) {
        l.items.push_back(&c);
        l.dirty = true;
    };
    if (c.hooks_ & detail::kHookFixedUpdate) add(impl_->fixedList);
    if (c.hooks_ & detail::kHookUpdate) add(impl_->updateList);
    if (c.hooks_ & detail::kHookLateUpdate) add(impl_->lateList);
    if (c.hooks_ & detail::kHookPostRender) add(impl_->postList);
    if (c.hooks_ & detail::kHookApplicationQuit) add(impl_->quitList);
    // Comes last because it may call Awake at once, and that hook can rely on the component being
    // registered.
    Refresh(c);
}

// Brings a component in line with its enabled flag and its object's state: Awake once, then
// OnEnable or OnDisable when live_ has to change. Calling it with nothing to change has no effect.
void World::Refresh(Component& c) {
    if (c.destroyed_ || c.tornDown_) return;
    const Object& o = *c.object_;
    bool objActive = o.activeInHierarchy_ && !o.destroyed_;
    // In a batch just the upward steps, Awake and OnEnable, are put off. Disabling goes through at
    // once.
    if (objActive && batchDepth_ > 0 && (!c.awake_ || (c.enabled_ && !c.live_))) {
        if (!c.inTransit_) {
            c.inTransit_ = true;
            impl_->deferred.push_back(&c);
        }
        return;
    }
    if (objActive && !c.awake_) {
        // Set before the call, so a Refresh triggered from inside Awake does not run it a second
        // time.
        c.awake_ = true;
        std::string failure;
        try {
            c.Awake();
        } catch (const std::exception& e) {
            failure = e.what();
            // An empty string stands for success below, so an exception with an empty message
            // needs a substitute text.
            if (failure.empty()) failure = "exception without a message";
        } catch (...) {
            failure = "unknown exception";
        }
        if (!failure.empty()) AwakeFailed(c, failure);
        // Awake can destroy its own component or deactivate the object, so both are checked afresh
        // before enabling.
        if (c.destroyed_ || c.tornDown_) return;
        objActive = o.activeInHierarchy_ && !o.destroyed_;
    }
    // One failed Awake holds back the whole object, including components whose own Awake
    // succeeded.
    const bool should = c.awake_ && c.enabled_ && objActive && !o.awakeFailed_;
    if (should && !c.live_) {
        c.live_ = true;
        Guarded([&] { c.OnEnable(); });
        // OnEnable may have disabled the component again. One that has started before is not
        // queued, so re-enabling does not repeat Start.
        if (c.live_ && !c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            impl_->pendingStart.push_back(&c);
        }
    } else if (!should && c.live_) {
        c.live_ = false;
        Guarded([&] { c.OnDisable(); });
    }
}

// Records and logs the failure, then marks the object so that Refresh enables none of its
// components from here on.
void World::AwakeFailed(Component& c, const std::string& reason) {
    Object& o = *c.object_;
    const std::string line = c.TypeName() + " on '" + o.name_ + "': " + reason;
    impl_->awakeFailures.push_back(line);
    Log::Error("Awake failed, the object does not start: " + line);
    o.awakeFailed_ = true;
    // Components of the object enabled before this one are disabled again.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* other = o.components_[i].get();
        if (other->live_) {
            other->live_ = false;
            Guarded([&] { other->OnDisable(); });
        }
    }
}

const std::vector<std::string>& World::awakeFailures() const { return impl_->awakeFailures; }

// Call after a change of active flag, parent or scene. Flags are settled for the whole subtree
// before the first hook, so a hook looking at another object there sees its new state.
void World::ActiveChanged(Object& root) {
    std::vector<Object*> changed;
    // Recompute the flags of the whole subtree first, then run the hooks.
    struct Walk {
        static void Run(Object& o, bool parentActive, std::vector<Object*>& out) {
            // Objects in the template scene count as inactive whatever their own flag says, which
            // keeps templates from waking.
            const bool now = parentActive && o.activeSelf_ && o.scene_ != kTemplateScene && !o.destroyed_;
            if (now != o.activeInHierarchy_) {
                o.activeInHierarchy_ = now;
                out.push_back(&o);
            }
            for (Transform* c : o.transform_.children_) Run(c->object(), now, out);
        }
    };
    const Object* p = root.parent();
    Walk::Run(root, p ? p->activeInHierarchy_ : true, changed);
    for (Object* o : changed) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            Refresh(*c);
            // Deactivating the object also ends routines and timed calls; the Refresh above does
            // not do that for a component that is merely disabled.
            if (!o->activeInHierarchy_) impl_->StopOwned(*c);
        }
    }
}

void World::ParentChanged(Object& o) {
    const Object* p = o.parent();
    // A subtree takes on the scene of its new parent. An object detached to the root has no parent
    // to follow and keeps its scene.
    if (p && p->scene_ != o.scene_) {
        struct Walk {
            static void Run(Object& x, SceneId s) {
                x.scene_ = s;
                for (Transform* c : x.transform_.children_) Run(c->object(), s);
            }
        };
        Walk::Run(o, p->scene_);
        impl_->MarkOrderDirty();
    }
    ActiveChanged(o);
}

// ---- instantiate ----

Object& World::Instantiate(const Object& original) {
    RemapTable table;
    return CloneTree(original, Pose{}, table);
}

Object& World::Instantiate(const Object& original, Transform* parent, bool instantiateInWorldSpace) {
    RemapTable table;
    return CloneTree(original, Pose{parent, instantiateInWorldSpace}, table);
}

Object& World::Instantiate(const Object& original, Vector3 position, Quaternion rotation, Transform* parent) {
    RemapTable table;
    return CloneTree(original, Pose{parent, position, rotation}, table);
}

Component& World::InstantiateComponent(const Component& original, const Pose& pose) {
    RemapTable table;
    CloneTree(original.object(), pose, table);
    Component* copy = table.Map(&original);
    // Map returning its own argument means no copy was recorded, which happens when neither Clone
    // nor the cloner produced one.
    if (copy == &original)
        throw std::logic_error("Instantiate: component " + original.TypeName() + " cannot be copied");
    return *copy;
}

// Copies a tree in stages: objects with their links, the root's pose, active flags, components,
// then references. The batch holds back Awake and OnEnable until its destructor runs at return, so
// hooks meet a complete, remapped tree.
Object& World::CloneTree(const Object& original, const Pose& pose, RemapTable& table) {
    ActivationBatch batch(*this);
    // A parent decides the scene. Otherwise a copy of a template goes to the active scene, as it
    // would stay inactive in the template scene, and an ordinary copy stays beside its original.
    const SceneId scene =
        pose.parent ? pose.parent->object().scene() : (original.IsTemplate() ? activeScene_ : original.scene());
    std::vector<std::pair<const Object*, Object*>> order;
    struct Copier {
        World& w;
        RemapTable& table;
        std::vector<std::pair<const Object*, Object*>>& order;
        SceneId scene;
        Object& Run(const Object& src) {
            Object& dst = w.NewObject(src.name_, scene);
            dst.tag_ = src.tag_;
            dst.layer_ = src.layer_;
            dst.activeSelf_ = src.activeSelf_;
            dst.transform_.localPosition_ = src.transform_.localPosition_;
            dst.transform_.localRotation_ = src.transform_.localRotation_;
            dst.transform_.localScale_ = src.transform_.localScale_;
            dst.transform_.dirty_ = true;
            table.objects_[&src] = &dst;
            order.emplace_back(&src, &dst);
            for (const Transform* c : src.transform_.children_) {
                if (c->object().destroyed_) continue;
                Object& child = Run(c->object());
                // Linked directly instead of through SetParent: the child is already in the right
                // scene, its local pose is copied, and active flags are computed for the whole
                // tree later.
                child.transform_.parent_ = &dst.transform_;
                dst.transform_.children_.push_back(&child.transform_);
            }
            return dst;
        }
    };
    // The copy is complete before it gets a parent, so cloning an object under itself does not
    // make the walk run into its own output.
    Object& root = Copier{*this, table, order, scene}.Run(original);
    root.name_ += "(Clone)";

    Transform& rt = root.transform_;
    if (pose.hasPose) {
        rt.SetParent(pose.parent, false);
        // Set after parenting, because position and rotation are meant in world space. The scale
        // stays the copied local one.
        rt.SetPositionAndRotation(pose.position, pose.rotation);
    } else if (pose.parent && !pose.worldSpace) {
        rt.SetParent(pose.parent, false);
        rt.MarkDirty();
    } else {
        // The root has no parent yet, so the original's world pose serves as its local pose.
        // Without rotation or scale, an original at local x 2 under a parent at x 10 gives a root
        // at 12; a new parent at x 5 then turns that into local 7.
        rt.localPosition_ = original.transform_.position();
        rt.localRotation_ = original.transform_.rotation();
        rt.localScale_ = original.transform_.lossyScale();
        rt.MarkDirty();
        if (pose.parent) rt.SetParent(pose.parent, true);
    }
    ActiveChanged(root);  // flags only: nothing is attached yet

    std::vector<std::pair<const Component*, Component*>> copies;
    for (const auto& [src, dst] : order) {
        for (const auto& c : src->components_) {
            if (c->destroyed_) continue;
            std::unique_ptr<Component> copy;
            Guarded([&] {
                // The component's own Clone goes first, and the stored cloner_ is the fallback. If
                // neither yields a copy, the error is logged and the tree is built without that
                // component.
                copy = c->Clone();
                if (!copy && c->cloner_) copy = c->cloner_(*c);
            });
            if (!copy) {
                Log::Error("Instantiate: component " + c->TypeName() + " of '" + src->name_ + "' cannot be copied");
                continue;
            }
            Component* raw = copy.get();
            table.components_[c.get()] = raw;
            copies.emplace_back(c.get(), raw);
            dst->Attach(std::move(copy), c->hooks_, c->cloner_);
        }
    }
    // Needs the finished table: a component may refer to one that is copied after it, in its own
    // object or further down the tree.
    for (const auto& copied : copies) {
        Component* dst = copied.second;  // a plain name: clang 14 cannot capture a structured binding
        Guarded([&] { dst->RemapReferences(table); });
    }
    return root;
}

// ---- lookups ----

Object* World::Find(std::string_view path) const {
    const bool rootOnly = !path.empty() && path.front() == '/';
    if (rootOnly) path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Object* o : objects_) {
        if (!Findable(*o, false) || o->name_ != first) continue;
        if (rootOnly && o->parent()) continue;
        if (rest.empty()) return o;
        if (Transform* t = o->transform_.Find(rest); t && t->object().activeInHierarchy_) return &t->object();
    }
    return nullptr;
}

// With several matches, the one created first wins, because objects_ keeps creation order.
Object* World::FindWithTag(std::string_view tag) const {
    for (Object* o : objects_)
        if (Findable(*o, false) && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : objects_)
        if (Findable(*o, false) && o->tag_ == tag) out.push_back(o);
    return out;
}

std::vector<Object*> World::AllObjects(bool includeInactive) const {
    std::vector<Object*> out;
    for (Object* o : objects_)
        if (Findable(*o, includeInactive)) out.push_back(o);
    return out;
}

// ---- scenes ----

std::vector<Object*> World::RootObjects(SceneId scene) const {
    std::vector<Object*> out;
    for (Object* o : objects_)
        if (!o->destroyed_ && o->scene_ == scene && !o->parent()) out.push_back(o);
    return out;
}

std::vector<Object*> World::ObjectsInScene(SceneId scene) const {
    std::vector<Object*> out;
    for (Object* o : objects_)
        if (!o->destroyed_ && o->scene_ == scene) out.push_back(o);
    return out;
}

void World::DestroyScene(SceneId scene, bool immediate) {
    // RootObjects returns a separate list, so hooks that create objects during an immediate
    // teardown do not disturb the loop. Descendants go with their roots.
    for (Object* o : RootObjects(scene)) {
        if (immediate)
            DestroyImmediate(*o);
        else
            Destroy(*o);
    }
}

void World::MoveToScene(Object& object, SceneId scene) {
    if (object.destroyed_) return;
    // A child shares its parent's scene, so moving it alone would break that rule.
    if (object.parent()) {
        Log::Error("MoveToScene: only root objects can change scene ('" + object.name_ + "' has a parent)");
        return;
    }
    if (object.scene_ == scene) return;
    struct Walk {
        static void Run(Object& x, SceneId s) {
            x.scene_ = s;
            for (Transform* c : x.transform_.children_) Run(c->object(), s);
        }
    };
    Walk::Run(object, scene);
    impl_->MarkOrderDirty();
    // Moving into or out of the template scene changes whether the objects count as active.
    ActiveChanged(object);
}

void World::MarkPersistent(Object& object) {
    // The whole hierarchy becomes persistent, since just a root may change scene.
    Object& root = object.transform_.root().object();
    if (root.IsTemplate()) {
        Log::Error("MarkPersistent: '" + root.name_ + "' is a template");
        return;
    }
    MoveToScene(root, kPersistentScene);
}

// ---- services ----

World::ServiceId World::AddService(LoopPhase phase, std::function<void()> fn, int order) {
    auto s = std::make_shared<Impl::Service>();
    s->id = ++impl_->nextServiceId;
    s->phase = phase;
    s->order = order;
    // Breaks ties, so services of equal phase and order run in the order they were added.
    s->seq = ++impl_->serviceSeq;
    s->fn = std::move(fn);
    impl_->services.push_back(std::move(s));
    impl_->servicesDirty = true;
    return impl_->nextServiceId;
}

// Just flags the service, so this may be called from inside any service, including the one being
// removed. It is not called again, even later in the same pass.
void World::RemoveService(ServiceId id) {
    for (auto& s : impl_->services) {
        if (s->id == id) {
            s->removed = true;
            impl_->servicesDirty = true;
        }
    }
}

void World::RaisePostRender(Camera* camera) {
    impl_->RunHook(impl_->postList, [camera](Component& c) { c.OnPostRender(camera); });
}

void World::SetApplicationFocus(bool hasFocus) {
    if (hasFocus == appFocused_) return;
    appFocused_ = hasFocus;
    // Handles are collected first because a callback may create or destroy objects. Components
    // killed on the way come back as null and are skipped.
    std::vector<Handle<Component>> targets;
    for (Object* o : objects_)
        for (const auto& c : o->components_) targets.emplace_back(c.get());
    for (const auto& h : targets)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) Guarded([&] { c->OnApplicationFocus(hasFocus); });
}

void World::SetApplicationPause(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    std::vector<Handle<Component>> targets;
    for (Object* o : objects_)
        for (const auto& c : o->components_) targets.emplace_back(c.get());
    for (const auto& h : targets)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) Guarded([&] { c->OnApplicationPause(paused); });
}

// ---- loop ----

bool World::SetFrameDelta(float seconds) {
    // The negated test also rejects NaN. After a rejected value the previous delta stays in use.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("World: frame delta must be a positive number of seconds, got " + std::to_string(seconds));
        return false;
    }
    frameDelta_ = seconds;
    return true;
}

// Advances the world by one frame. Time moves by the set delta, not by measured time, so a run
// does not depend on the machine's speed.
void World::RunFrame() {
    Impl& m = *impl_;
    if (m.inFrame) {
        Log::Error("World: a frame cannot be run from inside a frame");
        return;
    }
    if (shutDown_) return;
    m.inFrame = true;
    auto& ts = Clock();
    ts.frameCount += 1;
    ts.unscaledDeltaTime = frameDelta_;
    ts.unscaledTime += static_cast<double>(frameDelta_);
    // With a delta of 0.02 and a timeScale of 0.5, scaled time gains 0.01 while unscaled time
    // gains 0.02. At a timeScale of 0, fixed steps and scaled waits stand still but Update still
    // runs.
    ts.deltaTime = frameDelta_ * ts.timeScale;
    ts.time += static_cast<double>(ts.deltaTime);

    m.FlushStarts();
    m.RunServices(LoopPhase::FrameStart);

    // Physics steps due on the scaled clock. The increments are float values added
    // in double, so whole multiples of the step land exactly.
    while (ts.fixedTime + static_cast<double>(ts.fixedDeltaTime) <= ts.time + kTimeEpsilon) {
        ts.fixedTime += static_cast<double>(ts.fixedDeltaTime);
        ts.inFixedTimeStep = true;
        ++physicsSteps_;
        m.RunHook(m.fixedList, [](Component& c) { c.FixedUpdate(); });
        m.RunServices(LoopPhase::FixedStep);
        ts.inFixedTimeStep = false;
    }

    // A second flush, so components that went live in the FrameStart services or the fixed steps
    // get Start before their first Update in this same frame.
    m.FlushStarts();
    m.RunHook(m.updateList, [](Component& c) { c.Update(); });
    m.ProcessInvokes();
    m.ProcessRoutines(false);
    m.RunHook(m.lateList, [](Component& c) { c.LateUpdate(); });
    m.RunServices(LoopPhase::Render);
    m.ProcessRoutines(true);
    m.RunServices(LoopPhase::EndOfFrame);
    // Placed after the hooks, services and routines, because Compact frees memory they may still
    // point to. CompactRoutines follows, as teardown ends routines too.
    m.Sweep();
    m.CompactRoutines();
    m.inFrame = false;

    if (pacing_)
        m.Pace();
    else
        m.pacingStarted = false;
}

// Returns the number of frames run, which is lower than asked for after a quit request or
// shutdown.
int World::RunFrames(int frames) {
    int run = 0;
    for (; run < frames && !quitRequested_ && !shutDown_; ++run) RunFrame();
    return run;
}

bool World::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames && !quitRequested_ && !shutDown_; ++i) {
        RunFrame();
        // Tested after a frame, so at least one frame runs even if the condition already holds.
        // Reaching maxFrames gives false.
        if (pred()) return true;
    }
    return false;
}

void World::Run() {
    while (!quitRequested_ && !shutDown_) RunFrame();
}

// Ends the world: quit hooks first, then queued destructions, the remaining trees, and finally
// routines without an owner. Calling it again after it has completed does nothing.
void World::Shutdown() {
    if (shutDown_) return;
    Impl& m = *impl_;
    if (m.inFrame) {
        Log::Error("World: Shutdown was called from inside a frame; the loop will quit instead");
        quitRequested_ = true;
        return;
    }
    quitting_ = true;
    m.RunHook(m.quitList, [](Component& c) {
        if (c.live_) c.OnApplicationQuit();
    });
    // Components that never started still hear about the end.
    for (Component* c : m.quitList.items) {
        if (c->live_ && !c->started_ && !c->destroyed_) Guarded([&] { c->OnApplicationQuit(); });
    }
    m.Sweep();
    // The size is read anew because teardown hooks may create objects, which are then torn down as
    // well. Starting from the root lets parents go through their hooks before their children.
    for (size_t i = 0; i < m.owned.size(); ++i) {
        Object* o = m.owned[i].get();
        if (!o->destroyed_) m.Teardown(o->transform_.root().object());
    }
    m.Sweep();
    for (size_t i = 0; i < m.routines.size(); ++i) {
        std::shared_ptr<detail::RoutineEntry> e = m.routines[i];
        m.EndRoutine(*e);
    }
    m.routines.clear();
    m.invokes.clear();
    m.Compact();
    shutDown_ = true;
}

// ---- routines and invocations ----

RoutineHandle World::StartRoutine(Routine routine, Component* owner) {
    if (!routine.valid() || routine.done()) return {};
    // The object must be active, but the component's own enabled flag is not checked.
    if (owner && (owner->destroyed_ || owner->tornDown_ || !owner->object_->activeInHierarchy_)) {
        Log::Error("Routine couldn't be started because the object '" + owner->object_->name_ + "' is inactive");
        return {};
    }
    if (shutDown_) return {};
    auto e = std::make_shared<detail::RoutineEntry>();
    e->id = ++impl_->routineSeq;
    e->world = this;
    e->owner = owner;
    e->routine = std::move(routine);
    e->leaf = e->routine.h_;
    // Listed and counted before the first resume, so code run by the routine can already stop it
    // through its owner.
    impl_->routines.push_back(e);
    if (owner) ++owner->routines_;
    impl_->Resume(e);
    return RoutineHandle(e);
}

void World::StopRoutine(const RoutineHandle& handle) {
    // An expired handle is ignored. A routine may stop itself this way: it runs on to its next
    // wait, and Resume then releases it.
    if (auto e = handle.entry_.lock()) impl_->EndRoutine(*e);
}

void World::StopAllRoutines(const Component& owner) { impl_->StopOwned(const_cast<Component&>(owner)); }

InvokeHandle World::Invoke(std::function<void()> fn, float delaySeconds, float repeatSeconds, Component* owner) {
    return impl_->AddInvoke(std::move(fn), delaySeconds, repeatSeconds, owner, {});
}

void World::CancelInvoke(InvokeHandle handle) {
    for (auto& e : impl_->invokes)
        if (e.id == handle.id()) impl_->Cancel(e);
}

bool World::IsInvoking(InvokeHandle handle) const {
    for (const auto& e : impl_->invokes)
        if (e.id == handle.id() && !e.cancelled) return true;
    return false;
}

// ---- Component front ends that need the world's internals ----

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(std::move(routine), this); }

void Component::StopRoutine(const RoutineHandle& handle) {
    // The owner check limits a component to its own routines; World::StopRoutine has no such
    // limit.
    if (auto e = handle.entry_.lock(); e && e->owner == this) world().impl_->EndRoutine(*e);
}

void Component::StopAllRoutines() { world().impl_->StopOwned(*this); }

InvokeHandle Component::Invoke(std::function<void()> fn, float delaySeconds) {
    return world().impl_->AddInvoke(std::move(fn), delaySeconds, -1.0f, this, {});
}

InvokeHandle Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    // Reported as an error because AddInvoke would quietly turn a non-positive interval into a
    // single call.
    if (!(repeatSeconds > 0.0f)) {
        Log::Error("InvokeRepeating: the repeat interval must be positive");
        return {};
    }
    return world().impl_->AddInvoke(std::move(fn), delaySeconds, repeatSeconds, this, {});
}

// Like Invoke and InvokeRepeating, but tagged with a key so the calls can be found later without
// their handles. Several entries may share a key, and CancelInvokeKey cancels them together.
InvokeHandle Component::InvokeKeyed(std::function<void()> fn, detail::MemberKey key, float delay, float repeat,
                                    bool repeating) {
    if (!repeating)
        repeat = -1.0f;
    else if (!(repeat > 0.0f)) {
        Log::Error("InvokeRepeating: the repeat interval must be positive");
        return {};
    }
    return world().impl_->AddInvoke(std::move(fn), delay, repeat, this, key);
}

void Component::CancelInvoke(InvokeHandle handle) {
    for (auto& e : world().impl_->invokes)
        if (e.id == handle.id() && e.owner == this) world().impl_->Cancel(e);
}

void Component::CancelInvoke() {
    // The count covers uncancelled entries, so zero means the scan can be skipped.
    if (invokes_ == 0) return;
    for (auto& e : world().impl_->invokes)
        if (e.owner == this) world().impl_->Cancel(e);
}

void Component::CancelInvokeKey(const detail::MemberKey& key) {
    if (invokes_ == 0) return;
    for (auto& e : world().impl_->invokes)
        if (e.owner == this && e.key == key) world().impl_->Cancel(e);
}

// A single call that is running its callback is no longer counted, while a repeating one counts
// until it is cancelled.
bool Component::IsInvoking() const { return invokes_ > 0; }

bool Component::IsInvoking(InvokeHandle handle) const {
    for (const auto& e : world().impl_->invokes)
        if (e.id == handle.id() && e.owner == this && !e.cancelled) return true;
    return false;
}

bool Component::IsInvokingKey(const detail::MemberKey& key) const {
    if (invokes_ == 0) return false;
    for (const auto& e : world().impl_->invokes)
        if (e.owner == this && e.key == key && !e.cancelled) return true;
    return false;
}

}  // namespace engine
