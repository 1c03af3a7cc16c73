/*
 * Composes a line of text and writes it to a field through a coroutine paced by game time.
 * StartTyping builds the text and starts the coroutine; the last character calls lineTyped, which
 * passes control to the next typewriter or schedules delayf. Setting doSkip before the last
 * character breaks that chain, so delayf is not scheduled from this line.
 */
#include "mission/Typewriter.h"

#include <optional>

#include "mission/GP_animation.h"
#include "platform/core/Engine.h"
#include "state/AllMissionInfo.h"
#include "state/PlayerPref.h"
#include "text/Localization.h"

namespace rl {

namespace {

bool continuesACharacter(char byte) {
  // UTF-8 continuation bytes have 10 as their top two bits: 0xBB masked with 0xC0 gives 0x80.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::string> Typewriter::characters(const std::string& text) {
  std::vector<std::string> out;
  for (const char byte : text) {
    // The empty test protects back() when the text begins with a continuation byte.
    if (out.empty() || !continuesACharacter(byte)) {
      out.emplace_back(1, byte);
    } else {
      out.back() += byte;
    }
  }
  return out;
}

void Typewriter::start() {
  if (doStart) {
    StartTyping();
  }
}

void Typewriter::StartTyping() {
  if (ads && PlayerPref::IsSoundOn) {
    ads->Play();
  }
  textToWrite = lineText();
  if (MissionDetailsTextField) {
    MissionDetailsTextField->text.clear();
  }
  // Stops a line still being typed; otherwise two coroutines would append to the same field.
  stopAllSequences();
  startSequence(typing(characters(textToWrite)));
}

std::string Typewriter::lineText() {
  if (IsInitialize && !IsName && !IsDate && !IsLocation) {
    return Localization::Get(&object(), "初始化任务序列......");
  }
  if (!IsName && !IsDate && !IsLocation) {
    return textToWrite;
  }
  if (!ObAllmissoninfo) {
    if (SceneObject* catalogue = engine().find("AllMissionInfo")) {
      ObAllmissoninfo = catalogue->component<AllMissionInfo>();
    }
  }
  // The catalogue names a row it lacks; the line then shows its label alone.
  const std::optional<AllMissionInfo::Entry> row =
      ObAllmissoninfo ? ObAllmissoninfo->entry(PlayerPref::MissionNo - 1) : std::nullopt;
  // With several flags set, name wins over date and date over location.
  const char* label = IsName ? "任务: " : IsDate ? "日期: " : "地点: ";
  std::string value;
  if (row) {
    value = Localization::Get(&object(), IsName ? row->name : IsDate ? row->date : row->location);
  }
  return Localization::Get(&object(), label) + value;
}

Sequence Typewriter::typing(std::vector<std::string> letters) {
  // Characters fall due every `letterDelay` seconds of game time from the first; a frame
  // longer than that writes every character that has fallen due in it.
  double elapsed = 0;
  double due = 0;
  if (letters.empty()) {
    // The loop below does not run for an empty line, so the chain is continued from here.
    lineTyped();
  }
  for (size_t written = 0; written < letters.size();) {
    if (doSkip) {
      co_return;
    }
    if (MissionDetailsTextField) {
      MissionDetailsTextField->text += letters[written];
    }
    ++written;
    if (written == letters.size()) {
      // Called before the final wait, so the next line does not wait out this character's delay.
      lineTyped();
    }
    due += letterDelay;
    // With letterDelay 0.02 and a frame of 0.05 s, the first character appears at once, then the
    // second and third together, as they fall due at 0.02 and 0.04.
    while (elapsed < due) {
      co_await nextFrame();
      elapsed += engine().time().deltaTime;
    }
  }
  ++detailsTypingIndex;
}

void Typewriter::lineTyped() {
  if (ads) {
    ads->Stop();
  }
  if (Typewriter* next = nextTypewriter.get()) {
    next->StartTyping();
  } else {
    callLater("delayf", endDelay);
  }
}

void Typewriter::delayf() {
  if (FlyingCamera) {
    FlyingCamera->setActive(true);
  }
  if (SceneObject* manager = engine().find("GP_Manager")) {
    if (GP_animation* notices = manager->component<GP_animation>()) {
      notices->TargetTaskTextShow();
    }
  }
  if (info) {
    engine().destroy(*info);
  }
}

}  // namespace rl
