#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace rl {

/// The number formats the head-up display and panels use, with the rounding players see:
/// a pattern of zeros pads the whole part and rounds to its decimals, halves away from
/// zero ("00" shows 7 as "07" and 59.7 as "60"); a composite format fills "{index:pattern}"
/// slots in order ("{0:0}:{1:00}" shows 0 and 59.7 as "0:60").
class NumberFormat {
 public:
  /// `pattern` is zeros with an optional decimal point ("0", "00", "0.0"). A pattern with
  /// anything else is logged once per call and the plain number is shown.
  static std::string custom(double value, std::string_view pattern);
  /// Slots are "{i}" or "{i:pattern}"; "{{" and "}}" stand for braces. A slot naming a
  /// missing argument is logged and left out.
  static std::string composite(std::string_view format, std::initializer_list<double> args);
};

}  // namespace rl
