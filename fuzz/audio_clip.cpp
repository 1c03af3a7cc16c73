// Audio clip descriptions: the input is one file of data/resources/Audio/, read from the
// audio folder as the audio service reads every clip file there.

#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "platform/audio/AudioClips.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = rl::fuzz::scratchFolder() / "Audio";
    std::filesystem::create_directories(made);
    return made;
  }();
  rl::fuzz::writeFile(folder / "clip.json", rl::fuzz::textOf(data, size));
  rl::fuzz::QuietLog quiet;
  rl::AudioClips clips;
  clips.loadFolder(folder);
  return 0;
}
