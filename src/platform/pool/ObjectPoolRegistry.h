#pragma once

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/pool/VellObjectPool.h"

namespace rl {

/// Knows the running scene's object pool, so that shots and sounds reach it without a
/// search of the scene.
class ObjectPoolRegistry : public EngineService {
 public:
  VellObjectPool* pool() const { return pool_.get(); }
  void setPool(VellObjectPool* pool) { pool_ = Ref<VellObjectPool>(pool); }

  /// True the first time a missing pool is reported since the last pool was set.
  bool firstMissingReport() {
    if (reportedMissing_) {
      return false;
    }
    reportedMissing_ = true;
    return true;
  }
  void clearMissingReport() { reportedMissing_ = false; }

 private:
  Ref<VellObjectPool> pool_;
  bool reportedMissing_ = false;
};

}  // namespace rl
