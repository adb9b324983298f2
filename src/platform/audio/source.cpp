/*
 * Keeps the play state of a component's main clip and its one-shots in plain fields that Advance
 * moves forward by a time step. Play and PlayOneShot take a voice id and the current frame number
 * from the AudioSystem, then hand the source over through Track. Advance drops the sounds that
 * have ended and returns whether any are left. Stopping goes through StopSilently, which resets
 * the same state and marks the system dirty; Stop alone adds a trace event.
 */
#include "platform/audio/source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/content/fields.h"
#include "platform/trace/trace.h"

namespace zs {
namespace {
constexpr size_t kMaxOneShots = 64;  // per source; the oldest gives way
// Same tolerance as timed routines, so a clip and a wait of its length end in the same frame.
constexpr double kEndEpsilonSeconds = 1e-6;
}  // namespace

// A source without a game object falls back to the current world. The result can be null, so
// callers test it.
AudioSystem* AudioSource::Sys() const {
  World* w = gameObject() ? gameObject()->world() : World::Current();
  return w ? w->Sys<AudioSystem>() : nullptr;
}

void AudioSource::OnEnable() {
  if (playOnAwake_)
    if (auto* s = Sys()) s->RequestAwakePlay(this);
}

void AudioSource::OnDisable() {
  awakePending_ = false;
  StopSilently();
}

void AudioSource::clip(AudioClipPtr c) {
  // Setting the same clip again leaves playback and position alone.
  if (c == clip_) return;
  if (playing_) {
    playing_ = false;
    voice_ = 0;
  }
  clip_ = std::move(c);
  pos_ = 0;
}

// std::clamp passes NaN through, so non-finite input is replaced first: silence here, normal rate
// for pitch.
void AudioSource::volume(float v) { volume_ = std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f); }
void AudioSource::pitch(float p) { pitch_ = std::clamp(std::isfinite(p) ? p : 1.f, 0.f, 3.f); }

bool AudioSource::isPlaying() const { return Active() && !paused_; }

float AudioSource::time() const { return clip_ ? float(pos_ / clip_->frequency()) : 0.f; }
void AudioSource::time(float seconds) {
  if (!clip_ || !std::isfinite(seconds)) return;
  timeSamples(int(std::floor(double(seconds) * clip_->frequency())));
}
int AudioSource::timeSamples() const { return clip_ ? int(pos_) : 0; }
void AudioSource::timeSamples(int frames) {
  if (!clip_) return;
  // Stays on a real frame: with 100 samples, 500 becomes 99 and -5 becomes 0.
  pos_ = std::clamp(frames, 0, clip_->samples() - 1);
  ++seekSeq_;
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  AudioSystem* s = Sys();
  if (!s) return;
  awakePending_ = false;
  if (playing_) pos_ = 0;  // a restart; a position set while stopped is kept
  playing_ = true;
  paused_ = false;
  voice_ = s->NewVoiceId();
  startFrame_ = s->frame();
  s->Track(this);
  TraceEvent("sound").Str("clip", clip_->name()).Str("obj", GetName()).Num("vol", volume_).Bool("loop", loop_).Emit();
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  AudioSystem* s = Sys();
  if (!s) return;
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  // Negative or non-finite scales give silence, but there is no upper limit: 2.5 stays 2.5.
  float scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f;
  oneShots_.push_back({c, scale, 0, s->frame(), s->NewVoiceId()});
  paused_ = false;
  s->Track(this);
  TraceEvent("sound")
      .Str("clip", c->name())
      .Str("obj", GetName())
      .Num("vol", volume_ * scale)
      .Bool("loop", false)
      .Emit();
}

void AudioSource::Stop() {
  if (Active()) {
    // With playing_ false, Active() means oneShots_ is not empty, so back() is valid. The name is
    // a reference into state that StopSilently clears, so the event goes out first.
    const std::string& name = playing_ && clip_ ? clip_->name() : oneShots_.back().clip->name();
    TraceEvent("sound_stop").Str("clip", name).Str("obj", GetName()).Emit();
  }
  StopSilently();
}

void AudioSource::StopSilently() {
  playing_ = false;
  paused_ = false;
  pos_ = 0;
  voice_ = 0;
  oneShots_.clear();
  if (auto* s = gameObject() && gameObject()->world() ? gameObject()->world()->FindSys<AudioSystem>() : nullptr)
    s->dirty_ = true;
}

void AudioSource::Pause() {
  if (Active()) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::Advance(double dt, uint64_t frame) {
  // A paused source keeps its positions and still reports itself as active, so it stays tracked.
  if (paused_ || dt <= 0) return Active();
  auto step = [&](double& pos, const AudioClip& c, uint64_t started, bool loop) {
    if (started == frame) return true;  // started this frame: runs from the next one
    const double n = c.samples();
    pos += dt * c.frequency() * pitch_;
    // The tolerance is turned into sample frames: at 44100 Hz it is 0.0441 frames.
    if (pos + kEndEpsilonSeconds * c.frequency() < n) return true;
    if (!loop) return false;
    // Keeps the overshoot so that loops don't drift: with n = 100, 250 becomes 50. A position just
    // short of the end, such as 99.99 at 44100 Hz, survives fmod and is set to 0 by the next line.
    pos = std::fmod(pos, n);
    if (pos + kEndEpsilonSeconds * c.frequency() >= n) pos = 0;
    return true;
  };
  if (playing_ && clip_ && !step(pos_, *clip_, startFrame_, loop_)) {
    playing_ = false;
    pos_ = 0;
    voice_ = 0;
  }
  // One-shots share the source's pitch but ignore its loop flag.
  std::erase_if(oneShots_, [&](OneShot& o) { return !step(o.pos, *o.clip, o.startFrame, false); });
  return Active();
}

namespace {
std::string Num(float x) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}
// Content meets the same bounds as the setters: a negative pitch would run playback backwards,
// before the start of the clip's samples.
bool VolumeRule(const float& v, std::string& why) {
  // NaN fails both comparisons and is refused too.
  if (v >= 0 && v <= 1) return true;
  why = "must be from 0 to 1 (is " + Num(v) + ")";
  return false;
}
bool PitchRule(const float& p, std::string& why) {
  if (p >= 0 && p <= 3) return true;
  why = "must be from 0 to 3 (is " + Num(p) + ")";
  return false;
}
}  // namespace

// Binds the members directly, past the setters, so the two rules have to enforce the ranges.
void AudioSource::Fields(FieldList<AudioSource>& f) {
  f.add("clip", &AudioSource::clip_)
      .add("volume", &AudioSource::volume_, VolumeRule)
      .add("pitch", &AudioSource::pitch_, PitchRule)
      .add("loop", &AudioSource::loop_)
      .add("playOnAwake", &AudioSource::playOnAwake_)
      .add("mute", &AudioSource::mute_);
}

bool AudioListener::pause() { return World::Get().Sys<AudioSystem>()->paused(); }
void AudioListener::pause(bool on) { World::Get().Sys<AudioSystem>()->SetPaused(on); }
float AudioListener::volume() { return World::Get().Sys<AudioSystem>()->volume(); }
void AudioListener::volume(float v) { World::Get().Sys<AudioSystem>()->SetVolume(v); }

}  // namespace zs

ZS_COMPONENT_NAMED(zs::AudioSource, AudioSource)
