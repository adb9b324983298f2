// What both backends do after a frame: screenshots (periodic, requested, final) and the
// per-second "stats" trace event.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace zs {

class RenderDevice;

class FrameOutput {
 public:
  void Configure(const BackendConfig& cfg);
  /// True when a periodic screenshot falls due by game time `t` (seconds).
  bool ShotDue(double t) const { return periodic_ && t + 1e-9 >= next_; }
  bool HasRequests() const { return !requests_.empty(); }
  /// Writes `path` after the next drawn frame and logs one info line with its full path.
  void Request(const std::string& path) { requests_.push_back(path); }
  /// After a frame was drawn: writes the due screenshots and updates stats.
  void AfterFrame(World& w, RenderDevice* dev, int width, int height);
  /// At shutdown: the last periodic screenshot.
  void Final(World& w, RenderDevice* dev, int width, int height);
  /// Paths written so far.
  std::vector<std::string> written;
  /// The caller already said why there are no pictures; stay quiet about it.
  void SilenceNoPictures() { warnedNoPictures_ = true; }
  /// Next periodic file name (DIR/NNNNN.png).
  std::string NextPeriodicPath() const;

 private:
  bool Write(RenderDevice* dev, int width, int height, const std::string& path);
  void Stats(World& w);
  bool periodic_ = false;
  std::string dir_;
  double every_ = 1, next_ = 1;
  int counter_ = 0;
  std::vector<std::string> requests_;
  bool stats_ = false;
  bool warnedNoPictures_ = false;
  double statsStart_ = 0;
  int frames_ = 0;
  std::vector<double> ms_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace zs
