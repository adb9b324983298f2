// AudioSource: a component that plays one clip (and any number of overlapping one-shots).
//
// Timing: a source's position is kept on the main thread and advanced once per frame, at the
// start of the frame, by that frame's unscaled delta (the world's fixed delta in headless
// runs), so a clip of L seconds started in frame N stops being isPlaying in the first frame
// whose accumulated delta since N reaches L, exactly like a routine waiting L seconds. Time
// does not advance while the listener, the device or the world is paused. The device only
// renders what this accounting says, so headless runs and the window give the same trace.
//
// Trace: {"ev":"sound","clip":C,"obj":O,"vol":V,"loop":B} on every Play and PlayOneShot,
// {"ev":"sound_stop","clip":C,"obj":O} when Stop ends something audible or paused.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/core/component.h"

namespace zs {

class AudioSystem;

class AudioSource : public Component {
 public:
  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  const AudioClipPtr& clip() const { return clip_; }
  /// Setting another clip while one plays stops it at once, without a traced stop.
  void clip(AudioClipPtr c);
  /// 0..1.
  float volume() const { return volume_; }
  void volume(float v);
  /// Playback rate factor, 0..3 (1: normal).
  float pitch() const { return pitch_; }
  void pitch(float p);
  bool loop() const { return loop_; }
  void loop(bool on) { loop_ = on; }
  /// Plays the clip when the source becomes enabled and active (checked at the next audio tick,
  /// so fields set right after creation count).
  bool playOnAwake() const { return playOnAwake_; }
  void playOnAwake(bool on) { playOnAwake_ = on; }
  /// A muted source keeps playing, silently.
  bool mute() const { return mute_; }
  void mute(bool on) { mute_ = on; }

  /// True while the clip or a one-shot plays and the source is not paused. The global pause
  /// (AudioListener::pause) does not change it.
  bool isPlaying() const;
  /// Playback position of the clip in seconds.
  float time() const;
  void time(float seconds);
  /// Playback position of the clip in sample frames.
  int timeSamples() const;
  void timeSamples(int frames);

  /// Starts the clip from its position (0 unless set while stopped); restarts it when already
  /// playing. Nothing happens without a clip or when the source is disabled or inactive.
  void Play();
  /// Stops the clip and every one-shot; the position returns to 0.
  void Stop();
  /// Freezes the clip and the one-shots where they are (isPlaying turns false). The sound
  /// fades out over Mixer::kPauseFadeSeconds, and UnPause fades it back in from the same place.
  void Pause();
  void UnPause();
  /// Plays `c` once at volume × volumeScale, overlapping whatever plays on this source
  /// (a paused source resumes). At most 64 one-shots per source; the oldest gives way.
  void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);

  static void Fields(FieldList<AudioSource>& f);

 private:
  friend class AudioSystem;
  struct OneShot {
    AudioClipPtr clip;
    float scale = 1;
    double pos = 0;
    uint64_t startFrame = 0;
    uint64_t voice = 0;
  };
  AudioSystem* Sys() const;
  void StopSilently();
  /// Moves every playing sound by `dt` seconds; returns false once nothing is left to track.
  bool Advance(double dt, uint64_t frame);
  bool Active() const { return playing_ || !oneShots_.empty(); }

  AudioClipPtr clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, playOnAwake_ = true, mute_ = false;

  bool playing_ = false, paused_ = false;
  bool awakePending_ = false;
  double pos_ = 0;  // sample frames
  uint64_t startFrame_ = 0, voice_ = 0;
  uint32_t seekSeq_ = 0;
  std::vector<OneShot> oneShots_;
};

/// The global listener: one pause and one volume for everything audible.
struct AudioListener {
  /// Freezes every source where it is (nothing audible, positions kept, isPlaying unchanged).
  static bool pause();
  static void pause(bool on);
  /// Master volume 0..1.
  static float volume();
  static void volume(float v);
};

}  // namespace zs
