#include <algorithm>

#include "platform/core/Log.h"
#include "support/CoreFixture.h"

using namespace eng;
using namespace coretest;

class PlatformInvoke : public coretest::CoreTest {};
class PlatformTasks : public coretest::CoreTest {};

namespace {
class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    Task Seconds(float s, std::string tag) {
        log.push_back(tag + ":begin");
        co_await WaitForSeconds(s);
        log.push_back(tag + ":end@" + std::to_string(Time().frameCount));
    }
    Task Real(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real@" + std::to_string(Time().frameCount));
    }
    Task Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame" + std::to_string(i) + "@" + std::to_string(Time().frameCount));
            co_await NextFrame();
        }
    }
    Task Outer() {
        log.push_back("outer:begin");
        co_await Inner();
        log.push_back("outer:end@" + std::to_string(Time().frameCount));
    }
    virtual Task Inner() {
        co_await NextFrame();
        log.push_back("inner@" + std::to_string(Time().frameCount));
    }
    Task Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until@" + std::to_string(Time().frameCount));
    }
};
class Derived : public Runner {
public:
    Task Inner() override {
        log.push_back("derived");
        co_return;
    }
};
}  // namespace

TEST_F(PlatformTasks, WaitInScaledAndRealTime) {
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Seconds(0.25f, "a"));                 // 8 frames of 1/32
    EXPECT_EQ(r->log, (std::vector<std::string>{"a:begin"}));  // first step at once
    Step(7);
    EXPECT_EQ(r->log.size(), 1u);
    Step(1);
    EXPECT_EQ(r->log.back(), "a:end@8");

    // Time scale 0 holds scaled waits but not real ones.
    r->log.clear();
    Time().timeScale = 0;
    r->StartCoroutine(r->Seconds(0.0625f, "b"));
    r->StartCoroutine(r->Real(0.0625f));
    Step(4);
    EXPECT_EQ(r->log, (std::vector<std::string>{"b:begin", "real@10"}));
    Time().timeScale = 1;
    Step(2);
    EXPECT_EQ(r->log.back(), "b:end@14");
}

TEST_F(PlatformTasks, FramesNestingAndPredicates) {
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Frames(3));
    Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame0@0", "frame1@1", "frame2@2"}));
    r->log.clear();
    r->StartCoroutine(r->Outer());
    Step(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer:begin", "inner@4", "outer:end@4"}));
    // A virtual task: the override runs.
    auto* d = world.CreateObject("D")->AddComponent<Derived>();
    d->StartCoroutine(d->Outer());
    EXPECT_EQ(d->log, (std::vector<std::string>{"outer:begin", "derived", "outer:end@4"}));
    bool flag = false;
    r->log.clear();
    r->StartCoroutine(r->Until(&flag));
    Step(2);
    EXPECT_TRUE(r->log.empty());
    flag = true;
    Step(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"until@7"}));
}

TEST_F(PlatformTasks, EndOnDeactivationDestructionAndStop) {
    auto* o = world.CreateObject("R");
    auto* r = o->AddComponent<Runner>();
    r->StartCoroutine(r->Frames(100));
    auto h = r->StartCoroutine(r->Frames(100));
    EXPECT_EQ(world.RunningTaskCount(), 2u);
    r->StopCoroutine(h);
    Step();
    EXPECT_EQ(world.RunningTaskCount(), 1u);
    o->SetActive(false);
    Step();
    EXPECT_EQ(world.RunningTaskCount(), 0u);
    o->SetActive(true);
    // Re-activation does not resume stopped tasks; starting on an inactive object is refused.
    EXPECT_EQ(world.RunningTaskCount(), 0u);
    o->SetActive(false);
    {
        LogCapture logs;
        EXPECT_FALSE(r->StartCoroutine(r->Frames(2)));
        EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
    }
    o->SetActive(true);
    r->StartCoroutine(r->Frames(100));
    Destroy(o);
    Step();
    EXPECT_EQ(world.RunningTaskCount(), 0u);
}

