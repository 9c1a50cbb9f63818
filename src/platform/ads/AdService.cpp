/*
 * Simulates rewarded adverts by queueing answers instead of calling listeners from a request.
 * Initialize, Load and Show check their input and state, then add entries holding a listener
 * guard, an earliest frame and a due time. Tick, driven by a module in the current world, advances
 * the clock, handles the viewer, ends a finished advert and delivers what is due. State changes
 * for initialising and loading travel through the same queue, so they take effect in step with
 * their answers.
 */
#include "platform/ads/AdService.h"

#include <algorithm>

#include "platform/ads/TestAdvert.h"
#include "platform/core/Module.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace eng {

// Codes outside the listed cases fall through to "UNKNOWN", as in the overloads below.
const char* Name(AdInitializationError e) {
    switch (e) {
        case AdInitializationError::InternalError:
            return "INTERNAL_ERROR";
        case AdInitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        default:
            return "UNKNOWN";
    }
}
const char* Name(AdLoadError e) {
    switch (e) {
        case AdLoadError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdLoadError::InternalError:
            return "INTERNAL_ERROR";
        case AdLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdLoadError::NoFill:
            return "NO_FILL";
        case AdLoadError::Timeout:
            return "TIMEOUT";
        default:
            return "UNKNOWN";
    }
}
const char* Name(AdShowError e) {
    switch (e) {
        case AdShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdShowError::NotReady:
            return "NOT_READY";
        case AdShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case AdShowError::InternalError:
            return "INTERNAL_ERROR";
        default:
            return "UNKNOWN";
    }
}
const char* Name(AdShowCompletionState s) {
    switch (s) {
        case AdShowCompletionState::Completed:
            return "completed";
        case AdShowCompletionState::Skipped:
            return "skipped";
        default:
            return "unknown";
    }
}

namespace {
// Drives the service from the frame: at its start, after the input module has applied this frame's events.
class AdServiceModule final : public EngineModule {
public:
    // Unscaled time keeps answers and the advert running while game time is slowed or stopped.
    void BeginFrame() override { AdService::Get().Tick(Time().unscaledDeltaTime); }
};
}  // namespace

AdService& AdService::Get() {
    return ProcessState::Part<AdService>();
}

AdService::AdService() : advert_(std::make_unique<TestAdvert>()) {}
// Defined here because the header only forward-declares TestAdvert, and destroying the unique_ptr
// needs the complete type.
AdService::~AdService() = default;

void AdService::Attach(World& world) {
    // A second module in the same world would advance the clock twice per frame.
    if (!world.GetModule<AdServiceModule>()) world.AddModule(std::make_unique<AdServiceModule>());
}

void AdService::EnsureAttached() {
    // Without a current world the answer still joins the queue and waits until a world with the
    // module ticks.
    if (World* w = World::Current()) Attach(*w);
}

void AdService::Enqueue(Guard g, double delay, std::function<void()> call, bool nextFrame) {
    if (!g.key) return;  // nobody listens
    EnsureAttached();
    Pending p;
    p.guard = std::move(g);
    p.notBeforeFrame = Time().frameCount + (nextFrame ? 1 : 0);
    // Frame and time must both be reached: a load requested in frame 100 at clock 2.0 with 0.25
    // seconds is answered no earlier than frame 101 and clock 2.25. Negative delays count as zero.
    p.due = clock_ + std::max(0.0, delay);
    p.call = std::move(call);
    pending_.push_back(std::move(p));
}

