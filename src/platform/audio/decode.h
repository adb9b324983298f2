// Decoding of audio files held in memory into interleaved float samples in -1..1.
// WAV: PCM 8 (unsigned), 16, 24 and 32-bit integer, 32 and 64-bit float, plain or extensible
// headers. OGG: Vorbis through libvorbisfile. Neither decoder throws or trusts a size field:
// every read is checked against the bytes present, so truncated or hostile input ends in an
// error line, never a crash or an endless loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zs {

/// Decoded sample data.
struct PcmData {
  int channels = 0;
  int frequency = 0;           ///< sample frames per second
  std::vector<float> samples;  ///< interleaved by channel; size = frames * channels
  /// Damage the decoder read past (a file cut short, gaps in a stream): empty when none. The
  /// samples are what could be read; the loader warns with it.
  std::string damage;
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

/// Limits that keep a damaged or hostile file from taking the machine down.
struct DecodeLimits {
  int maxChannels = 8;
  int minFrequency = 1000;
  int maxFrequency = 384000;
  int64_t maxFrames = int64_t(48000) * 60 * 20;  ///< 20 minutes at 48 kHz
};

/// Decodes a RIFF/WAVE file. On failure returns nullopt and sets `error` to one line.
std::optional<PcmData> DecodeWav(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits = {});
/// Decodes an Ogg Vorbis file. On failure returns nullopt and sets `error` to one line.
std::optional<PcmData> DecodeOgg(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits = {});
/// What is wrong with the Ogg pages of a file (cut short, bytes past the last page, no end
/// page); empty when they tile the file. Reads only the page headers: no decoding.
std::string OggPageDamage(std::span<const uint8_t> bytes);

#ifndef __EMSCRIPTEN__
/// An Ogg Vorbis file whose headers have been read: its shape is known before any sample is
/// decoded, so the samples can be decoded later on another thread (one thread at a time).
class OggStream {
 public:
  /// Takes the file's bytes; null, with `error` set, when the headers make no stream within
  /// `limits`.
  static std::unique_ptr<OggStream> Open(std::vector<uint8_t> bytes, std::string* error,
                                         const DecodeLimits& limits = {});
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int channels() const;
  /// Sample frames per second.
  int frequency() const;
  /// Length in sample frames as the stream's last page gives it (0 when it gives none); the
  /// decode of a damaged stream may find fewer.
  int64_t frames() const;
  /// Decodes every sample, as DecodeOgg does (damage included). Call once. Gives up, with
  /// `error` set, once `stop` reads true (checked between chunks of a few thousand frames).
  std::optional<PcmData> Decode(std::string* error, const std::atomic<bool>* stop = nullptr);

 private:
  struct Impl;
  explicit OggStream(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
#endif
/// Picks the decoder from the file's first bytes ("RIFF" or "OggS"), not from its name.
std::optional<PcmData> DecodeAudio(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits = {});

}  // namespace zs
