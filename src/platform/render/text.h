// Text rasterising with a TrueType font, for labels (UI Text, shape labels).
// Fonts are looked up by name ("DejaVuSans" the default) in the assets' Fonts/ folder and in
// the system font folders. No font at all: one warning and empty textures (no text drawn);
// an unknown font name: one warning naming it and the text drawn magenta with the default.
#pragma once

#include <string>

#include "platform/render/texture.h"

namespace zs {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string font = "DejaVuSans";
  float sizePx = 32;         ///< pixel height of the em box
  float lineSpacing = 1.0f;  ///< multiplier of the font's line height
  TextAlign align = TextAlign::Left;
  float maxWidth = 0;  ///< pixels; > 0 wraps words at this width
  bool bold = false;   ///< picks "<font>-Bold" when that file exists
};

/// A rasterised block of text: white glyphs with coverage in alpha (tint with the vertex
/// colour), padded by one pixel. `baseline` is the first line's baseline from the top, pixels.
struct TextImage {
  TexturePtr texture;  ///< null for empty text or when no font exists
  Vec2 size;           ///< pixels (texture size)
  float baseline = 0;
  int lines = 0;
};

struct Text2D {
  /// Rasterises `utf8` (cached by text and style; "\n" breaks lines).
  static TextImage Render(const std::string& utf8, const TextStyle& style);
  /// Size in pixels the text would take, without rasterising.
  static Vec2 Measure(const std::string& utf8, const TextStyle& style);
  /// True when a font file could be opened for `font`.
  static bool HasFont(const std::string& font);
  static void ClearCache();
};

}  // namespace zs
