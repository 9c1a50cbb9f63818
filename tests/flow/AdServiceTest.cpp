// The rewarded advert service: answers on later frames, the test advert's clock and its close button.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "platform/ads/AdService.h"
#include "platform/ads/TestAdvert.h"
#include "platform/input/PointerBlockers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace eng;

namespace {

// Records every callback as text.
class Listener : public Behaviour,
                 public AdInitializationListener,
                 public AdLoadListener,
                 public AdShowListener {
public:
    // In order of arrival, since the tests compare the whole sequence and not just which callbacks
    // came.
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init"); }
    // Only the error's name is kept, here and in the other failures, so the wording of messages
    // can change without breaking a test.
    void OnInitializationFailed(AdInitializationError e, const std::string&) override {
        heard.push_back(std::string("init failed ") + Name(e));
    }
    void OnAdLoaded(const std::string& id) override { heard.push_back("loaded " + id); }
    void OnAdFailedToLoad(const std::string& id, AdLoadError e, const std::string&) override {
        heard.push_back("load failed " + id + " " + Name(e));
    }
    void OnShowFailure(const std::string& id, AdShowError e, const std::string&) override {
        heard.push_back("show failed " + id + " " + Name(e));
    }
    void OnShowStart(const std::string& id) override { heard.push_back("start " + id); }
    void OnShowClick(const std::string& id) override { heard.push_back("click " + id); }
    void OnShowComplete(const std::string& id, AdShowCompletionState s) override {
        heard.push_back("complete " + id + " " + Name(s));
    }
};

class FlowAdService : public flowtest::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        world.CreateScene("Test");
        // A component rather than a plain object, so that a test can destroy the listener while a
        // request is still open.
        listener = world.CreateObject("Listener")->AddComponent<Listener>();
    }
    // Initialised and one advert of "unit" ready.
    void Ready() {
        ads.Initialize("1234", true, listener);
        // The answer to Initialize arrives in this frame; a Load made before it would fail as not
        // initialised.
        Step();
        ads.Load("unit", listener);
        // Longer than the quarter of a second a load takes by default.
        StepSeconds(0.5);
        // Drops the answers of the set-up, so a test sees only what its own calls cause.
        listener->heard.clear();
    }
    AdService& ads = AdService::Get();
    Listener* listener = nullptr;
};

TEST_F(FlowAdService, AnswersComeInALaterFrameNeverInsideTheRequest) {
    // Even a load that takes no time must wait for the next frame to answer.
    ads.settings.loadSeconds = 0;
    ads.Load("unit", listener);
    ads.Initialize("", true, listener);
    EXPECT_TRUE(listener->heard.empty());
    Step();
    // Each request gets its own failure, in the order the requests were made.
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"load failed unit NOT_INITIALIZED", "init failed INVALID_ARGUMENT"}));

    listener->heard.clear();
    // An initialisation that failed does not stop a later one from succeeding.
    ads.Initialize("1234", true, listener);
    EXPECT_FALSE(ads.IsInitialized());
    Step();
    ads.Load("unit", listener);
    // Readiness is judged when Show is called: the load finishes in the same frame as this answer,
    // yet the show still fails. A failed show does not use up the advert, which is ready
    // afterwards.
    ads.Show("unit", listener);  // not loaded yet
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"init"}));
    Step();
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"init", "loaded unit", "show failed unit NOT_READY"}));
    EXPECT_TRUE(ads.IsReady("unit"));
}

TEST_F(FlowAdService, AnAdvertWatchedToItsEndCompletesInUnscaledTime) {
    Ready();
    // With scaled time at a standstill, only a clock on unscaled time can bring the advert to its
    // end.
    Time().timeScale = 0;  // the menu that asked for it is paused
    ads.Show("unit", listener);
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsReady("unit"));  // used up
    Step();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"start unit"}));
    // One frame has passed already, so this leaves the clock one frame short of advertSeconds; the
    // next Step completes it.
    StepSeconds(ads.settings.advertSeconds - 2 * kDt);
    EXPECT_TRUE(ads.IsShowing());
    Step();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"start unit", "complete unit completed"}));
}