void AdService::Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) {
    EnsureAttached();
    auto g = MakeGuard(listener);
    if (failInit_.armed) {
        // Disarmed at once, so the prepared failure affects one request. It is tested before the
        // game id, so it wins over an empty one.
        failInit_.armed = false;
        auto e = AdInitializationError(failInit_.code);
        Enqueue(g, settings.initSeconds,
                [listener, e, m = failInit_.message] { listener->OnInitializationFailed(e, m); });
        return;
    }
    if (gameId.empty()) {
        Enqueue(g, settings.initSeconds, [listener] {
            listener->OnInitializationFailed(AdInitializationError::InvalidArgument, "The game id is empty");
        });
        return;
    }
    // The service is initialised when the answer is due, whether or not its listener still lives.
    Guard always;
    // The service's own address gets past the null-key test in Enqueue, and an unchecked guard
    // counts as alive.
    always.key = this;
    // Queued ahead of the listener's answer with the same due time, so IsInitialized() is already
    // true inside OnInitializationComplete.
    Enqueue(always, settings.initSeconds, [this, gameId, testMode] {
        initialized_ = true;
        gameId_ = gameId;
        testMode_ = testMode;
    });
    Enqueue(g, settings.initSeconds, [listener] { listener->OnInitializationComplete(); });
}

void AdService::Load(const std::string& unitId, AdLoadListener* listener) {
    EnsureAttached();
    auto g = MakeGuard(listener);
    auto fail = [&](AdLoadError e, std::string m) {
        // The queued call copies its values, because it runs long after this function's locals are
        // gone.
        Enqueue(g, settings.loadSeconds,
                [listener, unitId, e, m] { listener->OnAdFailedToLoad(unitId, e, m); });
    };
    if (failLoad_.armed) {
        failLoad_.armed = false;
        return fail(AdLoadError(failLoad_.code), failLoad_.message);
    }
    // Initialisation takes effect in a later Tick, so a load requested right after Initialize in
    // the same frame fails here.
    if (!initialized_) return fail(AdLoadError::NotInitialized, "The advert service is not initialised");
    if (unitId.empty()) return fail(AdLoadError::InvalidArgument, "The advert unit id is empty");
    // The advert becomes ready when the answer is due, whether or not its listener still lives.
    Guard always;
    always.key = this;
    // ready_ is a set, so loading a unit twice before showing it still leaves one advert.
    Enqueue(always, settings.loadSeconds, [this, unitId] { ready_.insert(unitId); });
    Enqueue(g, settings.loadSeconds, [listener, unitId] { listener->OnAdLoaded(unitId); });
}

void AdService::Show(const std::string& unitId, AdShowListener* listener) {
    EnsureAttached();
    auto g = MakeGuard(listener);
    auto fail = [&](AdShowError e, std::string m) {
        Enqueue(g, 0, [listener, unitId, e, m] { listener->OnShowFailure(unitId, e, m); });
    };
    if (failShow_.armed) {
        failShow_.armed = false;
        return fail(AdShowError(failShow_.code), failShow_.message);
    }
    if (showing_) return fail(AdShowError::AlreadyShowing, "An advert is already showing");
    if (!initialized_) return fail(AdShowError::NotInitialized, "The advert service is not initialised");
    if (!IsReady(unitId)) return fail(AdShowError::NotReady, "No advert of unit " + unitId + " is loaded");
    // Used up at the start, so an advert that is skipped also needs a new load.
    ready_.erase(unitId);
    showing_ = true;
    showUnit_ = unitId;
    // The guard decides whether the listener may still be called; the typed pointer beside it is
    // what the call uses.
    showListener_ = g;
    showListenerPtr_ = listener;
    showElapsed_ = 0;
    advert_->SetState(unitId, 0, settings.advertSeconds);
    advert_->SetVisible(true);
    Enqueue(g, 0, [listener, unitId] { listener->OnShowStart(unitId); });
}

float AdService::ShowRemaining() const {
    return showing_ ? std::max(0.0f, settings.advertSeconds - float(showElapsed_)) : 0.0f;
}

void AdService::EndShow(AdShowCompletionState state) {
    if (!showing_) return;
    // Cleared before the answer is delivered, so the listener can start another show from
    // OnShowComplete.
    showing_ = false;
    advert_->SetVisible(false);
    AdShowListener* l = showListenerPtr_;
    // The final false allows delivery in the current frame: when Tick ends the advert, the queue
    // is processed later in that same Tick. The pointer and unit are captured by value because the
    // listener fields are cleared next.
    Enqueue(
        showListener_, 0, [l, unit = showUnit_, state] { l->OnShowComplete(unit, state); }, false);
    showListener_ = {};
    showListenerPtr_ = nullptr;
}

