/*
 * Turns atlas text into pages and named regions with ready texture coordinates. Parse walks the
 * text line by line as a small state machine (nothing, page, region), then checks the regions,
 * indexes their names and computes coordinates once the sizes are read. Load reads the file, hands
 * it to Parse, then finds each page image beside the atlas and fills missing page sizes from the
 * PNG header. SetPageSize recomputes the coordinates of a page's regions, so a size learned after
 * parsing must go through it. Parse and Load report failure by returning null, with the cause in
 * the error text when the caller passed one.
 */
#include "platform/skeleton/atlas.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/content/loader.h"

namespace zs {

namespace {

// Limits on what a file may ask for. The side limit also keeps later sums small: x + width is at
// most 65536 + 65536 = 131072, far from int overflow.
constexpr size_t kMaxAtlasBytes = 4u << 20;
constexpr size_t kMaxRegions = 100000;
constexpr size_t kMaxPages = 256;
constexpr int kMaxSide = 1 << 16;

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Splits at commas and trims each piece, stopping after 8 values. An empty string still gives one
// empty value, and "1, 2," gives "1", "2" and "".
std::vector<std::string> SplitValues(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size() && out.size() < 8) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    out.push_back(Trim(s.substr(start, comma - start)));
    start = comma + 1;
  }
  return out;
}

// The whole string must be one decimal number that fits an int: "12px", "1.5" and "" all fail, and
// *out is then left as it was.
bool ParseInt(const std::string& s, int* out) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  *out = v;
  return true;
}

bool ReadFile(const std::string& path, std::string* out, size_t cap) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  *out = ss.str();
  return out->size() <= cap;
}

}  // namespace

