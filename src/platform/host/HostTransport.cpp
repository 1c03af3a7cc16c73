#include "platform/host/HostTransport.h"

namespace rl {

std::string HostCall::describe() const {
  std::string out = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) {
      out += ",";
    }
    out += valueToString(args[i]);
  }
  return out + ")";
}

}  // namespace rl
