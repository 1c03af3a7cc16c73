#include "text/Localize.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentType.h"
#include "platform/resources/Resources.h"
#include "text/Localization.h"

namespace rl {
namespace {

// The widget types and fields a Localize component fills.
constexpr const char* kLabelType = "Text";
constexpr const char* kLabelField = "text";
constexpr const char* kImageType = "Image";
constexpr const char* kImageField = "sprite";
constexpr const char* kRawImageType = "RawImage";
constexpr const char* kRawImageField = "texture";
constexpr const char* kFilePathKey = "FilePath";

}  // namespace

void Localize::LoadKey() {
  SceneObject& self = object();
  // Pictures come through the resource service; without it none is found.
  const Resources* resources = engine().service<Resources>();

  if (Component* label = self.component(kLabelType)) {
    const std::string text = Localization::Get(&self, Key);
    Log::debug("Localize {}: {}", self.path(), text);
    setWidgetField(*label, kLabelField, text);
    return;
  }

  if (Component* image = self.component(kImageType)) {
    const std::string path = Localization::Get(&self, Key);
    const std::optional<ImageResource> sprite =
        resources != nullptr ? resources->loadSprite(path) : std::nullopt;
    setWidgetField(*image, kImageField, sprite ? sprite->path : "");
    return;
  }

  if (Component* rawImage = self.component(kRawImageType)) {
    filePath = Localization::Get(&self, kFilePathKey);
    const std::string path = filePath + Localization::Get(&self, Key);
    const std::optional<ImageResource> texture =
        resources != nullptr ? resources->loadTexture(path) : std::nullopt;
    setWidgetField(*rawImage, kRawImageField, texture ? texture->path : "");
  }
}

bool Localize::setWidgetField(Component& widget, const char* field, const std::string& value) {
  const ComponentType& type = widget.type();
  JsonFieldWriter current;
  type.writeFields(widget, current);
  auto it = current.out.find(field);
  if (it == current.out.end() || !it->is_string()) {
    Log::warning("Localize on {}: {} has no text field \"{}\"", object().path(), type.name, field);
    return false;
  }
  const Json update = {{field, value}};
  ReadContext context;
  context.engine = &engine();
  context.file = "Localize";
  context.objectPath = object().path();
  context.componentName = type.name;
  JsonFieldReader reader(update, context);
  type.readFields(widget, reader);
  return !context.failed();
}

}  // namespace rl
