#include "text/Languages.h"

#include "platform/core/Log.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl {

void Languages::Init(const Engine& engine) {
  if (isInitLanguages) {
    return;
  }
  Log::info("[Languages] Init called.");
  // Marked before the table loads: re-applying registered Localize objects looks texts up
  // again, and must not come back here.
  isInitLanguages = true;

  const std::string system = systemLanguage();
  Localization::setLanguage(engine,
                            isChineseLanguage(system) ? "ChineseSimplified" : "DefaultLanguage");

  Log::info("[Languages] Language set to: {}", Localization::currentLanguage);
  Log::info("[Languages] systemLanguage is: {}", system);
}

}  // namespace rl
