// Headless backend: no window. Draws only on frames whose screenshot is due, into an
// offscreen GL context where one can be made.
#pragma once

#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/frame_output.h"

namespace zs {

class OffscreenTarget;

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(BackendConfig cfg);
  ~HeadlessBackend() override;
  bool Init(World& w, std::string* error) override;
  void PollEvents(World& w) override;
  void Present(World& w) override;
  void FrameLimit(int) override {}
  void RequestScreenshot(const std::string& path) override { out_.Request(path); }
  void Shutdown() override;
  bool HasGL() const override { return target_ != nullptr; }

 private:
  BackendConfig cfg_;
  FrameOutput out_;
  std::unique_ptr<OffscreenTarget> target_;
  World* world_ = nullptr;
  bool down_ = false;
};

}  // namespace zs
