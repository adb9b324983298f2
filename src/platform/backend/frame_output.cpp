/*
 * Turns finished frames into PNG files and a periodic "stats" trace event. AfterFrame serves the
 * requested paths first, then a due periodic picture, then the statistics; Final adds one last
 * periodic picture. Every picture goes through Write, which reads the pixels back from the device
 * and records the path on success. Configure has to run first, since it sets the folder and the
 * interval.
 */
#include "platform/backend/frame_output.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/draw.h"
#include "platform/trace/trace.h"

namespace zs {

void FrameOutput::Configure(const BackendConfig& cfg) {
  periodic_ = !cfg.screenshotDir.empty();
  dir_ = cfg.screenshotDir;
  // A zero or negative interval would keep the catch-up loop in AfterFrame from ending.
  every_ = cfg.screenshotEvery > 0 ? cfg.screenshotEvery : 1.0;
  next_ = every_;
  stats_ = cfg.stats;
  if (periodic_) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) Log::Warning("Screenshot folder " + dir_ + " cannot be made: " + ec.message());
  }
}

std::string FrameOutput::NextPeriodicPath() const {
  char name[32];
  std::snprintf(name, sizeof name, "%05d.png", counter_);
  return dir_ + "/" + name;
}

bool FrameOutput::Write(RenderDevice* dev, int width, int height, const std::string& path) {
  std::vector<uint8_t> px;
  if (!dev || !dev->ReadPixels(width, height, px)) {
    // Warns once only, as a missing device would otherwise be reported for every picture.
    if (!warnedNoPictures_) {
      warnedNoPictures_ = true;
      Log::Warning("No GL context: screenshots are not written");
    }
    return false;
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the screen is opaque
  std::string err;
  if (!Textures::WritePng(path, width, height, px.data(), &err)) {
    Log::Warning("Screenshot: " + err);
    return false;
  }
  written.push_back(path);
  return true;
}

void FrameOutput::AfterFrame(World& w, RenderDevice* dev, int width, int height) {
  // Asked for by hand (F12): say where it went, since the name is made up for the person.
  for (auto& p : requests_)
    if (Write(dev, width, height, p)) {
      std::error_code ec;
      std::filesystem::path full = std::filesystem::absolute(p, ec);
      Log::Info("Screenshot written to " + (ec ? p : full.lexically_normal().string()));
    }
  requests_.clear();
  if (ShotDue(w.unscaledTime())) {
    Write(dev, width, height, NextPeriodicPath());
    // The number moves on even when the write failed. A long frame gives one picture, not several:
    // with every_ = 1 and next_ = 1, a time of 2.5 moves next_ to 3.
    ++counter_;
    while (next_ <= w.unscaledTime() + 1e-9) next_ += every_;
  }
  if (stats_) Stats(w);
}

void FrameOutput::Final(World& w, RenderDevice* dev, int width, int height) {
  (void)w;
  if (!periodic_) return;
  if (Write(dev, width, height, NextPeriodicPath())) ++counter_;
}

void FrameOutput::Stats(World& w) {
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier frame to measure from, so it adds no interval.
  if (last_.time_since_epoch().count() != 0)
    ms_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
  last_ = now;
  ++frames_;
  // The reporting period runs on game time, while the frame intervals come from the real clock.
  if (w.unscaledTime() - statsStart_ + 1e-9 < 1.0) return;
  statsStart_ = w.unscaledTime();
  double median = 0, mx = 0;
  if (!ms_.empty()) {
    std::sort(ms_.begin(), ms_.end());
    // The upper middle for an even count: index 2 of 4.
    median = ms_[ms_.size() / 2];
    mx = ms_.back();
  }
  const DrawStats* st = nullptr;
  if (auto* rs = w.FindSys<RenderSystem>()) st = &rs->lastStats();
  TraceEvent("stats")
      .Num("frames", frames_)
      .Num("draws", st ? st->draws : 0)
      .Num("sprites", st ? st->items : 0)
      .Num("ms_median", median)
      .Num("ms_max", mx)
      .Emit();
  frames_ = 0;
  ms_.clear();
}

}  // namespace zs
