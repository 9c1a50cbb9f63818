#pragma once
// The contract between the rewarded advert service and its users: error codes, the completion state of a
// shown advert, and the three listener interfaces. Every listener call comes on the game thread, in a frame
// later than the request that caused it, never from inside the request.
#include <string>

namespace eng {

enum class AdInitializationError { Unknown, InternalError, InvalidArgument };
enum class AdLoadError { Unknown, NotInitialized, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdShowError { Unknown, NotInitialized, NotReady, InvalidArgument, AlreadyShowing, InternalError };
// How a shown advert ended: watched to its end (Completed), closed before it (Skipped), or neither known.
enum class AdShowCompletionState { Skipped, Completed, Unknown };

// Names as logs print them: the error codes in upper snake case ("NOT_INITIALIZED"), the completion states in
// lower case ("completed", "skipped", "unknown").
const char* Name(AdInitializationError e);
const char* Name(AdLoadError e);
const char* Name(AdShowError e);
const char* Name(AdShowCompletionState s);

class AdInitializationListener {
public:
    virtual ~AdInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& unitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& unitId, AdLoadError error,
                                  const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnShowFailure(const std::string& unitId, AdShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& unitId) = 0;
    virtual void OnShowClick(const std::string& unitId) = 0;
    virtual void OnShowComplete(const std::string& unitId, AdShowCompletionState state) = 0;
};

}  // namespace eng