TEST_F(PlatformTasks, SurviveTheirOwnObjectBeingDeactivated) {
    auto* o = world.CreateObject("R");
    auto* r = o->AddComponent<Runner>();
    struct Self : Behaviour {
        Task Run() {
            co_await NextFrame();
            gameObject()->SetActive(false);  // stops this very task at its next wait
            ran = true;
            co_await NextFrame();
            after = true;
        }
        bool ran = false, after = false;
    };
    auto* s = o->AddComponent<Self>();
    s->StartCoroutine(s->Run());
    Step(3);
    EXPECT_TRUE(s->ran);
    EXPECT_FALSE(s->after);
    (void)r;
}

// A repeating call skipped while its object is inactive keeps its schedule: once the object is active again
// it runs at the frames of a twin that never stopped, whether the calls are slower or faster than the frames,
// and across a long frame while skipped. Cancelling and asking while inactive work as usual.
TEST_F(PlatformInvoke, InactiveObjectsKeepTheirSchedule) {
    struct Case {
        float rate;
        float longFrame;  // one frame of this length while inactive; 0: none
    };
    for (Case c : {Case{0.5f, 0}, Case{0.25f, 0.3f}, Case{1.0f / 64, 0}, Case{0.75f, 0.3f}}) {
        SCOPED_TRACE(c.rate);
        std::vector<int64_t> twin, paused;
        auto* a = world.CreateObject("Twin")->AddComponent<Runner>();
        auto* b = world.CreateObject("Paused")->AddComponent<Runner>();
        auto* gone = world.CreateObject("Cancelled")->AddComponent<Runner>();
        a->InvokeRepeating(
            "Tick", [&] { twin.push_back(Time().frameCount); }, 0.25f, c.rate);
        b->InvokeRepeating(
            "Tick", [&] { paused.push_back(Time().frameCount); }, 0.25f, c.rate);
        int cancelled = 0;
        gone->InvokeRepeating(
            "Tick", [&] { ++cancelled; }, 0.25f, c.rate);
        const int64_t stopped = Time().frameCount + 10;
        Step(10);
        b->gameObject()->SetActive(false);
        gone->gameObject()->SetActive(false);
        const size_t before = paused.size();
        const int64_t resumed = Time().frameCount + 40;
        Step(20);
        if (c.longFrame > 0) world.Frame(c.longFrame);
        EXPECT_TRUE(b->IsInvoking("Tick"));
        gone->CancelInvoke("Tick");
        EXPECT_FALSE(gone->IsInvoking("Tick"));
        while (Time().frameCount < resumed) Step();
        EXPECT_EQ(paused.size(), before);
        b->gameObject()->SetActive(true);
        gone->gameObject()->SetActive(true);
        const int64_t from = Time().frameCount;
        Step(80);
        std::vector<int64_t> twinAfter;
        for (int64_t f : twin)
            if (f > from) twinAfter.push_back(f);
        EXPECT_FALSE(twinAfter.empty());
        EXPECT_EQ(std::vector<int64_t>(paused.begin() + long(before), paused.end()), twinAfter);
        // The cancelled call ran only while its object was active, and not after it came back.
        EXPECT_EQ(cancelled,
                  std::count_if(twin.begin(), twin.end(), [&](int64_t f) { return f <= stopped; }));
        for (Runner* r : {a, b, gone}) Destroy(r->gameObject());
        Step();
    }
}