TEST_F(FlowAdService, ClosingEarlyByCodeOrByTheCloseButtonSkips) {
    Input::SetScreenSize(1280, 720);
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "close button" : "Close()");
        // Needed in each round, because showing an advert uses it up.
        Ready();
        ads.Show("unit", listener);
        StepSeconds(1);
        EXPECT_TRUE(PointerBlockers::Blocks({10, 10}));  // nothing under the advert takes presses
        if (byButton) {
            auto l = TestAdvert::Layout::For(1280, 720);
            // The layout measures y downwards from the top and the pointer upwards from the
            // bottom, so each y is taken from the screen height, 720.
            Vec2 centre{l.close.x + l.close.w / 2,
                        720 - (l.close.y + l.close.h / 2)};  // input pixels are y-up
            // A press on the panel, 20 pixels in from its left edge, is heard as a click and does
            // not close the advert. The press on the close button adds no second click.
            Input::InjectPointer(kMousePointerId, TouchPhase::Began,
                                 {l.panel.x + 20, 720 - (l.panel.y + l.panel.h / 2)});
            Step();
            // The pointer is released, with a frame of its own, so that the next Began is a new
            // press.
            Input::InjectPointer(kMousePointerId, TouchPhase::Ended, {0, 0});
            Step();
            Input::InjectPointer(kMousePointerId, TouchPhase::Began, centre);
        } else {
            ads.Close();
        }
        // Both ways of closing take effect by this frame, which also lifts the block on presses.
        Step();
        EXPECT_FALSE(ads.IsShowing());
        EXPECT_FALSE(PointerBlockers::Blocks({10, 10}));
        std::vector<std::string> expected = {"start unit"};
        if (byButton) expected.push_back("click unit");
        expected.push_back("complete unit skipped");
        EXPECT_EQ(listener->heard, expected);
        // Lets go of the close button so that the pointer is not still down in what follows.
        Input::InjectPointer(kMousePointerId, TouchPhase::Ended, {0, 0});
        Step();
    }
}

TEST_F(FlowAdService, ADestroyedListenerHearsNothingAndTheAdvertStillBecomesReady) {
    Ready();
    ads.Load("second", listener);  // answers after a quarter of a second
    // Destroyed while the load is open, so its answer has nobody to go to.
    Destroy(listener->gameObject());
    Step(16);
    EXPECT_TRUE(ads.IsReady("second"));
    // The answer is dropped and not kept waiting for a listener that no longer exists.
    EXPECT_EQ(ads.PendingCount(), 0u);
}

}  // namespace

// A button under the advert takes no press while the advert shows, and the same press works once it is gone.
TEST_F(FlowAdService, UiControlsUnderTheAdvertTakeNoPress) {
    Input::SetScreenSize(1280, 720);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* b = world.CreateObject("Button", canvas);
    auto* rt = b->AddComponent<RectTransform>();
    // Anchors and pivot at the lower left corner make the button cover 0 to 300 on both axes, so
    // the press at (100, 100) lands on it.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {300, 300};
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    // Press and release each get a frame, as a click needs both to be seen, at the same point.
    auto press = [&] {
        Input::InjectPointer(kMousePointerId, TouchPhase::Began, {100, 100});
        Step();
        Input::InjectPointer(kMousePointerId, TouchPhase::Ended, {100, 100});
        Step();
    };
    Ready();
    ads.Show("unit", listener);
    StepSeconds(1);
    press();
    EXPECT_EQ(clicks, 0);
    ads.Close();
    // The advert's block on presses has to be gone before the same press is tried again.
    Step();
    press();
    // Exactly one: the press made under the advert is lost, not delivered later.
    EXPECT_EQ(clicks, 1);
}