void AdService::Close() {
    if (!showing_) return;
    EndShow(AdShowCompletionState::Skipped);
}

void AdService::Click() {
    if (!showing_) return;
    AdShowListener* l = showListenerPtr_;
    Enqueue(
        showListener_, 0, [l, unit = showUnit_] { l->OnShowClick(unit); }, false);
}

void AdService::HandleViewerInput() {
    // Handled before the screen size test, so Escape works even where there is no screen area.
    if (Input::UseKeyDown(Key::Escape)) return Close();  // the advert is above every menu
    Vec2 screen = Input::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    auto layout = TestAdvert::Layout::For(screen.x, screen.y);
    for (const Pointer& p : Input::pointers()) {
        if (p.phase != TouchPhase::Began) continue;
        // On a screen 1080 high, a pointer at y 1000 becomes 80 from the top.
        Vec2 at{p.position.x, screen.y - p.position.y};  // input pixels are y-up, the layout is y-down
        // Tested before the panel, so a press on the button closes the advert and is not also
        // reported as a click.
        if (layout.close.Contains(at)) return Close();
        if (layout.panel.Contains(at)) Click();
    }
}

void AdService::Tick(float unscaledDt) {
    clock_ += double(unscaledDt);
    if (showing_) {
        HandleViewerInput();
        // The viewer's input may just have ended the show.
        if (showing_) {
            showElapsed_ += double(unscaledDt);
            // The small tolerance absorbs rounding in the summed frame times, which could
            // otherwise hold the advert for one more frame.
            if (showElapsed_ + 1e-9 >= double(settings.advertSeconds))
                EndShow(AdShowCompletionState::Completed);
            else
                advert_->SetState(showUnit_, float(showElapsed_), settings.advertSeconds);
        }
    }
    // Answers queued while delivering wait for a later step.
    auto batch = std::move(pending_);
    // A moved-from vector has no guaranteed content; it must be empty before callbacks add new
    // entries to it.
    pending_.clear();
    std::vector<Pending> later;
    for (auto& p : batch) {
        if (Time().frameCount < p.notBeforeFrame || clock_ + 1e-9 < p.due) {
            later.push_back(std::move(p));
            continue;
        }
        // Checked at the moment of delivery, so a behaviour destroyed by an earlier callback in
        // this batch is noticed.
        if (p.guard.Alive()) p.call();
    }
    // Older entries that are still waiting go ahead of those added by callbacks, which keeps the
    // queue in request order.
    later.insert(later.end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
    pending_ = std::move(later);
}

void AdService::FailNextInitialization(AdInitializationError error, std::string message) {
    // The code is stored as an int so that one Failure type serves all three error enums. Arming
    // again before use replaces the earlier failure.
    failInit_ = {true, int(error), std::move(message)};
}
void AdService::FailNextLoad(AdLoadError error, std::string message) {
    failLoad_ = {true, int(error), std::move(message)};
}
void AdService::FailNextShow(AdShowError error, std::string message) {
    failShow_ = {true, int(error), std::move(message)};
}

void AdService::Forget(const void* listener) {
    std::erase_if(pending_, [listener](const Pending& p) { return p.guard.key == listener; });
    // A running advert continues without its listener. Its later events carry a null key, so
    // Enqueue discards them and the null pointer is never called.
    if (showListener_.key == listener) {
        showListener_ = {};
        showListenerPtr_ = nullptr;
    }
}

void AdService::Reset() {
    initialized_ = false;
    testMode_ = false;
    gameId_.clear();
    ready_.clear();
    showing_ = false;
    showUnit_.clear();
    showListener_ = {};
    showListenerPtr_ = nullptr;
    showElapsed_ = 0;
    // Due times are measured on this clock, so it is reset together with the queue.
    clock_ = 0;
    pending_.clear();
    failInit_ = failLoad_ = failShow_ = {};
    advert_->SetVisible(false);
    // Settings return to their defaults too, so a test has to set its own durations after calling
    // Reset.
    settings = Settings{};
}

}  // namespace eng