// A call its owner set aside keeps its schedule: once resumed it runs at the frames of a twin that never
// stopped. Calls faster than the frames are not set aside.
TEST_F(PlatformInvoke, SuspendedCallsKeepTheirSchedule) {
    std::vector<int64_t> twin, held;
    auto* a = world.CreateObject("Twin")->AddComponent<Runner>();
    auto* b = world.CreateObject("Held")->AddComponent<Runner>();
    a->InvokeRepeating(
        "Tick", [&] { twin.push_back(Time().frameCount); }, 0.25f, 0.375f);
    b->InvokeRepeating(
        "Tick", [&] { held.push_back(Time().frameCount); }, 0.25f, 0.375f);
    b->InvokeRepeating(
        "Fast", [] {}, 0, 1.0f / 64);
    EXPECT_FALSE(b->SuspendInvoke("Fast"));
    EXPECT_FALSE(b->SuspendInvoke("Missing"));
    Step(9);
    ASSERT_EQ(held, twin);
    EXPECT_TRUE(b->SuspendInvoke("Tick"));
    EXPECT_TRUE(b->IsInvoking("Tick"));
    Step(50);
    EXPECT_EQ(held.size(), 1u);
    b->ResumeInvoke("Tick");
    const int64_t from = Time().frameCount;
    Step(50);
    std::vector<int64_t> twinAfter;
    for (int64_t f : twin)
        if (f > from) twinAfter.push_back(f);
    EXPECT_EQ(std::vector<int64_t>(held.begin() + 1, held.end()), twinAfter);
}

// A call resumed by another call of the same frame runs in that frame if its turn comes after the caller's,
// and keeps its next due time if its turn had passed: as if it had never been set aside.
TEST_F(PlatformInvoke, ACallResumedWhileCallsRunKeepsItsTurn) {
    for (bool heldFirst : {false, true}) {
        SCOPED_TRACE(heldFirst ? "its turn has passed" : "its turn is still to come");
        std::vector<int64_t> held;
        auto* waker = world.CreateObject("Waker")->AddComponent<Runner>();
        auto* b = world.CreateObject("Held")->AddComponent<Runner>();
        const float delay = 0.25f, rate = 0.5f;
        auto hold = [&] {
            b->InvokeRepeating(
                "Tick", [&] { held.push_back(Time().frameCount); }, delay, rate);
        };
        if (heldFirst) hold();
        waker->InvokeRepeating(
            "Wake", [&] { b->ResumeInvoke("Tick"); }, delay + 2 * rate, 100);
        if (!heldFirst) hold();
        const int64_t start = Time().frameCount;
        Step(9);  // the first call, at 0.25 s
        ASSERT_TRUE(b->SuspendInvoke("Tick"));
        Step(32);  // the waker runs at 1.25 s (frame 40), when the held call is due too
        std::vector<int64_t> want = {start + 8, start + 40, start + 56};
        if (heldFirst) want.erase(want.begin() + 1);
        Step(16);
        EXPECT_EQ(held, want);
        for (Runner* r : {waker, b}) Destroy(r->gameObject());
        Step();
    }
}

TEST_F(PlatformInvoke, DelayedAndRepeatingCalls) {
    auto* o = world.CreateObject("R");
    auto* r = o->AddComponent<Runner>();
    std::vector<int64_t> once, rep;
    r->Invoke(
        "Once", [&] { once.push_back(Time().frameCount); }, 0.125f);
    r->InvokeRepeating(
        "Rep", [&] { rep.push_back(Time().frameCount); }, 0.0625f, 0.125f);
    EXPECT_TRUE(r->IsInvoking("Rep"));
    Step(12);
    EXPECT_EQ(once, (std::vector<int64_t>{4}));
    EXPECT_EQ(rep, (std::vector<int64_t>{2, 6, 10}));
    r->CancelInvoke("Rep");
    EXPECT_FALSE(r->IsInvoking("Rep"));
    Step(8);
    EXPECT_EQ(rep.size(), 3u);
    // Time scale 0 holds delayed calls.
    r->Invoke(
        "Paused", [&] { once.push_back(-1); }, 0.03125f);
    Time().timeScale = 0;
    Step(4);
    EXPECT_EQ(once.size(), 1u);
    Time().timeScale = 1;
    Step(1);
    EXPECT_EQ(once.size(), 2u);
}
