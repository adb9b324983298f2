/*
 * Holds the CPU pixel buffers of textures and makes them from PNG data or plain colours. Load
 * reads a file and passes its bytes to Decode, which uses the browser codec or libpng depending on
 * the build; when that fails, Load substitutes a magenta texture. Textures created by the
 * functions here pass through Track, whose weak list Live later turns into usable references.
 */
#include "platform/render/texture.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/web_media.h"  // stb in the browser build
#else
#include <png.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/core/asset_service.h"
#include "platform/log/log.h"
#include "platform/render/gpu.h"

namespace zs {
namespace {
// Every texture made here, so a new GL context can upload them again. Weak: it keeps nothing
// alive (the world's asset service and the users own textures).
std::vector<std::weak_ptr<Texture>>& LiveList() {
  static std::vector<std::weak_ptr<Texture>> live;
  return live;
}
// Expired entries are swept only when the size is a multiple of 64 above 64, so first at 128. That
// bounds the dead entries without scanning the list on each creation.
TexturePtr Track(TexturePtr t) {
  auto& live = LiveList();
  if (live.size() > 64 && live.size() % 64 == 0)
    std::erase_if(live, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
  live.push_back(t);
  return t;
}
uint8_t ToByte(float v) { return uint8_t(std::lround(mathf::Clamp01(v) * 255.f)); }
}  // namespace

Texture::Texture(std::string name, int w, int h) : name_(std::move(name)) { Resize(w, h); }
Texture::~Texture() {
  // An id has meaning only in the context that made it, so its generation is handed over too. An
  // id of 0 means there is nothing to release.
  if (gpuId) GpuGarbage::Release(gpuId, gpuContext);
}

// Old pixels are discarded, not scaled, and negative sizes become 0. The product is computed in
// size_t because, for example, 30000 x 30000 x 4 would overflow an int.
void Texture::Resize(int w, int h) {
  w_ = std::max(0, w);
  h_ = std::max(0, h);
  px_.assign(size_t(w_) * h_ * 4, 0);
  MarkDirty();
}
Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color::Clear();
  const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}
// Does not raise the version, so a caller can write many pixels and call MarkDirty once at the
// end. Writes outside the image are ignored.
void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

// Failures are reported through `error`, which may be null, and the caller decides whether to log
// or substitute.
TexturePtr Textures::Decode(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
#ifdef __EMSCRIPTEN__
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!web::DecodePng(bytes, kMaxTextureSide, kMaxTextureBytes, w, h, rgba, error)) return nullptr;
  auto tex = std::make_shared<Texture>(name, w, h);
  tex->pixels() = std::move(rgba);
  tex->MarkDirty();
  return Track(tex);
#else
  // libpng's simplified API needs the struct zeroed and the version set before the first call. The
  // begin call reads only the header, which makes the size check below possible before any pixel
  // buffer exists.
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    if (error) *error = std::string("not a readable PNG (") + img.message + ")";
    return nullptr;
  }
  // Check the header before decoding anything, so a huge image costs no memory.
  size_t decoded = size_t(img.width) * img.height * 4;
  // Both limits matter: 4096 x 4096 is exactly 64 MiB and passes, while 8192 x 8192 meets the side
  // limit but needs 256 MiB and is refused.
  if (img.width == 0 || img.height == 0 || img.width > kMaxTextureSide || img.height > kMaxTextureSide ||
      decoded > kMaxTextureBytes) {
    if (error)
      *error = "image too large (" + std::to_string(img.width) + "x" + std::to_string(img.height) + "; limits " +
               std::to_string(kMaxTextureSide) + " px a side, 64 MiB decoded)";
    // Releases the decoder state that the successful begin call left open.
    png_image_free(&img);
    return nullptr;
  }
  // Makes libpng convert palette, grey and other layouts to four 8-bit channels, matching the
  // buffer the constructor allocates. The stride of 0 below means tightly packed rows, top first.
  img.format = PNG_FORMAT_RGBA;
  auto tex = std::make_shared<Texture>(name, int(img.width), int(img.height));
  if (!png_image_finish_read(&img, nullptr, tex->pixels().data(), 0, nullptr)) {
    if (error) *error = std::string("corrupt PNG (") + img.message + ")";
    png_image_free(&img);
    return nullptr;
  }
  // libpng reads past some damage (a cut-off image, a bad checksum) with a warning: say so once.
  if (img.warning_or_error & PNG_IMAGE_WARNING)
    Log::Warning("Image " + name + " is damaged (" + img.message + "); shown as far as it could be read");
  tex->MarkDirty();
  return Track(tex);
#endif
}

TexturePtr Textures::Load(const std::string& path) {
  const std::string key = AssetService::Normalise(path);
  AssetService* assets = AssetService::Current();
  if (assets)
    if (auto hit = assets->Find<Texture>(key)) return hit;
  std::string error;
  TexturePtr tex;
  std::ifstream f(key, std::ios::binary);
  if (!f) {
    error = "missing image";
  } else {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    tex = Decode(key, bytes, &error);
  }
  if (!tex) {
    // Once per world, even when the placeholder was unloaded and is made again.
    if (AssetService::FirstTime("image:" + key))
      Log::Warning("Image " + key + ": " + error + "; drawing a magenta placeholder");
    tex = Magenta(key);
  }
  // A placeholder is stored like a real image, so a bad file is not read again while the entry
  // remains.
  if (assets) assets->Put(key, tex);
  return tex;
}

// One instance for the whole process, outside any world's assets, so ClearCache does not touch it.
// Writing to its pixels would change every user.
TexturePtr Textures::White() {
  static TexturePtr w = [] {
    auto t = std::make_shared<Texture>("white", 1, 1);
    t->pixels() = {255, 255, 255, 255};
    t->MarkDirty();
    return Track(t);
  }();
  return w;
}

// Makes a separate texture per call, so each placeholder can carry the name of the asset it
// replaces.
TexturePtr Textures::Magenta(const std::string& name) {
  auto t = std::make_shared<Texture>(name, 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel(x, y, Color::Magenta());
  t->placeholder = true;
  t->smooth = false;
  return Track(t);
}

// `rgba` must hold w * h * 4 bytes with no padding between rows, since the row stride is passed as
// 0.
bool Textures::WritePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string* error) {
#ifdef __EMSCRIPTEN__
  return web::WritePng(path, w, h, rgba, error);
#else
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = uint32_t(w);
  img.height = uint32_t(h);
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, rgba, 0, nullptr)) {
    if (error) *error = std::string("cannot write ") + path + " (" + img.message + ")";
    png_image_free(&img);
    return false;
  }
  return true;
#endif
}

// The result holds strong references, so the textures stay alive until the caller drops the list;
// expired entries are skipped.
std::vector<TexturePtr> Textures::Live() {
  std::vector<TexturePtr> out;
  for (auto& w : LiveList())
    if (auto t = w.lock()) out.push_back(t);
  return out;
}

void Textures::ClearCache() {
  if (AssetService* assets = AssetService::Current()) assets->Forget<Texture>();
}

}  // namespace zs
