// An output device with no thread of its own: a test pulls the mixer by hand, as the device
// thread would. It logs each pause call, so tests see when the device stops and starts.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/backend.h"

namespace zs::test {

class PauseLogDevice final : public AudioDevice {
 public:
  explicit PauseLogDevice(std::vector<bool>* log) : log_(log) {}
  bool Open(Mixer&) override { return true; }
  void Close() override {}
  void SetPaused(bool paused) override { log_->push_back(paused); }
  int rate() const override { return 48000; }
  std::string name() const override { return "pause log"; }

 private:
  std::vector<bool>* log_;
};

}  // namespace zs::test
