#pragma once
// The rewarded advert service: initialise once with a game id, load an advert unit, show it. Our
// implementation serves a full-screen test advert (a dark panel "Test advert", a countdown, a close button)
// that runs `settings.advertSeconds` of unscaled time: watched to the end it completes with "completed",
// closed before (the close button, Escape, or Close() from code) it completes with "skipped". Headless runs
// draw nothing; the advert still runs its time, so a bot or test sees the same callbacks.
//
// Every answer reaches its listener on the game thread, at the start of a later frame, never from inside the
// request. An answer to a listener that is a scene object's behaviour is dropped once that behaviour is
// destroyed; other listeners must call Forget() before they die. Loading makes one advert of a unit ready;
// showing uses it up, so the next show needs another load.
//
// The service is process-wide. Its first request attaches a small engine module to the current world that
// drives it once per frame (requests come from behaviours and callbacks, never from inside another module).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Object.h"

namespace eng {

class World;
class TestAdvert;

class AdService {
public:
    static AdService& Get();
    AdService();
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    struct Settings {
        float advertSeconds = 5.0f;  // length of the test advert, unscaled seconds
        float loadSeconds = 0.25f;   // time a load takes to answer (at least one frame)
        float initSeconds = 0.0f;    // time initialisation takes to answer (at least one frame)
    };
    Settings settings;

    // Initialisation: fails with InvalidArgument for an empty game id. The service counts as initialised once
    // the success has been delivered. Asking again after success answers success again.
    void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener);
    bool IsInitialized() const { return initialized_; }
    bool IsTestMode() const { return testMode_; }
    const std::string& GameId() const { return gameId_; }

    // Makes an advert of `unitId` ready. Fails with NotInitialized before initialisation has succeeded and
    // with InvalidArgument for an empty unit id.
    void Load(const std::string& unitId, AdLoadListener* listener);
    bool IsReady(const std::string& unitId) const { return ready_.count(unitId) != 0; }

    // Shows a ready advert of `unitId` at once; OnShowStart follows in the next frame, OnShowComplete when it
    // ends. Fails with AlreadyShowing, NotInitialized or NotReady.
    void Show(const std::string& unitId, AdShowListener* listener);
    bool IsShowing() const { return showing_; }
    const std::string& ShowingUnit() const { return showUnit_; }
    float ShowElapsed() const { return float(showElapsed_); }
    float ShowRemaining() const;

    // The viewer's actions on the showing advert; nothing happens when none shows. Close() before the end
    // completes it as skipped; Click() reports a click on the advert (it keeps running).
    void Close();
    void Click();

    // Tests: the next request of that kind fails with this error and message.
    void FailNextInitialization(AdInitializationError error, std::string message);
    void FailNextLoad(AdLoadError error, std::string message);
    void FailNextShow(AdShowError error, std::string message);

    // Drops every answer still due to `listener`.
    void Forget(const void* listener);
    // Back to the state at process start (tests): nothing initialised, loaded, showing or pending.
    void Reset();
    size_t PendingCount() const { return pending_.size(); }

    // One step of the service: the viewer's input on the advert, the advert's clock, then the answers that
    // are due. Called by the service's engine module at the start of each frame.
    void Tick(float unscaledDt);
    // Attaches the driving module to a world unless it has one (done by the first request on the current
    // one).
    static void Attach(World& world);

private:
    struct Guard {
        const void* key = nullptr;
        RefBase ref;
        bool checked = false;  // the listener is a scene object's behaviour: deliver only while it lives
        bool Alive() const { return !checked || ref.GetObject() != nullptr; }
    };
    struct Pending {
        Guard guard;
        int64_t notBeforeFrame = 0;
        double due = 0;  // on the service's clock
        std::function<void()> call;
    };
    template <class L>
    static Guard MakeGuard(L* listener) {
        Guard g;
        g.key = listener;
        if (auto* o = dynamic_cast<Object*>(listener)) {
            g.ref.SetObject(o);
            g.checked = true;
        }
        return g;
    }
    // `nextFrame`: answers to requests wait for a later frame; events of the advert itself may be delivered
    // in the step that noticed them.
    void Enqueue(Guard g, double delay, std::function<void()> call, bool nextFrame = true);
    void EnsureAttached();
    void EndShow(AdShowCompletionState state);
    void HandleViewerInput();

    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    std::set<std::string> ready_;
    bool showing_ = false;
    std::string showUnit_;
    Guard showListener_;
    AdShowListener* showListenerPtr_ = nullptr;
    double showElapsed_ = 0;
    double clock_ = 0;
    std::vector<Pending> pending_;
    struct Failure {
        bool armed = false;
        int code = 0;
        std::string message;
    };
    Failure failInit_, failLoad_, failShow_;
    std::unique_ptr<TestAdvert> advert_;
};

}  // namespace eng
