// SDL2 audio output: the mixer runs inside SDL's audio callback.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/audio/backend.h"
#include "platform/audio/mixer.h"
#include "platform/log/log.h"

namespace zs {
namespace {

// Sound libraries print their own lines to stderr while SDL probes them (ALSA's "cannot find
// card" on a machine without a sound card); the game's one warning line says what happened, so
// stderr goes to /dev/null while the device opens.
class StderrMuted {
 public:
  StderrMuted() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~StderrMuted() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  StderrMuted(const StderrMuted&) = delete;
  StderrMuted& operator=(const StderrMuted&) = delete;

 private:
  int saved_ = -1;
};

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Close(); }

  bool Open(Mixer& mixer) override {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      int rc;
      {
        StderrMuted quiet;
        rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
      }
      if (rc != 0) {
        Log::Warning(std::string("Audio: no sound output, playing silently (") + SDL_GetError() + ")");
        return false;
      }
      ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // ~21 ms: small enough for taps, large enough not to starve
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    mixer_ = &mixer;
    // Any rate is fine (the mixer resamples); format and channel count must be ours.
    {
      StderrMuted quiet;
      dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (dev_ == 0) {
      Log::Warning(std::string("Audio: cannot open the sound device, playing silently (") + SDL_GetError() + ")");
      mixer_ = nullptr;
      Quit();
      return false;
    }
    rate_ = have.freq;
    mixer.SetOutputRate(rate_);
    SDL_PauseAudioDevice(dev_, 0);
    return true;
  }

  void Close() override {
    if (dev_) SDL_CloseAudioDevice(dev_);  // waits for a running callback
    dev_ = 0;
    mixer_ = nullptr;
    Quit();
  }

  void SetPaused(bool paused) override {
    if (dev_) SDL_PauseAudioDevice(dev_, paused ? 1 : 0);
  }
  int rate() const override { return rate_; }
  std::string name() const override { return "sdl"; }

 private:
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    int frames = len / int(sizeof(float) * 2);
    if (self->mixer_)
      self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
    else
      SDL_memset(stream, 0, size_t(len));
  }
  void Quit() {
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }

  SDL_AudioDeviceID dev_ = 0;
  Mixer* mixer_ = nullptr;
  int rate_ = 48000;
  bool ownsSubsystem_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace zs
