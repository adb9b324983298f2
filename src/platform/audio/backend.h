// Audio output devices. A device pulls frames from the mixer on its own schedule; nothing in
// the game's behaviour depends on which device runs (source positions are kept on the main
// thread from game time), so the null device gives the same frames and trace as a real one.
#pragma once

#include <memory>
#include <string>

namespace zs {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts pulling from `mixer` (which outlives the device). False when no output exists.
  virtual bool Open(Mixer& mixer) = 0;
  virtual void Close() = 0;
  /// Pauses or resumes output (the window's pause rules).
  virtual void SetPaused(bool paused) = 0;
  /// Output rate in frames per second (valid after Open).
  virtual int rate() const = 0;
  virtual std::string name() const = 0;
};

/// Plays nothing; used by headless runs and as the fallback when no sound card opens.
class NullAudioDevice final : public AudioDevice {
 public:
  bool Open(Mixer&) override { return true; }
  void Close() override {}
  void SetPaused(bool) override {}
  int rate() const override { return 48000; }
  std::string name() const override { return "null"; }
};

#ifdef __EMSCRIPTEN__
/// Web Audio in the browser build (backend/web).
std::unique_ptr<AudioDevice> MakeWebAudioDevice();
#elif !defined(ZS_HEADLESS_ONLY)
/// The SDL2 audio device (48 kHz stereo float requested; other rates are accepted).
std::unique_ptr<AudioDevice> MakeSdlAudioDevice();
#endif

}  // namespace zs
