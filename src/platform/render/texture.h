// Textures: CPU-side RGBA8 pixels shared by every user (sprites, materials, text, shapes), plus
// the GPU name the GL device keeps in step with them.
//
// Pixel rows are stored top row first (as in PNG files); texture coordinates are (0,0) at the
// bottom-left of the image, (1,1) at the top-right. The GL device handles the flip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace zs {

class Texture {
 public:
  Texture() = default;
  Texture(std::string name, int w, int h);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  const std::string& name() const { return name_; }
  int width() const { return w_; }
  int height() const { return h_; }
  /// RGBA8, width*height*4 bytes, top row first. Call MarkDirty after writing.
  std::vector<uint8_t>& pixels() { return px_; }
  const std::vector<uint8_t>& pixels() const { return px_; }
  /// Pixel at (x, y) with y counted from the TOP row; {0,0,0,0} outside.
  Color GetPixel(int x, int yFromTop) const;
  void SetPixel(int x, int yFromTop, Color c);
  /// Resizes (pixels cleared to transparent) and marks dirty.
  void Resize(int w, int h);
  /// Tells the GL device to upload the pixels again before the next draw.
  void MarkDirty() { ++version_; }
  uint64_t version() const { return version_; }

  /// True for the magenta stand-in of an asset that could not be loaded.
  bool placeholder = false;
  /// Linear (true) or nearest filtering.
  bool smooth = true;

  // Managed by the GL device only.
  uint32_t gpuId = 0;
  uint64_t gpuVersion = 0;
  uint64_t gpuContext = 0;  ///< context generation the id belongs to (lost context => reload)

 private:
  std::string name_;
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> px_;
  uint64_t version_ = 1;
};
using TexturePtr = std::shared_ptr<Texture>;

/// Image loading limits: larger images are refused (warning + magenta placeholder).
inline constexpr int kMaxTextureSide = 8192;
inline constexpr size_t kMaxTextureBytes = size_t(64) << 20;

struct Textures {
  /// Loads a PNG file, cached in the current world's assets by normalised path (uncached
  /// without a world). Missing, corrupt or too large files log one warning naming the file
  /// (once per world) and answer a magenta placeholder (never null).
  static TexturePtr Load(const std::string& path);
  /// Loads a PNG from memory; null with `error` set on failure (no placeholder, no log).
  static TexturePtr Decode(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error);
  /// Shared 1x1 white texture (untextured quads).
  static TexturePtr White();
  /// New 8x8 magenta texture marked as a placeholder, named `name`.
  static TexturePtr Magenta(const std::string& name);
  /// Writes RGBA8 pixels (top row first) as a PNG file; false with `error` on failure.
  static bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string* error);
  /// Every texture still alive that was made by this module (for reloading after context loss).
  static std::vector<TexturePtr> Live();
  /// Forgets the current world's cached loads; textures still held stay valid.
  static void ClearCache();
};

}  // namespace zs
