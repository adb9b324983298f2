// Texture atlas: the text file listing the pages (images) and the named regions packed into
// them. Both export dialects are read (the bounds/offsets form and the xy/size/orig/offset form).
//
// Pixels: region x, y are the top-left corner in the page with y down; offsets are the pixels
// trimmed at the left and at the bottom of the original image.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/texture.h"

namespace zs {

struct AtlasPage {
  std::string name;           ///< image file, relative to the atlas file
  std::string imagePath;      ///< resolved path (atlas folder + name); empty for atlases read from text
  int width = 0, height = 0;  ///< pixels; 0 until known (size line or the image header)
  bool linear = false;        ///< filtering of the magnification (Linear or a MipMap kind)
  bool pma = false;           ///< premultiplied alpha
  TexturePtr texture;         ///< loaded by the drawing code on first use
};

struct AtlasRegion {
  std::string name;
  int page = 0;                  ///< index in Atlas::pages
  int x = 0, y = 0;              ///< top-left in the page, pixels, y down
  int width = 0, height = 0;     ///< packed size in the image's own orientation
  int offsetX = 0, offsetY = 0;  ///< trimmed at left and bottom
  int originalWidth = 0, originalHeight = 0;
  bool rotate = false;  ///< stored turned 90 degrees counter-clockwise
  int index = -1;
  // Texture coordinates (0..1 of the page, v down): see UvOf.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Atlas {
 public:
  /// Parses atlas text. `file` names the source in the error. Page sizes missing from the text
  /// stay 0 until SetPageSize. Null with `error` set when the text is malformed.
  static std::shared_ptr<Atlas> Parse(const std::string& text, const std::string& file, std::string* error);
  /// Reads an atlas file; each page image must exist beside it (its size is read from the PNG
  /// header when the atlas does not give it). Null with `error` set on failure.
  static std::shared_ptr<Atlas> Load(const std::string& path, std::string* error);

  const AtlasRegion* FindRegion(const std::string& name) const;
  /// Sets a page's size and recomputes the texture coordinates of its regions.
  void SetPageSize(int page, int w, int h);

  /// Page texture coordinate (0..1, v down) of the packed-image pixel (s right, t down).
  static void PagePoint(const AtlasRegion& r, const AtlasPage& p, float s, float t, float* u, float* v);

  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;

 private:
  void ComputeUvs(AtlasRegion& r) const;
  std::unordered_map<std::string, int> byName_;
};
using AtlasPtr = std::shared_ptr<Atlas>;

/// Reads width and height from a PNG file's header; false when it is not a readable PNG.
bool ReadPngSize(const std::string& path, int* w, int* h);

}  // namespace zs
