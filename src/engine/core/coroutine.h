#pragma once
// One name for the coroutine library: the web toolchain still ships it under <experimental/>.
#if defined(__EMSCRIPTEN__) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000)
#include <experimental/coroutine>
namespace crankels::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace crankels::co
#else
#include <coroutine>
namespace crankels::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace crankels::co
#endif
