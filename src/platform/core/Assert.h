#pragma once

// Checked preconditions of the engine. RL_ASSERT(condition, message) guards a call that
// would otherwise corrupt the engine's state without a sound (a dangling service, a frame
// run inside a frame): when the condition does not hold it writes one line
// "[error] FILE:LINE: message" to stderr and aborts. Checked in debug and sanitizer builds
// (RIDGELINE_ASSERTS, set by the build); a release build compiles the check out and does
// not evaluate the condition.
//
// For mistakes in the calling code only. Bad data (a scene file, a save, a script line)
// is reported and survived, never asserted on.

namespace rl::detail {

[[noreturn]] void assertionFailed(const char* file, int line, const char* condition,
                                  const char* message);

}  // namespace rl::detail

#ifdef RIDGELINE_ASSERTS
#define RL_ASSERT(condition, message)                                         \
  do {                                                                        \
    if (!(condition)) [[unlikely]] {                                          \
      ::rl::detail::assertionFailed(__FILE__, __LINE__, #condition, message); \
    }                                                                         \
  } while (false)
#else
#define RL_ASSERT(condition, message) \
  do {                                \
    (void)sizeof(!(condition));       \
  } while (false)
#endif
