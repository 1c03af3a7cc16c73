#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/host/HostTransport.h"

namespace rl {

class DesktopHost;
class SceneObject;

/// The engine's end of the line to the host platform. The game's bridge calls out through
/// it; the host's answers are queued and, at the start of each frame, delivered in order
/// as messages to the bridge object "Sdk". Answers that arrive before "Sdk" exists (or
/// while it is inactive) wait for it.
class Host final : public EngineService {
 public:
  /// The name the host addresses its answers to.
  static constexpr const char* kBridgeObjectName = "Sdk";

  explicit Host(std::unique_ptr<HostTransport> transport);

  /// Calls the named method of the host activity.
  void call(std::string method, std::vector<Value> args = {});
  /// Queues an answer as if the host had sent it (playtest scripts, tests).
  void answer(std::string method, std::string argument = {});

  /// Every call out so far, oldest first.
  const std::vector<HostCall>& calls() const { return calls_; }
  /// Answers not yet delivered to "Sdk".
  const std::vector<HostAnswer>& pendingAnswers() const { return pending_; }
  HostTransport& transport() { return *transport_; }
  /// The simulated host, when the game runs on one.
  DesktopHost* desktop();

  void onFrameStart(Engine& engine) override;

 private:
  void deliver(Engine& engine, SceneObject& bridge, const HostAnswer& answer);

  std::unique_ptr<HostTransport> transport_;
  std::vector<HostCall> calls_;
  std::vector<HostAnswer> pending_;
};

}  // namespace rl
