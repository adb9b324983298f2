/*
 * Turns UTF-8 text into textures with stb_truetype. Render and Measure both go through Resolve,
 * which picks a font or a fallback, and DoLayout, which decodes, wraps and sizes the text, so a
 * measured size agrees with the bitmap Render would make. Render then draws glyph coverage into a
 * Texture line by line. Opened fonts and finished images are kept in the current world's
 * AssetService; without a world the work is done afresh on each call.
 */
#include "platform/render/text.h"

#include <cmath>
#include <fstream>
#include <unordered_map>

#include "platform/content/loader.h"
#include "platform/core/asset_service.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace zs {
namespace {

// stb_truetype keeps a pointer into the file bytes inside `info`, so `data` must live as long as
// `info` and must not be resized after the font is initialised.
struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

const char* kSystemDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                             "/usr/share/fonts/truetype/"};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  // In one read of the file's size: a font is large, and byte by byte it took milliseconds.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  // The stream was opened at its end, so the position is the file size. A failed query gives -1,
  // which the next test rejects together with empty files.
  std::streamoff len = f.tellg();
  if (len <= 0 || len > std::streamoff(64) << 20) return false;  // no font is that large
  out.resize(size_t(len));
  f.seekg(0);
  return bool(f.read(reinterpret_cast<char*>(out.data()), std::streamsize(len)));
}

// Tries the assets' Fonts folder first, so a font shipped with the content wins over a system font
// of the same name. A file that exists but cannot be parsed is logged and the search goes on; null
// means no candidate worked.
std::shared_ptr<Font> OpenFont(const std::string& name) {
  std::vector<std::string> candidates;
  std::string assets = World::Current() ? World::Current()->config().assetsDir : "assets";
  candidates.push_back(assets + "/Fonts/" + name + ".ttf");
  for (const char* d : kSystemDirs) candidates.push_back(std::string(d) + name + ".ttf");
  for (auto& c : candidates) {
    auto f = std::make_shared<Font>();
    if (!ReadFile(c, f->data)) continue;
    // Index 0 selects the first font when the file is a collection; a negative offset means the
    // bytes are not a font.
    int off = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (off < 0 || !stbtt_InitFont(&f->info, f->data.data(), off)) {
      Log::Warning("Font " + c + " cannot be read");
      continue;
    }
    f->ok = true;
    return f;
  }
  return nullptr;
}

// Fonts are cached in the world's assets (a font may come from its assets folder); failures
// are remembered there too, so a missing font is looked for once.
std::shared_ptr<Font> FindFont(const std::string& name) {
  AssetService* assets = AssetService::Current();
  const std::string key = "font:" + name;
  if (assets) {
    if (auto hit = assets->Find<Font>(key)) return hit;
    if (assets->Failed<Font>(key)) return nullptr;
  }
  auto f = OpenFont(name);
  if (assets) assets->Put(key, f);
  return f;
}

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // n is the number of continuation bytes the lead byte announces: 110xxxxx gives 1, 1110xxxx 2,
    // 11110xxx 3. Anything else above 0x7F, such as a stray continuation byte, gives -1.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9, n is 1 and the mask 0x1F,
    // leaving 3; the loop then makes 3 << 6 | 0x29 = 0xE9, which is é.
    uint32_t cp = n == 0 ? c : c & (0x3F >> n);
    bool bad = false;
    for (int k = 1; k <= n; ++k) {
      unsigned char d = s[i + k];
      if ((d >> 6) != 2) {
        bad = true;
        break;
      }
      cp = cp << 6 | (d & 0x3F);
    }
    if (bad) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its own:
      // C3 41 gives U+FFFD and then "A".
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

struct Line {
  std::vector<uint32_t> cps;
  float width = 0;
};

// All values but `scale` are in pixels; `scale` converts font units to pixels. `size` includes the
// one-pixel border on each side.
struct Layout {
  std::vector<Line> lines;
  float scale = 1, ascent = 0, lineH = 0;
  Vec2 size;
};

// Pen movement in pixels from `cp` to the following glyph, kerning included. A `next` of 0 marks
// the end of a line, where no kerning applies.
float Advance(const Font& f, float scale, uint32_t cp, uint32_t next) {
  int adv, lsb;
  stbtt_GetCodepointHMetrics(&f.info, int(cp), &adv, &lsb);
  float a = adv * scale;
  if (next) a += stbtt_GetCodepointKernAdvance(&f.info, int(cp), int(next)) * scale;
  return a;
}
// Render moves its pen by the same Advance, so this width matches where the glyphs land; centring
// and right alignment depend on that.
float Width(const Font& f, float scale, const std::vector<uint32_t>& cps) {
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) w += Advance(f, scale, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
  return w;
}

// Sizes and spacing come from content: kept in bounds (NaN included) so the bitmap size below
// is always a small finite number.
constexpr float kMaxTextPx = 1024, kMaxLineSpacing = 16;

