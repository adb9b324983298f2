// Small WAV files built in memory, so each test shows the bytes it feeds the decoder.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zs::test {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));  // byte by byte: g++ 12 misreads a range insert here
}

struct WavSpec {
  uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible (then `subFormat`)
  uint16_t subFormat = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
};

/// A RIFF/WAVE file holding `values` (interleaved, -1..1) in the given encoding.
inline std::vector<uint8_t> MakeWav(const WavSpec& s, const std::vector<float>& values) {
  std::vector<uint8_t> body;
  for (float v : values) {
    if ((s.format == 3 || (s.format == 0xFFFE && s.subFormat == 3)) && s.bits == 32) {
      uint32_t u;
      std::memcpy(&u, &v, 4);
      Put32(body, u);
    } else if (s.bits == 8) {
      body.push_back(uint8_t(int(v * 127.f) + 128));
    } else {
      Put16(body, uint16_t(int16_t(v * 32767.f)));
    }
  }
  bool ext = s.format == 0xFFFE;
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, ext ? 40 : 16);
  Put16(b, s.format);
  Put16(b, s.channels);
  Put32(b, s.rate);
  Put32(b, s.rate * s.channels * (s.bits / 8));
  Put16(b, uint16_t(s.channels * (s.bits / 8)));
  Put16(b, s.bits);
  if (ext) {
    Put16(b, 22);
    Put16(b, s.bits);
    Put32(b, 0);
    Put16(b, s.subFormat);
    static const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), rest, rest + 14);
  }
  PutTag(b, "LIST");  // an unrelated chunk before the data, as many editors write
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
  PutTag(b, "data");
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  uint32_t riff = uint32_t(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

/// `frames` frames of the constant `v` (mono).
inline std::vector<float> Constant(int frames, float v) { return std::vector<float>(size_t(frames), v); }

inline void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace zs::test