// Needs only the first 24 bytes: the 8-byte signature, the header chunk's length and type, then
// width and height. On failure *w and *h stay untouched.
bool ReadPngSize(const std::string& path, int* w, int* h) {
  std::ifstream f(path, std::ios::binary);
  unsigned char b[24];
  if (!f.read(reinterpret_cast<char*>(b), 24)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (b[i] != sig[i]) return false;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  // PNG stores numbers with the high byte first, so the bytes 00 00 02 00 give 512 on any machine.
  auto be = [&](int o) {
    return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | b[o + 3];
  };
  uint32_t pw = be(16), ph = be(20);
  if (pw == 0 || ph == 0 || pw > uint32_t(kMaxSide) || ph > uint32_t(kMaxSide)) return false;
  *w = int(pw);
  *h = int(ph);
  return true;
}

std::shared_ptr<Atlas> Atlas::Parse(const std::string& text, const std::string& file, std::string* error) {
  auto fail = [&](size_t line, const std::string& what) -> std::shared_ptr<Atlas> {
    if (error) *error = file + ": line " + std::to_string(line) + ": " + what;
    return nullptr;
  };
  if (text.size() > kMaxAtlasBytes) return fail(0, "file too large");
  auto atlas = std::make_shared<Atlas>();
  enum class In { Nothing, Page, Region } in = In::Nothing;
  bool pageDone = true;  // a blank line (or the start) ends a page; the next name starts one
  bool haveBounds = false, haveOrig = false;
  size_t lineNo = 0, pos = 0;

  // Closes the region being read; runs at each name line, each blank line and the end of the text.
  // A region needs a size by then (an "xy" line alone is not enough), and without original
  // dimensions it counts as untrimmed.
  auto finishRegion = [&]() -> bool {
    if (in != In::Region) return true;
    AtlasRegion& r = atlas->regions.back();
    if (!haveBounds) return false;
    if (!haveOrig) {
      r.originalWidth = r.width;
      r.originalHeight = r.height;
    }
    return true;
  };

  // The <= lets text ending in a newline yield one last empty line, which closes the open region.
  // Without that newline the loop stops after the last line and the check below it does the
  // closing.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string line = Trim(text.substr(pos, nl - pos));
    pos = nl + 1;
    ++lineNo;
    if (line.empty()) {
      if (!finishRegion()) return fail(lineNo, "region \"" + atlas->regions.back().name + "\" has no bounds");
      if (in != In::Nothing) pageDone = true;
      in = In::Nothing;
      if (nl == text.size()) break;
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      if (!finishRegion()) return fail(lineNo, "region \"" + atlas->regions.back().name + "\" has no bounds");
      // A line without a colon is a name, and pageDone tells which kind. In "a.png", "hero",
      // blank, "b.png" the first name opens page 0, "hero" becomes a region of page 0, and "b.png"
      // opens page 1. As pageDone starts true, a region can't come before its page.
      if (pageDone) {
        if (atlas->pages.size() >= kMaxPages) return fail(lineNo, "too many pages");
        // The page's image is read from beside the atlas: its name must not leave that folder.
        if (!IsSafeRelativePath(line))
          return fail(lineNo, "page image \"" + line + "\" is not a file name beside the atlas");
        AtlasPage p;
        p.name = line;
        atlas->pages.push_back(std::move(p));
        pageDone = false;
        in = In::Page;
      } else {
        if (atlas->regions.size() >= kMaxRegions) return fail(lineNo, "too many regions");
        AtlasRegion r;
        r.name = line;
        r.page = int(atlas->pages.size()) - 1;
        atlas->regions.push_back(std::move(r));
        in = In::Region;
        haveBounds = haveOrig = false;
      }
      continue;
    }
    std::string key = Trim(line.substr(0, colon));
    std::vector<std::string> vals = SplitValues(line.substr(colon + 1));
    // Key lines with no open page or region, such as those before the first page name or right
    // after a blank line, are skipped.
    if (in == In::Nothing) {
      if (atlas->pages.empty() && atlas->regions.empty()) continue;  // stray header lines: ignore
      continue;
    }
    auto ints = [&](size_t n, int* out) -> bool {
      if (vals.size() < n) return false;
      for (size_t i = 0; i < n; ++i)
        if (!ParseInt(vals[i], &out[i])) return false;
      return true;
    };
    if (in == In::Page) {
      AtlasPage& p = atlas->pages.back();
      if (key == "size") {
        int wh[2];
        // Zero is accepted here and means the size is still unknown; Load then takes it from the
        // image.
        if (!ints(2, wh) || wh[0] < 0 || wh[1] < 0 || wh[0] > kMaxSide || wh[1] > kMaxSide)
          return fail(lineNo, "bad page size");
        p.width = wh[0];
        p.height = wh[1];
      } else if (key == "filter") {
        // With two values the second one, for magnification, decides: "Linear, Nearest" gives
        // false. A single value decides alone.
        p.linear = vals.size() >= 2 ? vals[1] != "Nearest" : (!vals.empty() && vals[0] != "Nearest");
      } else if (key == "pma") {
        p.pma = !vals.empty() && vals[0] == "true";
      }
      continue;
    }
    AtlasRegion& r = atlas->regions.back();
    int v[4];
    // "bounds" does in one line what "xy" and "size" do in two, and "offsets" what "offset" and
    // "orig" do. Unknown keys fall through the chain and are ignored.
    if (key == "bounds") {
      if (!ints(4, v)) return fail(lineNo, "bad bounds of region \"" + r.name + "\"");
      r.x = v[0], r.y = v[1], r.width = v[2], r.height = v[3];
      haveBounds = true;
    } else if (key == "xy") {
      if (!ints(2, v)) return fail(lineNo, "bad xy of region \"" + r.name + "\"");
      r.x = v[0], r.y = v[1];
    } else if (key == "size") {
      if (!ints(2, v)) return fail(lineNo, "bad size of region \"" + r.name + "\"");
      r.width = v[0], r.height = v[1];
      haveBounds = true;
    } else if (key == "offsets") {
      if (!ints(4, v)) return fail(lineNo, "bad offsets of region \"" + r.name + "\"");
      r.offsetX = v[0], r.offsetY = v[1], r.originalWidth = v[2], r.originalHeight = v[3];
      haveOrig = true;
    } else if (key == "offset") {
      if (!ints(2, v)) return fail(lineNo, "bad offset of region \"" + r.name + "\"");
      r.offsetX = v[0], r.offsetY = v[1];
    } else if (key == "orig") {
      if (!ints(2, v)) return fail(lineNo, "bad orig of region \"" + r.name + "\"");
      r.originalWidth = v[0], r.originalHeight = v[1];
      haveOrig = true;
    } else if (key == "rotate") {
      std::string s = vals.empty() ? "" : vals[0];
      // Only unturned and 90 degree regions can be mapped by the coordinate code, so another angle
      // fails the whole parse instead of drawing wrongly.
      if (s == "true" || s == "90")
        r.rotate = true;
      else if (s == "false" || s == "0")
        r.rotate = false;
      else
        return fail(lineNo, "unsupported rotate \"" + s + "\" of region \"" + r.name + "\"");
    } else if (key == "index") {
      if (!ints(1, v)) return fail(lineNo, "bad index of region \"" + r.name + "\"");
      r.index = v[0];
    }
  }
  if (!finishRegion()) return fail(lineNo, "region \"" + atlas->regions.back().name + "\" has no bounds");
  if (atlas->pages.empty()) return fail(lineNo, "no page");

  // Checked after the loop because position and size may come from separate lines in either order.
  for (auto& r : atlas->regions) {
    const int w = r.width, h = r.height;
    if (w < 0 || h < 0 || r.x < 0 || r.y < 0 || w > kMaxSide || h > kMaxSide || r.x > kMaxSide || r.y > kMaxSide ||
        r.originalWidth < 0 || r.originalHeight < 0 || r.originalWidth > kMaxSide || r.originalHeight > kMaxSide)
      return fail(0, "region \"" + r.name + "\" has bad bounds");
    const AtlasPage& p = atlas->pages[size_t(r.page)];
    // Width and height describe the upright image, so a turned region swaps them on the page: 100
    // x 40 occupies 40 x 100. Pages of unknown size skip the fit test.
    int pw = r.rotate ? h : w, ph = r.rotate ? w : h;
    if (p.width > 0 && p.height > 0 && (r.x + pw > p.width || r.y + ph > p.height))
      return fail(0, "region \"" + r.name + "\" lies outside page \"" + p.name + "\"");
    atlas->byName_.emplace(r.name, int(&r - atlas->regions.data()));  // first of a name wins
  }
  // Regions on pages of unknown size get all-zero coordinates here, until SetPageSize runs.
  for (auto& r : atlas->regions) atlas->ComputeUvs(r);
  return atlas;
}

