/*
 * Runs one set of semantics tests against both event types, then stresses AtomicEvent alone from
 * several threads. Handlers are added as object plus method or as a callable whose returned token
 * is the key for removal. Results are judged by what the handlers logged or summed and by the
 * count left over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/event/AtomicEvent.h"
#include "engine/event/Event.h"

using namespace engine;

namespace {

struct Listener {
    std::vector<int>* log;
    int id;
    // The value packs caller and argument together: id 2 called with 1 logs 201.
    void On(int v) { log->push_back(id * 100 + v); }
};

template <class E> class EventSemantics : public ::testing::Test {};
using EventTypes = ::testing::Types<Event<int>, AtomicEvent<int>>;
TYPED_TEST_SUITE(EventSemantics, EventTypes);

TYPED_TEST(EventSemantics, OrderDuplicatesAndLastMatchRemoval) {
    TypeParam ev;
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    ev.Invoke(5);  // empty: nothing happens
    ev.Add(&a, &Listener::On);
    ev.Add(&b, &Listener::On);
    ev.Add(&a, &Listener::On);
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<int>{101, 201, 101}));
    log.clear();
    ev.Remove(&a, &Listener::On);  // removes the last a
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<int>{102, 202}));
    log.clear();
    ev.Remove(&b, &Listener::On);
    ev.Remove(&b, &Listener::On);  // not there any more: harmless
    ev.Invoke(3);
    EXPECT_EQ(log, (std::vector<int>{103}));
}

TYPED_TEST(EventSemantics, TokensAndSelfRemovalDuringInvoke) {
    TypeParam ev;
    std::vector<int> log;
    EventToken self = 0;
    self = ev.Add([&](int v) {
        log.push_back(v);
        ev.Remove(self);
    });
    EventToken other = ev.Add([&](int v) { log.push_back(v * 10); });
    // Runs in both Invoke calls, so the second one removes a token that is already gone. It logs
    // nothing, yet it is the one handler left in the count.
    ev.Add([&](int) { ev.Remove(other); });
    ev.Invoke(1);  // everything in the list when the call began still runs
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<int>{1, 10}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(AtomicEventTest, ConcurrentAddAndRemoveLoseNothing) {
    AtomicEvent<> ev;
    constexpr int perThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                auto tok = ev.Add([] {});
                // Odd i is removed again, so each thread leaves 250 of 500 and the total is 1000.
                if (i % 2) ev.Remove(tok);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(ev.Count(), 4u * perThread / 2);
}

TEST(AtomicEventTest, InvokeWhileOtherThreadsAddAndRemove) {
    AtomicEvent<int> ev;
    std::atomic<long> sum{0};
    ev.Add([&](int v) { sum.fetch_add(v); });
    std::atomic<bool> stop{false};
    std::thread invoker([&] {
        while (!stop.load()) ev.Invoke(1);
    });
    std::vector<std::thread> editors;
    for (int t = 0; t < 3; ++t)
        editors.emplace_back([&] {
            for (int i = 0; i < 300; ++i) ev.Remove(ev.Add([&](int v) { sum.fetch_add(v * 1000); }));
        });
    for (auto& th : editors) th.join();
    // Set after the editors are joined so invoking overlaps all the edits, and before joining the
    // invoker, whose loop would otherwise not end.
    stop = true;
    invoker.join();
    EXPECT_EQ(ev.Count(), 1u);
    long before = sum.load();
    ev.Invoke(1);
    // A leftover editor handler would add 1000 here instead of 1.
    EXPECT_EQ(sum.load(), before + 1);
}

}  // namespace
