/*
 * Checks event dispatch, curve evaluation and random draws. The event tests change the listener
 * list during a dispatch, or destroy a listener's owner between two, then compare which callbacks
 * ran. The curve and random tests need no scene: they compare samples with fixed values, draws
 * with their bounds, and a reseeded generator with itself.
 */
#include <gtest/gtest.h>

#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Types.h"
#include "support/CoreFixture.h"

using namespace eng;

class PlatformEventOwners : public coretest::CoreTest {};

TEST(PlatformEvent, ListenersRunInOrderAndMayChangeTheListDuringADispatch) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Captured by reference, so the first listener sees the id assigned below, before the first
    // Invoke.
    Event<int>::Id second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        ev.Unsubscribe(second);  // removed: does not run in this dispatch
        ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });  // runs from the next one
    });
    second = ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    calls.clear();
    // The first listener runs again and adds another late listener, which must wait too, so late2
    // appears once, not twice.
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2", "late2"}));
    // Copies of an event start empty (cloned behaviours do not share listeners).
    Event<int> copy = ev;
    EXPECT_EQ(copy.ListenerCount(), 0u);
}

TEST_F(PlatformEventOwners, SkipsListenersOfDestroyedOwners) {
    Event<> ev;
    auto* o = world.CreateObject("Owner");
    auto* b = o->AddComponent<coretest::Recorder>();
    int calls = 0;
    // Passing b as the owner ties the listener to that component's life.
    ev.Subscribe([&] { ++calls; }, b);
    ev.Invoke();
    Destroy(o);
    Step();
    ev.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(PlatformCurve, EvaluatesHermiteSegmentsAndClampsBeyondTheEnds) {
    Curve c({{0, 0, 0, 0}, {1, 1, 0, 0}});  // ease in and out
    struct Case {
        // With flat tangents the segment is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 =
        // 0.15625.
        float t, want;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.5f}, {0.25f, 0.15625f}, {1, 1}, {3, 1}};
    for (auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-6) << "t=" << k.t;
    // Runs from (0, 2) to (4, 6), a slope of 1, so time 1 gives 3.
    Curve lin = Curve::Linear(0, 2, 4, 6);
    EXPECT_NEAR(lin.Evaluate(1), 3, 1e-6);
    EXPECT_EQ(lin.Duration(), 4);
    EXPECT_EQ(Curve().Duration(), 0);
    EXPECT_EQ(Curve().Evaluate(5), 0);
}

TEST(PlatformRandom, DrawsFollowTheConventions) {
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        // Two plain ints exclude the upper bound, unlike the IntRange form below.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        int w = Random::Range(IntRange{2, 4});
        ASSERT_GE(w, 2);
        ASSERT_LE(w, 4);
        float f = Random::Range(0.4f, 0.7f);
        ASSERT_GE(f, 0.4f);
        ASSERT_LE(f, 0.7f);
        sawMin |= w == 4;
    }
    EXPECT_TRUE(sawMin);  // integer ranges include their max
    // Equal bounds return that value, even though the upper one is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    Random::InitState(7);
    uint32_t a = Random::NextU32();
    Random::InitState(7);
    EXPECT_EQ(Random::NextU32(), a);
}
