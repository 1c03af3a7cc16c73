/*
 * Turns the component's key into visible content: the text found for it becomes either a label's
 * wording or the path of a sprite to load. The label is tried first and returns early, so an
 * object carrying both widgets keeps its image untouched.
 */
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
  // Pictures come through the resource service; without it none is found.
  const Resources* resources = engine().service<Resources>();

  if (Text* label = self.component<Text>()) {
    const std::string text = Localization::Get(&self, Key);
    Log::debug("Localize {}: {}", self.path(), text);
    label->text = text;
    return;
  }

  if (Image* image = self.component<Image>()) {
    const std::string path = Localization::Get(&self, Key);
    const std::optional<ImageResource> sprite =
        resources != nullptr ? resources->loadSprite(path) : std::nullopt;
    // A failed load clears the sprite that the scene had set.
    image->sprite = sprite ? sprite->path : "";
  }
}

}  // namespace rl