Layout DoLayout(const Font& f, const std::string& utf8, const TextStyle& st) {
  Layout L;
  // The comparisons are written so that NaN fails them and falls to the default of 1. A line
  // spacing of 0 is accepted and puts all lines on one baseline.
  const float sizePx = st.sizePx > 1 ? std::min(st.sizePx, kMaxTextPx) : 1.f;
  const float spacing = st.lineSpacing >= 0 ? std::min(st.lineSpacing, kMaxLineSpacing) : 1.f;
  L.scale = stbtt_ScaleForMappingEmToPixels(&f.info, sizePx);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&f.info, &asc, &desc, &gap);
  L.ascent = asc * L.scale;
  // The descent is negative in font units, so subtracting it adds the part below the baseline.
  L.lineH = (asc - desc + gap) * L.scale * spacing;
  std::vector<uint32_t> all = Decode(utf8);
  // Starting with one paragraph means a trailing newline still counts: "a\n" gives two lines, the
  // second empty. Carriage returns are dropped, so CRLF breaks a line once.
  std::vector<std::vector<uint32_t>> paras(1);
  for (uint32_t c : all) {
    if (c == '\n')
      paras.emplace_back();
    else if (c != '\r')
      paras.back().push_back(c);
  }
  for (auto& p : paras) {
    if (st.maxWidth <= 0) {
      L.lines.push_back({p, Width(f, L.scale, p)});
      continue;
    }
    // Greedy word wrap; a word longer than the width gets its own line.
    Line cur;
    size_t i = 0;
    while (i < p.size()) {
      size_t j = i;
      while (j < p.size() && p[j] != ' ') ++j;
      // Two spaces in a row yield an empty word here, which still adds its space to the trial, so
      // inner runs of spaces survive. A space at the start of a paragraph is lost because the
      // trial is still empty.
      std::vector<uint32_t> word(p.begin() + i, p.begin() + j);
      std::vector<uint32_t> trial = cur.cps;
      if (!trial.empty()) trial.push_back(' ');
      trial.insert(trial.end(), word.begin(), word.end());
      float tw = Width(f, L.scale, trial);
      // With a limit of 100, a current line of 70 and a trial of 110, the 70 is stored and the
      // word opens a new line. The check for an empty line stops an overlong word from pushing a
      // blank line before itself.
      if (tw > st.maxWidth && !cur.cps.empty()) {
        L.lines.push_back(cur);
        cur = {word, Width(f, L.scale, word)};
      } else {
        cur = {trial, tw};
      }
      i = j + 1;
    }
    L.lines.push_back(cur);
  }
  float w = 0;
  for (auto& l : L.lines) w = std::max(w, l.width);
  // Rounded up before the border is added: a widest line of 40.3 gives 41 + 2 = 43 pixels.
  L.size = {std::ceil(w) + 2, std::ceil(L.lineH * L.lines.size()) + 2};
  return L;
}

struct Resolved {
  std::shared_ptr<Font> font;
  bool unknown = false;
};

// Each warning once per world.
bool FirstWarning(const std::string& font) { return AssetService::FirstTime("font:" + font); }

// Order of choice: the bold file if asked for, the plain file, then the default font with
// `unknown` set. A missing bold file falls back to the plain one without a warning. A null font
// means nothing can be drawn.
Resolved Resolve(const TextStyle& st) {
  std::string name = st.font.empty() ? "DejaVuSans" : st.font;
  if (!IsSafeRelativePath(name)) {
    // A font name is a file name under Fonts/: one that would leave the folder is never opened.
    if (FirstWarning(name))
      Log::Warning("Font name \"" + name + "\" is not a name inside the fonts folder; drawing its text magenta");
    if (auto def = FindFont("DejaVuSans")) return {def, true};
    return {};
  }
  if (st.bold)
    if (auto b = FindFont(name + "-Bold")) return {b, false};
  if (auto f = FindFont(name)) return {f, false};
  auto def = FindFont("DejaVuSans");
  if (!def) {
    if (FirstWarning("")) Log::Warning("No font found (DejaVuSans.ttf is missing); text is not drawn");
    return {};
  }
  if (FirstWarning(name)) Log::Warning("Unknown font " + name + "; drawing its text magenta");
  return {def, true};
}

}  // namespace

bool Text2D::HasFont(const std::string& font) { return FindFont(font) != nullptr; }

Vec2 Text2D::Measure(const std::string& utf8, const TextStyle& st) {
  Resolved r = Resolve(st);
  if (!r.font || utf8.empty()) return {};
  return DoLayout(*r.font, utf8, st).size;
}

namespace {
// Rendered texts of the world, one asset (labels change often, counters: it is bounded).
struct TextImages {
  std::unordered_map<std::string, TextImage> byKey;
};
// The raw pointer is good only while the service keeps the asset, so Render fetches it on each
// call instead of storing it.
TextImages* Images() {
  AssetService* assets = AssetService::Current();
  if (!assets) return nullptr;
  auto c = assets->Find<TextImages>("text");
  if (!c) {
    c = std::make_shared<TextImages>();
    assets->Put("text", c);
  }
  return c.get();  // the service holds it
}
}  // namespace

