#include "platform/backend/headless/headless_backend.h"

#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/gpu.h"

namespace zs {

HeadlessBackend::HeadlessBackend(BackendConfig cfg) : cfg_(std::move(cfg)) { out_.Configure(cfg_); }
HeadlessBackend::~HeadlessBackend() { Shutdown(); }

bool HeadlessBackend::Init(World& w, std::string* error) {
  (void)error;
  world_ = &w;
  w.mutableConfig().screenWidth = cfg_.width;
  w.mutableConfig().screenHeight = cfg_.height;
  auto* rs = w.Sys<RenderSystem>();
  rs->alwaysBuild = cfg_.stats;  // stats count batches even without pictures
  if (!cfg_.screenshotDir.empty()) {
    std::string err;
    target_ = Offscreen::Create(cfg_.width, cfg_.height, &err);
    if (!target_) out_.SilenceNoPictures();
    if (!target_)
      Log::Warning("Screenshots need a GL context and none can be made (" + err + "); going on without pictures");
  }
  return true;
}

void HeadlessBackend::PollEvents(World& w) {
  // Draw only on frames that end with a picture; this frame ends at time + fixed delta.
  bool draw = target_ && (out_.HasRequests() || out_.ShotDue(w.unscaledTime() + w.config().fixedDt));
  w.Sys<RenderSystem>()->device(draw ? &target_->device() : nullptr);
}

void HeadlessBackend::Present(World& w) {
  out_.AfterFrame(w, target_ ? &target_->device() : nullptr, cfg_.width, cfg_.height);
  screenshotsWritten = out_.written;
}

void HeadlessBackend::Shutdown() {
  if (down_) return;
  down_ = true;
  if (world_ && target_ && !cfg_.screenshotDir.empty()) {
    // The final picture shows the last state: draw it once more.
    auto* rs = world_->Sys<RenderSystem>();
    rs->device(&target_->device());
    rs->Render();
    out_.Final(*world_, &target_->device(), cfg_.width, cfg_.height);
    screenshotsWritten = out_.written;
  }
  if (world_)
    if (auto* rs = world_->FindSys<RenderSystem>()) rs->device(nullptr);
  target_.reset();
}

}  // namespace zs
