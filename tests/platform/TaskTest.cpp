/*
 * Checks when coroutines and delayed calls on a behaviour run, and what ends them. Runner's tasks
 * write the frame number into a log, and the tests step the world and compare that log with frames
 * worked out by hand. A task runs up to its first wait inside StartCoroutine; later parts run as
 * frames pass. The expected numbers rest on a step of 1/32 s and on a frame count that carries on
 * through a test, so an added step shifts those after it.
 */
#include "CoreFixture.h"
#include "platform/core/Log.h"

using namespace eng;
using namespace coretest;

class PlatformInvoke : public coretest::CoreTest {};
class PlatformTasks : public coretest::CoreTest {};

namespace {
class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    // tag is taken by value so that it lives in the coroutine frame; a reference could dangle
    // while the task is still waiting.
    Task Seconds(float s, std::string tag) {
        log.push_back(tag + ":begin");
        co_await WaitForSeconds(s);
        log.push_back(tag + ":end@" + std::to_string(Time::frameCount));
    }
    Task Real(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real@" + std::to_string(Time::frameCount));
    }
    Task Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame" + std::to_string(i) + "@" + std::to_string(Time::frameCount));
            co_await NextFrame();
        }
    }
    Task Outer() {
        log.push_back("outer:begin");
        co_await Inner();
        log.push_back("outer:end@" + std::to_string(Time::frameCount));
    }
    // Virtual, so Outer awaits whichever version the object's class supplies.
    virtual Task Inner() {
        co_await NextFrame();
        log.push_back("inner@" + std::to_string(Time::frameCount));
    }
    // The flag is polled through a pointer, so the caller's variable has to outlive the wait.
    Task Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until@" + std::to_string(Time::frameCount));
    }
};
class Derived : public Runner {
public:
    // Finishes without suspending, so an Outer awaiting it can end in the frame it began.
    Task Inner() override {
        log.push_back("derived");
        co_return;
    }
};
}  // namespace

TEST_F(PlatformTasks, WaitInScaledAndRealTime) {
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Seconds(0.25f, "a"));  // 8 frames of 1/32
    EXPECT_EQ(r->log, (std::vector<std::string>{"a:begin"}));  // first step at once
    Step(7);
    EXPECT_EQ(r->log.size(), 1u);
    Step(1);
    EXPECT_EQ(r->log.back(), "a:end@8");

    // Time scale 0 holds scaled waits but not real ones.
    r->log.clear();
    Time::timeScale = 0;
    r->StartCoroutine(r->Seconds(0.0625f, "b"));
    r->StartCoroutine(r->Real(0.0625f));
    // Both waits start at frame 8 and last two frames. The real one ends at 10; the scaled one
    // gains nothing up to frame 12.
    Step(4);
    EXPECT_EQ(r->log, (std::vector<std::string>{"b:begin", "real@10"}));
    Time::timeScale = 1;
    // b still needs its full two frames, hence 14.
    Step(2);
    EXPECT_EQ(r->log.back(), "b:end@14");
}

TEST_F(PlatformTasks, FramesNestingAndPredicates) {
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Frames(3));
    // The first pass ran at frame 0 inside StartCoroutine; the third step just lets the loop end.
    Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame0@0", "frame1@1", "frame2@2"}));
    r->log.clear();
    r->StartCoroutine(r->Outer());
    // Inner wakes in frame 4 and Outer carries on in that same frame.
    Step(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer:begin", "inner@4", "outer:end@4"}));
    // A virtual task: the override runs.
    auto* d = world.CreateObject("D")->AddComponent<Derived>();
    d->StartCoroutine(d->Outer());
    EXPECT_EQ(d->log, (std::vector<std::string>{"outer:begin", "derived", "outer:end@4"}));
    bool flag = false;
    r->log.clear();
    r->StartCoroutine(r->Until(&flag));
    // Frames 5 and 6 find the flag false; frame 7 is the first to see it true.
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
        // A refused start returns a handle that tests false and logs one warning.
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
    // Deactivation does not cut the body short: the statement after SetActive still runs, the one
    // after the next wait does not.
    EXPECT_TRUE(s->ran);
    EXPECT_FALSE(s->after);
    (void)r;
}

TEST_F(PlatformInvoke, DelayedAndRepeatingCalls) {
    auto* o = world.CreateObject("R");
    auto* r = o->AddComponent<Runner>();
    std::vector<int64_t> once, rep;
    r->Invoke("Once", [&] { once.push_back(Time::frameCount); }, 0.125f);
    r->InvokeRepeating("Rep", [&] { rep.push_back(Time::frameCount); }, 0.0625f, 0.125f);
    EXPECT_TRUE(r->IsInvoking("Rep"));
    // Once waits 0.125 s, 4 frames. Rep first waits 2 frames and then repeats every 4: 2, 6, 10,
    // with 14 beyond these twelve steps.
    Step(12);
    EXPECT_EQ(once, (std::vector<int64_t>{4}));
    EXPECT_EQ(rep, (std::vector<int64_t>{2, 6, 10}));
    r->CancelInvoke("Rep");
    EXPECT_FALSE(r->IsInvoking("Rep"));
    // Runs to frame 20, past 14 and 18, where an uncancelled Rep would have fired.
    Step(8);
    EXPECT_EQ(rep.size(), 3u);
    // Time scale 0 holds delayed calls.
    r->Invoke("Paused", [&] { once.push_back(-1); }, 0.03125f);
    Time::timeScale = 0;
    // The delay is a single frame, so four frames would be ample for the call if it ignored the
    // time scale.
    Step(4);
    EXPECT_EQ(once.size(), 1u);
    Time::timeScale = 1;
    Step(1);
    EXPECT_EQ(once.size(), 2u);
}
