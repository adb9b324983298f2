// Audio clips: named, immutable-shape buffers of interleaved float samples.
//
// A clip is shared (std::shared_ptr) between its cache, the sources playing it and the mixer.
// Sample data may be read and written on the main thread at any time; a write while the mixer
// holds the old buffer copies it first, so the mixer never sees a half-written block.
//
// Clips come from files ("audio/Bonus-Item" -> <assets>/audio/Bonus-Item.wav, else .ogg),
// cached in the world's asset service by file path and findable by name, or are made in code
// with AudioClip::Create.
//
// Ogg files (the music) decode on a thread of their own, so loading a scene does not wait for
// them: the clip's shape is read from the file's headers at once. The audio service takes the
// samples over in the first frame that finds the decode done (AudioClips::TakeDecoded); until
// then the clip plays as silence. What the decode found wrong is said kDecodeFrames frames
// after the load (waiting for the decode if need be) or at the first read of the samples, so
// the log is the same whatever the thread's speed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/content/fields.h"

namespace zs {

struct PcmData;

class AudioClip {
 public:
  /// Makes a silent clip of `lengthSamples` frames. Null (with an error line) when a size is
  /// not positive, channels exceed 8 or the frequency is outside 1000..384000 Hz.
  /// `stream` is accepted for call sites written against streaming engines; clips are always
  /// held in memory.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency,
                                           bool stream = false);
  /// Wraps decoded data (takes it); null when it holds no frames.
  static std::shared_ptr<AudioClip> FromPcm(const std::string& name, PcmData&& pcm);

  const std::string& name() const { return name_; }
  void name(const std::string& n) { name_ = n; }
  int channels() const { return channels_; }
  /// Sample frames per second.
  int frequency() const { return frequency_; }
  /// Length in sample frames.
  int samples() const { return samples_; }
  /// Length in seconds.
  float length() const { return float(double(samples_) / frequency_); }
  /// Asset path it was loaded from ("audio/Bonus-Item"); empty for clips made in code.
  const std::string& assetPath() const { return assetPath_; }
  /// Process-unique id (used to refer to clips made in code when copying objects).
  uint64_t id() const { return id_; }

  /// Copies `data.size()` interleaved values starting at frame `offsetSamples`, wrapping
  /// around to the start past the end. False (and an error line) when the offset is outside
  /// the clip or more values are asked for than the clip holds.
  bool GetData(std::span<float> data, int offsetSamples) const;
  /// Writes interleaved values starting at frame `offsetSamples`, wrapping like GetData.
  bool SetData(std::span<const float> data, int offsetSamples);

  /// The current sample buffer, shared with the mixer; empty while the clip is decoding.
  std::shared_ptr<const std::vector<float>> buffer() const { return data_; }
  /// True until the samples of a decode on another thread are taken over.
  bool decoding() const;
  /// Waits for the decode, if any, and takes its samples over (main thread). Logs the damage
  /// the decode found, naming the file.
  void FinishDecode() const;

 private:
  friend struct AudioClips;
  struct Pending;
  AudioClip() = default;
  /// Takes the decoded samples over; without `wait`, only when the decode is done. False when not.
  bool TakeDecoded(bool wait) const;
  static std::shared_ptr<AudioClip> Shell(const std::string& name, int samples, int channels, int frequency,
                                          std::vector<float> data);
  std::string name_;
  std::string assetPath_;
  int channels_ = 1, frequency_ = 44100, samples_ = 0;
  uint64_t id_ = 0;
  // Both change when a decode finishes, which readers (const ones too) wait for.
  mutable std::shared_ptr<std::vector<float>> data_;
  mutable std::shared_ptr<Pending> pending_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Loading and look-up of clips by asset path and by name.
struct AudioClips {
  /// Loads (and caches) the clip at `path` under the assets folder: "audio/Bonus-Item" tries
  /// audio/Bonus-Item.wav then .ogg; a path ending in .wav or .ogg is used as given. A missing
  /// file gives a warning once; a bad file (truncated, not audio, zero length) gives one error
  /// naming the file and the fault. Both return null and stay null for that path until Clear.
  /// Without a current world nothing is cached.
  static AudioClipPtr Load(const std::string& path);
  /// A loaded (cached) clip whose name is `name` (the file name without folder and
  /// extension), or a clip made in code under that name that is still alive; null when none.
  static AudioClipPtr Find(const std::string& name);
  /// A live clip by id (see AudioClip::id); null when gone.
  static AudioClipPtr FindById(uint64_t id);
  /// Decodes bytes into a clip named `name`; on failure logs one error "<label>: <fault>".
  static AudioClipPtr Decode(std::span<const uint8_t> bytes, const std::string& name, const std::string& label);
  /// Frames after its load by which a clip decoding on another thread says what the decode
  /// found, waiting for it if need be (half a second at 60 frames a second).
  static constexpr uint64_t kDecodeFrames = 30;
  /// Takes over the samples of the decodes that are done, and finishes those loaded
  /// kDecodeFrames before `frame` (the audio service calls it each frame, before the mix).
  static void TakeDecoded(uint64_t frame);

  /// Frees the world's cached clips that nothing else holds.
  static void UnloadUnused();
  /// Forgets the world's cached clips and remembered failures.
  static void Clear();

 private:
  /// Ogg files on a thread of their own (see the top of this file), anything else at once.
  static AudioClipPtr DecodeOffTheFrame(const std::vector<uint8_t>& bytes, const std::string& name,
                                        const std::string& label);
};

/// Clips in content are asset paths ("audio/Bonus-Item"); null reads as no clip. A path whose
/// file is missing or bad reads as no clip (the loader has logged it). Clips made in code are
/// written as "#clip:ID" so copies of an object share them.
template <>
struct FieldCodec<AudioClipPtr> {
  static bool Read(const Value& v, AudioClipPtr& out, ReadContext& ctx);
  static Value Write(const AudioClipPtr& c, const WriteContext&);
};
// Lists of clips use the generic std::vector codec of fields.h.

}  // namespace zs
