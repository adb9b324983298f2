#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zs {

void Mixer::SetOutputRate(int hz) {
  std::lock_guard lk(mu_);
  if (hz > 0) rate_ = hz;
}

void Mixer::Submit(const std::vector<VoiceDesc>& want, bool paused) {
  // Built outside the lock so the device thread waits only for the swap.
  std::vector<Voice> next;
  next.reserve(want.size());
  for (const auto& d : want) {
    if (!d.data || d.channels <= 0 || d.data->empty()) continue;
    Voice v;
    v.d = d;
    v.frames = int64_t(d.data->size()) / d.channels;
    Rest(v);
    v.curGain = d.gain;
    v.hold = d.paused ? 0.f : 1.f;  // a voice paused from the start is never heard
    next.push_back(std::move(v));
  }
  std::sort(next.begin(), next.end(), [](const Voice& a, const Voice& b) { return a.d.id < b.d.id; });

  std::lock_guard lk(mu_);
  const bool outSilent = OutputSilent();
  auto old = voices_.begin();
  for (auto& v : next) {
    while (old != voices_.end() && old->d.id < v.d.id) ++old;
    if (old == voices_.end() || old->d.id != v.d.id) continue;
    // A voice silenced by a pause follows the main thread's position (set above): nothing
    // is heard, so the move makes no click.
    const bool resting = outSilent || (old->d.paused && old->hold <= 0);
    if (old->d.seekSeq == v.d.seekSeq && !resting) {
      v.cursor = old->cursor;
      v.done = old->done;
    }
    v.curGain = old->curGain;  // ramp from what is audible now
    v.hold = old->hold;
  }
  voices_.swap(next);
  paused_ = paused;
  // `next` now holds the old voices; their buffers are released here, on the main thread.
}

void Mixer::Hold(bool on) {
  std::lock_guard lk(mu_);
  held_ = on;
}

int Mixer::FadeFrames() const { return std::max(1, int(std::lround(kPauseFadeSeconds * float(rate_)))); }

int Mixer::pauseFadeFrames() const {
  std::lock_guard lk(mu_);
  return FadeFrames();
}

bool Mixer::silent() const {
  std::lock_guard lk(mu_);
  return OutputSilent();
}

void Mixer::Rest(Voice& v) {
  double at = v.d.seekFrame;
  if (!(at >= 0)) at = 0;  // NaN too: a cursor below the buffer would read before it
  v.done = false;
  if (at >= double(v.frames)) {
    v.done = !v.d.loop;  // past the end: nothing left to read
    at = v.d.loop ? std::fmod(at, double(v.frames)) : double(v.frames);
  }
  v.cursor = at;
}

float Mixer::SoftClip(float x) {
  constexpr float knee = 0.8f;
  float a = std::fabs(x);
  if (a <= knee) return x;
  float y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
  return x < 0 ? -y : y;
}

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
  std::lock_guard lk(mu_);
  const bool stopping = paused_ || held_;
  if (OutputSilent()) return;
  // A pause cuts the sound over a few milliseconds, not in one sample (a click): the voices
  // play on through the fade and only that far; then they rest at the game time of the pause.
  const float fadeStep = 1.f / float(FadeFrames());
  if (stopping) frames = std::min(frames, int(std::ceil(outGain_ / fadeStep)));
  const float invFrames = 1.f / float(frames);
  for (auto& v : voices_) {
    if (v.done || v.frames <= 0 || (v.d.paused && v.hold <= 0)) {
      v.curGain = v.d.gain;  // nothing heard: the next volume starts without a ramp
      continue;
    }
    const float* s = v.d.data->data();
    const int ch = v.d.channels;
    const int rOff = ch >= 2 ? 1 : 0;  // mono feeds both sides; more than two: first two
    // Never backwards (nor NaN): the cursor only moves up through the buffer.
    const double step = std::max(0.0, double(v.d.frequency) * v.d.pitch / rate_);
    const int64_t n = v.frames;
    double cur = v.cursor;
    float g = v.curGain;
    const float dg = (v.d.gain - v.curGain) * invFrames;  // a linear ramp hides volume steps
    // Adds output frame i at `gain`; false once a voice that does not loop has ended.
    auto frame = [&](int i, float gain) {
      int64_t i0 = int64_t(cur);
      float t = float(cur - double(i0));
      int64_t i1 = i0 + 1;
      if (i1 >= n) i1 = v.d.loop ? 0 : n - 1;
      const float* a = s + i0 * ch;
      const float* b = s + i1 * ch;
      out[2 * i] += (a[0] + (b[0] - a[0]) * t) * gain;
      out[2 * i + 1] += (a[rOff] + (b[rOff] - a[rOff]) * t) * gain;
      cur += step;
      if (cur < double(n)) return true;
      if (v.d.loop) {
        cur = std::fmod(cur, double(n));
        return true;
      }
      v.done = true;
      cur = double(n);
      return false;
    };
    // The voice's own pause fade first, a straight line like the output's; then, unless it
    // faded out, the rest of the block at full hold.
    float h = v.hold;
    const float holdTo = v.d.paused ? 0.f : 1.f;
    const float dh = v.d.paused ? -fadeStep : fadeStep;
    int i = 0;
    bool live = true;
    for (; live && i < frames && h != holdTo; ++i) {
      h = std::clamp(h + dh, 0.f, 1.f);
      g += dg;
      live = frame(i, g * h);
    }
    if (h > 0)
      for (; live && i < frames; ++i) {
        g += dg;
        live = frame(i, g);
      }
    v.cursor = cur;
    v.curGain = v.d.gain;
    v.hold = h;
    if (h <= 0) Rest(v);
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = SoftClip(out[i]);
  if (!stopping && outGain_ >= 1) return;
  // After the clip, so the fade is a straight line whatever the sum was.
  for (int i = 0; i < frames; ++i) {
    outGain_ = stopping ? std::max(0.f, outGain_ - fadeStep) : std::min(1.f, outGain_ + fadeStep);
    out[2 * i] *= outGain_;
    out[2 * i + 1] *= outGain_;
  }
  // A pause undone before its fade ends turns the fade around where it is: a cursor moved
  // while sound is heard would click, so such a pause leaves its voices up to one fade ahead.
  if (OutputSilent())
    for (auto& v : voices_) Rest(v);
}

double Mixer::CursorOf(uint64_t id) const {
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (v.d.id == id) return v.cursor;
  return -1;
}

size_t Mixer::VoiceCount() const {
  std::lock_guard lk(mu_);
  return voices_.size();
}

}  // namespace zs
