#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace rl::detail {
namespace {

/// The source path from "src/" on, as the project names its files; other paths whole.
const char* sourcePath(const char* file) {
  const std::string_view path(file);
  const size_t at = path.rfind("/src/");
  return at == std::string_view::npos ? file : file + at + 1;
}

}  // namespace

void assertionFailed(const char* file, int line, const char* condition, const char* message) {
  // Straight to stderr, past any log capture: the process ends here.
  std::fprintf(stderr, "[error] %s:%d: %s (%s does not hold)\n", sourcePath(file), line, message,
               condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace rl::detail
