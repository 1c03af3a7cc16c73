#include "player/Ironsights.h"

namespace rl {

float Ironsights::zoomDelay() const {
  switch (zoomMode) {
    case ZoomType::hold:
      return 0;
    case ZoomType::toggle:
      return 999;
    case ZoomType::both:
      break;
  }
  return 0.4f;
}

bool readJson(const Json& j, ZoomType& out, ReadContext& ctx) {
  static constexpr struct {
    const char* name;
    ZoomType type;
  } kTypes[] = {{"hold", ZoomType::hold}, {"toggle", ZoomType::toggle}, {"both", ZoomType::both}};
  for (const auto& t : kTypes) {
    if ((j.is_string() && j.get<std::string>() == t.name) ||
        (j.is_number_integer() && j.get<int>() == static_cast<int>(t.type))) {
      out = t.type;
      return true;
    }
  }
  ctx.failHere("expected a zoom mode: \"hold\", \"toggle\" or \"both\"");
  return false;
}

Json writeJson(const ZoomType& mode) {
  switch (mode) {
    case ZoomType::hold:
      return "hold";
    case ZoomType::toggle:
      return "toggle";
    case ZoomType::both:
      break;
  }
  return "both";
}

}  // namespace rl
