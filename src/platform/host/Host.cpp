#include "platform/host/Host.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/DesktopHost.h"

namespace rl {

Host::Host(std::unique_ptr<HostTransport> transport) : transport_(std::move(transport)) {}

void Host::call(std::string method, std::vector<Value> args) {
  calls_.push_back({std::move(method), std::move(args)});
  ++callsMade_;
  transport_->call(calls_.back());
  while (calls_.size() > kCallRecordLimit) {
    calls_.pop_front();
  }
}

void Host::answer(std::string method, std::string argument) {
  pending_.push_back({std::move(method), std::move(argument)});
}

DesktopHost* Host::desktop() {
  return dynamic_cast<DesktopHost*>(transport_.get());
}

void Host::onFrameStart(Engine& engine) {
  // Answers the host sent since the last frame join the queue behind earlier ones.
  transport_->collectAnswers(pending_);
  if (pending_.empty()) {
    return;
  }

  // They wait until the bridge object exists.
  Ref<SceneObject> bridge(engine.find(kBridgeObjectName));
  if (!bridge) {
    return;
  }

  // Deliver in the order sent. A handler may call the host again (new answers wait for the
  // next frame) or take the bridge away (the rest wait for a new one).
  std::vector<HostAnswer> batch;
  batch.swap(pending_);
  size_t delivered = 0;
  while (delivered < batch.size() && bridge && bridge->activeInHierarchy()) {
    deliver(engine, *bridge, batch[delivered]);
    ++delivered;
  }
  pending_.insert(pending_.begin(), batch.begin() + static_cast<std::ptrdiff_t>(delivered),
                  batch.end());
}

void Host::deliver(Engine& engine, SceneObject& bridge, const HostAnswer& answer) {
  if (!HostAnswerNames::contains(answer.method)) {
    Log::warning("host answer \"{}\" is not one the host sends; ignored",
                 shownInLog(answer.method));
    return;
  }
  const int received = engine.send(bridge, answer.method, Value(answer.argument));
  // send itself logs a name no component type knows; this covers a bridge without it.
  if (received == 0 && engine.registry().anyHasMethod(answer.method)) {
    Log::warning("host answer \"{}\": nothing on \"{}\" handles it", answer.method,
                 kBridgeObjectName);
  }
}

}  // namespace rl