std::shared_ptr<Atlas> Atlas::Load(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadFile(path, &text, kMaxAtlasBytes)) {
    if (error) *error = path + ": cannot read the atlas file";
    return nullptr;
  }
  auto atlas = Parse(text, path, error);
  if (!atlas) return nullptr;
  std::string dir;
  // The folder keeps its trailing slash. A path without one leaves it empty, so images are then
  // looked up relative to the working directory.
  if (size_t slash = path.find_last_of('/'); slash != std::string::npos) dir = path.substr(0, slash + 1);
  for (size_t i = 0; i < atlas->pages.size(); ++i) {
    AtlasPage& p = atlas->pages[i];
    p.imagePath = dir + p.name;
    int w = 0, h = 0;
    // Runs even when the atlas gives the size, so a missing image fails at load and not at first
    // draw.
    if (!ReadPngSize(p.imagePath, &w, &h)) {
      if (error) *error = path + ": page image \"" + p.name + "\" is missing or not a PNG";
      return nullptr;
    }
    // If either side is missing, both are replaced by the image's real size.
    if (p.width == 0 || p.height == 0) atlas->SetPageSize(int(i), w, h);
  }
  return atlas;
}

const AtlasRegion* Atlas::FindRegion(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &regions[size_t(it->second)];
}

void Atlas::SetPageSize(int page, int w, int h) {
  if (page < 0 || page >= int(pages.size())) return;
  pages[size_t(page)].width = w;
  pages[size_t(page)].height = h;
  for (auto& r : regions)
    if (r.page == page) ComputeUvs(r);
}

// Gives the corners of the rectangle the region occupies on the page, without undoing the turn. A
// turned 100 x 40 region at x 10 on a page 200 wide spans u from 0.05 to 0.25.
void Atlas::ComputeUvs(AtlasRegion& r) const {
  const AtlasPage& p = pages[size_t(r.page)];
  if (p.width <= 0 || p.height <= 0) {
    r.u0 = r.v0 = r.u1 = r.v1 = 0;
    return;
  }
  float pw = float(p.width), ph = float(p.height);
  int spanX = r.rotate ? r.height : r.width, spanY = r.rotate ? r.width : r.height;
  r.u0 = r.x / pw;
  r.v0 = r.y / ph;
  r.u1 = (r.x + spanX) / pw;
  r.v1 = (r.y + spanY) / ph;
}

// Maps an upright image pixel to the page, undoing the turn. For a turned 100 x 40 region at (10,
// 20), the image's top-left (0, 0) lies at page pixel (10, 120) and its top-right (100, 0) at (10,
// 20): moving right in the image moves up the page.
void Atlas::PagePoint(const AtlasRegion& r, const AtlasPage& p, float s, float t, float* u, float* v) {
  float px, py;
  if (r.rotate) {
    px = r.x + t;
    py = r.y + r.width - s;
  } else {
    px = r.x + s;
    py = r.y + t;
  }
  *u = p.width > 0 ? px / p.width : 0;
  *v = p.height > 0 ? py / p.height : 0;
}

}  // namespace zs
