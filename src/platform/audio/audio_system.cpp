#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/source.h"
#include "platform/log/log.h"

namespace zs {

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
  if (device_) device_->Close();  // before the mixer goes: the device thread reads it
  device_.reset();
}

uint64_t AudioSystem::frame() const { return world ? world->frameCount() : 0; }

void AudioSystem::SetVolume(float v) {
  volume_ = std::clamp(std::isfinite(v) ? v : 1.f, 0.f, 1.f);
  dirty_ = true;
}

void AudioSystem::SetDevicePaused(bool on) {
  devicePaused_ = on;
  ApplyDevicePause();
}

void AudioSystem::ApplyDevicePause() {
  // The backend pauses the world when the window is minimised or loses focus; the device
  // follows it, so sound stops and resumes with the game. Stopping the device at once would
  // cut the sound mid-wave (a click): the mixer fades out first and the device stops after.
  const bool want = devicePaused_ || (world && world->paused());
  const double now = world ? double(world->unscaledTime()) : 0.0;
  if (want != wantDevicePause_) {
    wantDevicePause_ = want;
    mixer_.Hold(want);
    stopPending_ = want;
    stopFrame_ = frame();
    stopBy_ = now + kStopWaitSeconds;
    if (!want && deviceIsPaused_) {
      if (device_) device_->SetPaused(false);
      deviceIsPaused_ = false;
    }
  }
  // Checked from the next frame on: the fade needs the device to pull at least once.
  if (stopPending_ && frame() > stopFrame_ && (mixer_.silent() || now >= stopBy_)) {
    stopPending_ = false;
    if (device_ && !deviceIsPaused_) device_->SetPaused(true);
    deviceIsPaused_ = true;
  }
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> dev) {
  if (device_) device_->Close();
  device_ = std::move(dev);
  if (device_ && !device_->Open(mixer_)) device_ = std::make_unique<NullAudioDevice>();
  if (device_) {
    mixer_.SetOutputRate(device_->rate());
    // A device opened during a pause has played nothing yet: it may start stopped.
    deviceIsPaused_ = wantDevicePause_ = devicePaused_ || (world && world->paused());
    stopPending_ = false;
    mixer_.Hold(deviceIsPaused_);
    device_->SetPaused(deviceIsPaused_);
  }
}

void AudioSystem::EnsureDevice() {
  if (device_) return;
  bool headless = !world || world->config().headless;
#ifdef __EMSCRIPTEN__
  if (!headless) {
    UseDevice(MakeWebAudioDevice());
    return;
  }
#elif !defined(ZS_HEADLESS_ONLY)
  if (!headless) {
    UseDevice(MakeSdlAudioDevice());
    return;
  }
#endif
  (void)headless;
  UseDevice(std::make_unique<NullAudioDevice>());
}

std::string AudioSystem::deviceName() {
  EnsureDevice();
  return device_->name();
}

void AudioSystem::Track(AudioSource* s) {
  dirty_ = true;
  for (auto& r : sources_)
    if (r.get() == s) return;
  sources_.push_back(s);
}

void AudioSystem::RequestAwakePlay(AudioSource* s) {
  s->awakePending_ = true;
  awake_.push_back(s);
}

void AudioSystem::RunAwakePlays() {
  if (awake_.empty()) return;
  std::vector<Ref<AudioSource>> batch;
  batch.swap(awake_);
  for (auto& r : batch)
    if (AudioSource* s = r.get(); s && s->awakePending_) {
      s->awakePending_ = false;
      if (s->playOnAwake_ && s->clip_ && !s->playing_) s->Play();
    }
}

void AudioSystem::PreUpdate() {
  EnsureDevice();
  ApplyDevicePause();
  RunAwakePlays();
  const bool frozen = paused_ || devicePaused_ || (world && world->paused());
  const double dt = frozen || !world ? 0.0 : double(world->unscaledDeltaTime());
  const uint64_t f = frame();
  std::erase_if(sources_, [&](Ref<AudioSource>& r) {
    AudioSource* s = r.get();
    if (!s) return true;
    bool before = s->Active();
    bool after = s->Advance(dt, f);
    if (before != after) dirty_ = true;
    return !after;
  });
}

void AudioSystem::LateUpdate() {
  RunAwakePlays();
  AudioClips::TakeDecoded(frame());  // before the mix is told what to play
  Flush();
}

void AudioSystem::Flush() {
  scratch_.clear();
  for (auto& r : sources_) {
    AudioSource* s = r.get();
    if (!s) continue;
    const float gain = s->mute_ ? 0.f : std::clamp(s->volume_, 0.f, 1.f) * volume_;
    auto add = [&](const AudioClip& c, uint64_t id, float g, bool loop, uint32_t seq, double pos) {
      VoiceDesc d;
      d.id = id;
      d.data = c.buffer();
      d.channels = c.channels();
      d.frequency = c.frequency();
      d.gain = g;
      d.pitch = s->pitch_;
      d.loop = loop;
      d.paused = s->paused_;
      d.seekSeq = seq;
      d.seekFrame = pos;
      scratch_.push_back(std::move(d));
    };
    if (s->playing_ && s->clip_) add(*s->clip_, s->voice_, gain, s->loop_, s->seekSeq_, s->pos_);
    for (auto& o : s->oneShots_) add(*o.clip, o.voice, gain * o.scale, false, 0, o.pos);
  }
  mixer_.Submit(scratch_, paused_);
  scratch_.clear();  // drop the buffer references held here
  dirty_ = false;
}

void AudioSystem::MixOffline(float* out, int frames) {
  Flush();
  mixer_.Mix(out, frames);
}

size_t AudioSystem::ActiveSourceCount() const {
  size_t n = 0;
  for (auto& r : sources_)
    if (AudioSource* s = r.get(); s && s->Active()) ++n;
  return n;
}

std::vector<AudioSource*> AudioSystem::ActiveSources() const {
  std::vector<AudioSource*> out;
  for (auto& r : sources_)
    if (AudioSource* s = r.get(); s && s->Active()) out.push_back(s);
  return out;
}

}  // namespace zs