void Text2D::ClearCache() {
  if (AssetService* assets = AssetService::Current()) assets->Forget<TextImages>();
}

TextImage Text2D::Render(const std::string& utf8, const TextStyle& st) {
  TextImage img;
  if (utf8.empty()) return img;
  // Every style field that changes the bitmap must be in this key; a new TextStyle field left out
  // would return an image made for another style. The separator stops neighbouring fields from
  // running together.
  std::string key = st.font + '\x1f' + std::to_string(st.sizePx) + '\x1f' + std::to_string(st.lineSpacing) + '\x1f' +
                    std::to_string(int(st.align)) + '\x1f' + std::to_string(st.maxWidth) + '\x1f' +
                    (st.bold ? "b" : "") + '\x1f' + utf8;
  TextImages* images = Images();
  std::unordered_map<std::string, TextImage> scratch;  // no world: nothing is kept
  auto& cache = images ? images->byKey : scratch;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Images already handed out share ownership of their texture, so emptying the map does not
  // invalidate them.
  if (cache.size() > 512) cache.clear();  // labels change often (counters); keep memory bounded
  Resolved r = Resolve(st);
  if (!r.font) return img;
  const Font& f = *r.font;
  Layout L = DoLayout(f, utf8, st);
  // Written as a negated "fits" test so that a NaN size is refused as well.
  if (!(L.size.x <= kMaxTextureSide && L.size.y <= kMaxTextureSide)) {
    Log::Warning("Text \"" + utf8.substr(0, 32) + "\" is larger than " + std::to_string(kMaxTextureSide) +
                 " pixels; it is not drawn");
    cache[key] = img;  // remembered, so the warning comes once
    return img;
  }
  int W = int(L.size.x), H = int(L.size.y);
  auto tex = std::make_shared<Texture>("text:" + utf8.substr(0, 32), W, H);
  auto& px = tex->pixels();
  uint8_t rgb[3] = {255, 255, 255};
  if (r.unknown) rgb[1] = 0;  // magenta marks the missing font
  for (size_t li = 0; li < L.lines.size(); ++li) {
    const Line& line = L.lines[li];
    float x = 1;
    if (st.align == TextAlign::Center) x = 1 + (W - 2 - line.width) / 2;
    if (st.align == TextAlign::Right) x = W - 1 - line.width;
    float baseline = 1 + L.ascent + li * L.lineH;
    for (size_t i = 0; i < line.cps.size(); ++i) {
      uint32_t cp = line.cps[i];
      int x0, y0, x1, y1;
      // The fraction goes to the rasteriser and the whole part to `ox`, so glyph spacing keeps
      // subpixel precision instead of snapping to whole pixels.
      float fx = x - std::floor(x);
      stbtt_GetCodepointBitmapBoxSubpixel(&f.info, int(cp), L.scale, L.scale, fx, 0, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      // A space has an empty box: nothing is drawn, but the pen still advances below.
      if (gw > 0 && gh > 0) {
        std::vector<unsigned char> g(size_t(gw) * gh);
        stbtt_MakeCodepointBitmapSubpixel(&f.info, g.data(), gw, gh, gw, L.scale, L.scale, fx, 0, int(cp));
        int ox = int(std::floor(x)) + x0, oy = int(std::lround(baseline)) + y0;
        for (int yy = 0; yy < gh; ++yy)
          for (int xx = 0; xx < gw; ++xx) {
            int X = ox + xx, Y = oy + yy;
            // Glyphs may reach beyond their advance width or line height, so pixels outside the
            // bitmap are cut off.
            if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
            uint8_t* p = &px[(size_t(Y) * W + X) * 4];
            uint8_t a = g[size_t(yy) * gw + xx];
            // Keeping the larger coverage lets neighbouring glyph boxes overlap without the empty
            // corner of one erasing the other.
            if (a > p[3]) {
              p[0] = rgb[0];
              p[1] = rgb[1];
              p[2] = rgb[2];
              p[3] = a;
            }
          }
      }
      x += Advance(f, L.scale, cp, i + 1 < line.cps.size() ? line.cps[i + 1] : 0);
    }
  }
  // Fully transparent texels keep the glyph colour so filtering does not darken edges.
  for (size_t i = 0; i < px.size(); i += 4)
    if (px[i + 3] == 0) {
      px[i] = rgb[0];
      px[i + 1] = rgb[1];
      px[i + 2] = rgb[2];
    }
  tex->MarkDirty();
  img.texture = tex;
  img.size = {float(W), float(H)};
  img.baseline = 1 + L.ascent;
  img.lines = int(L.lines.size());
  cache[key] = img;
  return img;
}

}  // namespace zs
