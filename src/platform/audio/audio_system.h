// AudioSystem: the engine service behind every AudioSource. Once per frame it advances the
// sources by game time (PreUpdate) and hands the mixer the voices to render (LateUpdate), with
// the samples of any Ogg clip whose decode has finished meanwhile (AudioClips::TakeDecoded).
// Headless runs use the null device; windowed runs open SDL audio (falling back to the null
// device, with a warning, when there is no sound card).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/mixer.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace zs {

class AudioSource;

class AudioSystem final : public System {
 public:
  AudioSystem();
  ~AudioSystem() override;
  /// Runs after input (PreUpdate) and after tweens and skeletons (LateUpdate).
  int Order() const override { return 100; }
  void PreUpdate() override;
  void LateUpdate() override;

  /// The global pause (AudioListener::pause).
  bool paused() const { return paused_; }
  void SetPaused(bool on) {
    paused_ = on;
    dirty_ = true;
  }
  /// Master volume 0..1 (AudioListener::volume).
  float volume() const { return volume_; }
  void SetVolume(float v);
  /// Fades the output out, stops the device and freezes source time while set. The device
  /// also pauses by itself while the world is paused (the backend's window pause rules),
  /// checked once a frame. The device stops on the first frame after the fade has played
  /// (Mixer::silent), or kStopWaitSeconds later if the device pulls nothing meanwhile;
  /// resuming starts it at once and fades back in.
  void SetDevicePaused(bool on);
  /// Longest wait, in seconds of unscaled time, between a device pause and the device stop.
  static constexpr double kStopWaitSeconds = 0.1;
  bool devicePaused() const { return devicePaused_; }

  /// Replaces the output device (tests, backends). Opens it at once.
  void UseDevice(std::unique_ptr<AudioDevice> dev);
  /// "null" or "sdl"; opens the default device first if none is open yet.
  std::string deviceName();
  Mixer& mixer() { return mixer_; }

  /// Hands the mixer the current voices now (normally done once per frame).
  void Flush();
  /// Flush, then render `frames` stereo frames into `out` (offline mixing for tests and tools).
  void MixOffline(float* out, int frames);
  /// Sources that have something playing or paused.
  size_t ActiveSourceCount() const;
  /// The same sources, for inspection.
  std::vector<AudioSource*> ActiveSources() const;

 private:
  friend class AudioSource;
  void Track(AudioSource* s);
  void RequestAwakePlay(AudioSource* s);
  uint64_t NewVoiceId() { return ++lastVoice_; }
  uint64_t frame() const;
  void EnsureDevice();
  void ApplyDevicePause();
  void RunAwakePlays();

  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioSource>> awake_;
  std::vector<VoiceDesc> scratch_;
  uint64_t lastVoice_ = 0;
  float volume_ = 1;
  bool paused_ = false, devicePaused_ = false, deviceIsPaused_ = false, dirty_ = false;
  // A device pause waiting for the fade: asked for at stopFrame_, stopped by stopBy_ at the latest.
  bool wantDevicePause_ = false, stopPending_ = false;
  uint64_t stopFrame_ = 0;
  double stopBy_ = 0;
};

}  // namespace zs
