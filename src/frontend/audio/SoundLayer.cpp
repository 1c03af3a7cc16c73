/*
 * Ties a sound player to the layer's life: opened on construction, updated by draw(), closed on
 * destruction.
 */
#include "frontend/audio/SoundLayer.h"

namespace rl {

SoundLayer::SoundLayer(const std::filesystem::path& dataRoot) {
  player_.open(dataRoot);
}

SoundLayer::~SoundLayer() {
  player_.close();
}

void SoundLayer::draw(Engine& engine, const WindowFrame&) {
  player_.update(engine);
}

}  // namespace rl
