// SDL2 audio output: the mixer runs inside SDL's audio callback.
#include <SDL.h>

#include "platform/audio/backend.h"
#include "platform/audio/mixer.h"
#include "platform/log/log.h"

namespace zs {
namespace {

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Close(); }

  bool Open(Mixer& mixer) override {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() + ")");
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
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev_ == 0) {
      Log::Warning(std::string("Audio: cannot open the sound device (") + SDL_GetError() + ")");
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
    if (self->mixer_) self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
    else SDL_memset(stream, 0, size_t(len));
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
