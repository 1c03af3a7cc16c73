#include "text/Localize.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "text/Localization.h"

namespace rl {

void Localize::LoadKey() {
  SceneObject& self = object();

  if (Text* label = self.component<Text>()) {
    const std::string text = Localization::Get(&self, Key);
    Log::debug("Localize {}: {}", self.path(), text);
    label->text = text;
    return;
  }

  if (Image* image = self.component<Image>()) {
    const std::optional<ImageResource> sprite =
        Resources::of(engine()).loadSprite(Localization::Get(&self, Key));
    image->sprite = sprite ? sprite->path : "";
  }
}

}  // namespace rl
