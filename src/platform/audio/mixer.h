// The mixer: sums the playing voices into interleaved stereo float frames at the output rate.
//
// Threads: the main thread describes the wanted voices once per frame with Submit; the device
// thread (or a test) pulls frames with Mix. Both take one short lock. Mix never allocates; a
// voice keeps its own read cursor between Submits, so playback stays smooth while the main
// thread keeps the authoritative (game-time) position of every source.
//
// Pauses: a paused voice (its source's Pause) and the paused output (the global pause) fade
// out over kPauseFadeSeconds instead of stopping in one sample. The fade has to play sound
// past the moment of the pause, so once a voice is silent its cursor goes back to the main
// thread's position (VoiceDesc::seekFrame, frozen since the pause): it resumes at the game
// time the pause was asked for, and each pause leaves no drift behind.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zs {

/// What the main thread wants one voice to be doing.
struct VoiceDesc {
  uint64_t id = 0;  ///< a new id starts a new voice at `seekFrame`
  std::shared_ptr<const std::vector<float>> data;
  int channels = 1;
  int frequency = 44100;
  float gain = 1;   ///< volume, mute and listener volume folded in
  float pitch = 1;  ///< playback rate factor
  bool loop = false;
  bool paused = false;   ///< this voice alone: fades out, then waits at seekFrame
  uint32_t seekSeq = 0;  ///< bumped when the main thread moves the position
  /// The main thread's position in source frames: used by a new voice, a new seekSeq and a
  /// voice silenced by a pause.
  double seekFrame = 0;
};

class Mixer {
 public:
  explicit Mixer(int outputRate = 48000) : rate_(outputRate) {}
  int outputRate() const { return rate_; }
  void SetOutputRate(int hz);

  /// Replaces the voice set (main thread). Voices keep their cursor unless new, re-seeked or
  /// silenced by a pause. `paused` freezes everything (the global pause): the output fades out
  /// over kPauseFadeSeconds, then silence with the cursors at seekFrame; unpausing fades back in.
  void Submit(const std::vector<VoiceDesc>& voices, bool paused);
  /// Holds the output as the pause does, apart from Submit's flag (the device pause: the
  /// device is stopped only once the fade has played, see silent()).
  void Hold(bool on);

  /// Length of the fade on pause and resume (of the output or of one voice), in seconds: long
  /// enough to hide the step (a click), short enough to feel immediate.
  static constexpr float kPauseFadeSeconds = 0.008f;
  /// That fade in output frames at the current rate.
  int pauseFadeFrames() const;
  /// True once a pause or hold has faded the output to nothing: only silence comes out.
  bool silent() const;

  /// Writes `frames` stereo frames (2 floats each) into `out` (device thread or tests).
  /// Values stay within -1..1: sums past 0.8 are bent by a soft clip.
  void Mix(float* out, int frames);

  /// Read cursor of voice `id` in source frames; -1 when unknown (tests, diagnostics).
  double CursorOf(uint64_t id) const;
  size_t VoiceCount() const;

  /// The soft clip curve applied to every output value.
  static float SoftClip(float x);

 private:
  struct Voice {
    VoiceDesc d;
    int64_t frames = 0;
    double cursor = 0;
    float curGain = 0;
    float hold = 1;  // the voice's own pause fade: 1 playing, 0 silent
    bool done = false;
  };
  int FadeFrames() const;  // pauseFadeFrames without the lock
  bool OutputSilent() const { return (paused_ || held_) && outGain_ <= 0; }
  /// Puts a silenced voice's cursor at the main thread's position.
  static void Rest(Voice& v);
  mutable std::mutex mu_;
  std::vector<Voice> voices_;  // sorted by id
  bool paused_ = false, held_ = false;
  float outGain_ = 1;  // the pause fade: 1 playing, 0 silent, between while fading
  int rate_;
};

}  // namespace zs
