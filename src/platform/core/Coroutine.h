#pragma once
// The coroutine names in `std` on every toolchain. The web toolchain's library still keeps them in
// <experimental/coroutine>; it also miscompiles symmetric transfer, so `GAME_NO_SYMMETRIC_TRANSFER`
// tells Task to resume the next coroutine itself.
#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <coroutine>
#endif

#if defined(__EMSCRIPTEN__)
#define GAME_NO_SYMMETRIC_TRANSFER 1
#endif
