#include "platform/render/shape.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/content/value.h"
#include "platform/core/asset_service.h"
#include "platform/render/text.h"

namespace zs {
namespace {

const char* KindName(ShapeDesc::Kind k) {
  switch (k) {
    case ShapeDesc::Kind::Circle:
      return "circle";
    case ShapeDesc::Kind::Ellipse:
      return "ellipse";
    case ShapeDesc::Kind::Rect:
      return "rect";
    case ShapeDesc::Kind::RoundRect:
      return "roundrect";
    case ShapeDesc::Kind::Polygon:
      return "polygon";
  }
  return "rect";
}

// A number that fits a float (content numbers never reach a cast unchecked).
bool ReadNum(const Value& v, float& out) {
  if (!v.isNumber() || !std::isfinite(v.asNumber()) || std::fabs(v.asNumber()) > double(FLT_MAX)) return false;
  out = float(v.asNumber());
  return true;
}
bool ReadColor(const Value& v, Color& c) {
  if (!v.isArray() || (v.size() != 3 && v.size() != 4)) return false;
  float f[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i)
    if (!ReadNum(v[i], f[i])) return false;
  c = {f[0], f[1], f[2], f[3]};
  return true;
}
bool ReadVec2(const Value& v, Vec2& p) {
  Vec2 q;
  if (!v.isArray() || v.size() != 2 || !ReadNum(v[size_t(0)], q.x) || !ReadNum(v[size_t(1)], q.y)) return false;
  p = q;
  return true;
}

// Signed distance (pixels, negative inside) from p to the shape centred in its box.
float RoundRectDist(Vec2 p, Vec2 half, float r) {
  r = std::min(r, std::min(half.x, half.y));
  float qx = std::fabs(p.x) - half.x + r, qy = std::fabs(p.y) - half.y + r;
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
float EllipseDist(Vec2 p, Vec2 half) {
  // Scaled-circle approximation, exact for circles and close enough for antialiasing.
  float k0 = std::sqrt(p.x * p.x / (half.x * half.x) + p.y * p.y / (half.y * half.y));
  float k1 =
      std::sqrt(p.x * p.x / (half.x * half.x * half.x * half.x) + p.y * p.y / (half.y * half.y * half.y * half.y));
  if (k1 < 1e-6f) return -std::min(half.x, half.y);
  return k0 * (k0 - 1) / k1;
}
float PolygonDist(Vec2 p, const std::vector<Vec2>& pts) {
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    Vec2 a = pts[j], b = pts[i], e = b - a, w = p - a;
    float t = mathf::Clamp01(Vec2::Dot(w, e) / std::max(1e-9f, Vec2::Dot(e, e)));
    d = std::min(d, (w - e * t).Length());
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y) inside = !inside;
  }
  return inside ? -d : d;
}

// Signed distance (pixels, negative inside) from a pixel centre p (origin at the box centre,
// y up) to the shape; polygons take p from the box's bottom-left corner.
float Dist(const ShapeDesc& d, Vec2 p, Vec2 half) {
  switch (d.kind) {
    case ShapeDesc::Kind::Rect:
      return RoundRectDist(p, half, 0);
    case ShapeDesc::Kind::RoundRect:
      return RoundRectDist(p, half, d.radius);
    case ShapeDesc::Kind::Circle:
    case ShapeDesc::Kind::Ellipse:
      return EllipseDist(p, half);
    case ShapeDesc::Kind::Polygon:
      return PolygonDist(p + half, d.points);
  }
  return 0;
}

// v in [0, 1] to 0..255, rounded to nearest (lround costs a library call per channel).
inline uint8_t Byte(float v) { return uint8_t(int(v * 255.f + 0.5f)); }

// The shape's cached textures are keyed apart from image paths.
std::string CacheKey(const ShapeDesc& d) { return "shape:" + d.Key(); }

}  // namespace

std::string ShapeDesc::Key() const {
  std::ostringstream o;
  o.precision(9);  // enough digits to tell any two floats apart
  o << KindName(kind) << '|' << size.x << ',' << size.y << '|' << radius << '|';
  for (auto p : points) o << p.x << ',' << p.y << ';';
  auto col = [&](Color c) { o << c.r << ',' << c.g << ',' << c.b << ',' << c.a << '|'; };
  col(fill);
  col(outline);
  o << outlineWidth << '|' << labelSize << '|';
  col(labelColor);
  // No slash in a key: a copied object's sprite name must pass as an asset path (shape.h).
  for (char ch : label) {
    if (ch == '%')
      o << "%25";
    else if (ch == '/')
      o << "%2F";
    else if (ch == '\\')
      o << "%5C";
    else if (ch == '\0')
      o << "%00";
    else
      o << ch;
  }
  return o.str();
}

bool ShapeDesc::FromValue(const Value& v, ShapeDesc& d, std::string* error) {
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  if (!v.isObject()) return fail("not an object");
  std::string k = v["shape"].asString();
  if (k == "circle")
    d.kind = Kind::Circle;
  else if (k == "ellipse")
    d.kind = Kind::Ellipse;
  else if (k == "rect" || k == "rectangle")
    d.kind = Kind::Rect;
  else if (k == "roundrect")
    d.kind = Kind::RoundRect;
  else if (k == "polygon")
    d.kind = Kind::Polygon;
  else
    return fail("unknown shape \"" + k + "\"");
  if (v.has("size")) {
    float n = 0;
    if (v["size"].isNumber()) {
      if (!ReadNum(v["size"], n)) return fail("size must be 1..4096 pixels");
      d.size = {n, n};
    } else if (!ReadVec2(v["size"], d.size)) {
      return fail("size must be a number or [w, h] (1..4096 pixels)");
    }
  }
  if (!(d.size.x >= 1 && d.size.y >= 1 && d.size.x <= 4096 && d.size.y <= 4096))
    return fail("size must be 1..4096 pixels");
  if (d.kind == Kind::Circle) d.size.y = d.size.x;
  auto number = [&](const char* key, float& out) {
    if (!v.has(key)) return true;
    if (ReadNum(v[key], out)) return true;
    if (error) *error = std::string(key) + " must be a number";
    return false;
  };
  if (!number("radius", d.radius)) return false;
  if (v.has("points")) {
    for (auto& p : v["points"].items()) {
      Vec2 q;
      if (!ReadVec2(p, q)) return fail("points must be [[x, y], ...]");
      d.points.push_back(q);
    }
  }
  if (d.kind == Kind::Polygon && d.points.size() < 3) return fail("a polygon needs 3 points or more");
  if (v.has("fill") && !ReadColor(v["fill"], d.fill)) return fail("fill must be [r, g, b(, a)]");
  if (v.has("outline") && !ReadColor(v["outline"], d.outline)) return fail("outline must be [r, g, b(, a)]");
  if (!number("outlineWidth", d.outlineWidth)) return false;
  if (v.has("outline") && !v.has("outlineWidth")) d.outlineWidth = 2;
  d.label = v["label"].asString();
  if (v.has("labelColor") && !ReadColor(v["labelColor"], d.labelColor))
    return fail("labelColor must be [r, g, b(, a)]");
  if (!number("labelSize", d.labelSize)) return false;
  if (v.has("pivot") && !ReadVec2(v["pivot"], d.pivot)) return fail("pivot must be [x, y]");
  if (!number("ppu", d.pixelsPerUnit)) return false;
  if (!(d.pixelsPerUnit > 0)) return fail("ppu must be above 0");
  return true;
}

TexturePtr Shapes::Rasterize(const ShapeDesc& d) {
  const std::string key = CacheKey(d);
  AssetService* assets = AssetService::Current();
  if (assets)
    if (auto hit = assets->Find<Texture>(key)) return hit;
  int W = std::max(1, int(std::ceil(d.size.x))), H = std::max(1, int(std::ceil(d.size.y)));
  auto tex = std::make_shared<Texture>("shape:" + key.substr(6, 48), W, H);
  Vec2 half{W / 2.f, H / 2.f};
  uint8_t* px = tex->pixels().data();
  const size_t stride = size_t(W) * 4;
  // Circles, ellipses and rectangles are symmetric about both centre lines, and the pixel
  // centres of mirrored pixels are exact negatives of each other: one quadrant is computed and
  // copied to the other three. Polygons are computed whole.
  const bool mirrored = d.kind != ShapeDesc::Kind::Polygon;
  const int xEnd = mirrored ? (W + 1) / 2 : W, yEnd = mirrored ? (H + 1) / 2 : H;
  // Ellipse terms of one coordinate, computed once per column (the same float operations as
  // EllipseDist, so the same results).
  const bool ellipse = d.kind == ShapeDesc::Kind::Circle || d.kind == ShapeDesc::Kind::Ellipse;
  std::vector<float> colK0, colK1;
  if (ellipse) {
    colK0.resize(size_t(xEnd));
    colK1.resize(size_t(xEnd));
    for (int x = 0; x < xEnd; ++x) {
      float qx = x + 0.5f - half.x;
      colK0[size_t(x)] = qx * qx / (half.x * half.x);
      colK1[size_t(x)] = qx * qx / (half.x * half.x * half.x * half.x);
    }
  }
  // Deep inside, every pixel is the plain fill.
  const uint8_t fillBytes[4] = {Byte(mathf::Clamp01(d.fill.r)), Byte(mathf::Clamp01(d.fill.g)),
                                Byte(mathf::Clamp01(d.fill.b)), Byte(mathf::Clamp01(d.fill.a))};
  const float plainBelow = std::min(-0.5f, d.outlineWidth > 0 ? -(d.outlineWidth + 0.5f) : -0.5f);
  for (int y = 0; y < yEnd; ++y) {
    // Pixel centre, origin at the box centre, y up (row 0 is the top row).
    const float py = (H - 1 - y) + 0.5f - half.y;
    const float rowK0 = ellipse ? py * py / (half.y * half.y) : 0;
    const float rowK1 = ellipse ? py * py / (half.y * half.y * half.y * half.y) : 0;
    uint8_t* row = px + size_t(y) * stride;
    uint8_t* mirrorRow = px + size_t(H - 1 - y) * stride;
    for (int x = 0; x < xEnd; ++x) {
      float dist;
      if (ellipse) {
        float k0 = std::sqrt(colK0[size_t(x)] + rowK0), k1 = std::sqrt(colK1[size_t(x)] + rowK1);
        dist = k1 < 1e-6f ? -std::min(half.x, half.y) : k0 * (k0 - 1) / k1;
      } else {
        dist = Dist(d, {x + 0.5f - half.x, py}, half);
      }
      uint8_t rgba[4];
      if (dist <= plainBelow) {
        std::memcpy(rgba, fillBytes, 4);
      } else {
        float cover = mathf::Clamp01(0.5f - dist);
        if (cover <= 0) continue;
        Color c = d.fill;
        if (d.outlineWidth > 0) c = Color::Lerp(d.fill, d.outline, mathf::Clamp01(dist + d.outlineWidth + 0.5f));
        c.a *= cover;
        rgba[0] = Byte(mathf::Clamp01(c.r));
        rgba[1] = Byte(mathf::Clamp01(c.g));
        rgba[2] = Byte(mathf::Clamp01(c.b));
        rgba[3] = Byte(mathf::Clamp01(c.a));
      }
      std::memcpy(row + size_t(x) * 4, rgba, 4);
      if (!mirrored) continue;
      const size_t mx = size_t(W - 1 - x) * 4;
      std::memcpy(row + mx, rgba, 4);
      std::memcpy(mirrorRow + size_t(x) * 4, rgba, 4);
      std::memcpy(mirrorRow + mx, rgba, 4);
    }
  }
  if (!d.label.empty()) {
    TextStyle st;
    st.sizePx = d.labelSize > 0 ? d.labelSize : std::max(8.f, H * 0.45f);
    st.align = TextAlign::Center;
    TextImage ti = Text2D::Render(d.label, st);
    if (ti.texture) {
      int ox = int(std::lround((W - ti.size.x) / 2)), oy = int(std::lround((H - ti.size.y) / 2));
      for (int y = 0; y < int(ti.size.y); ++y)
        for (int x = 0; x < int(ti.size.x); ++x) {
          Color g = ti.texture->GetPixel(x, y);
          if (g.a <= 0) continue;
          Color lc = d.labelColor * Color(g.r, g.g, g.b, g.a);
          Color base = tex->GetPixel(ox + x, oy + y);
          float a = lc.a + base.a * (1 - lc.a);
          if (a <= 0) continue;
          Color out{(lc.r * lc.a + base.r * base.a * (1 - lc.a)) / a, (lc.g * lc.a + base.g * base.a * (1 - lc.a)) / a,
                    (lc.b * lc.a + base.b * base.a * (1 - lc.a)) / a, a};
          tex->SetPixel(ox + x, oy + y, out);
        }
    }
  }
  tex->MarkDirty();
  if (assets) assets->Put(key, tex);
  return tex;
}

SpritePtr Shapes::MakeSprite(const ShapeDesc& d) {
  // The sprite's name is its cache key: a copied object writes the name and reads it back
  // through Sprite::Load, which finds the same sprite here.
  std::ostringstream o;
  o.precision(9);
  o << CacheKey(d) << "|pivot " << d.pivot.x << ',' << d.pivot.y << "|ppu " << d.pixelsPerUnit;
  const std::string key = o.str();
  AssetService* assets = AssetService::Current();
  if (assets)
    if (auto hit = assets->Find<Sprite>(key)) return hit;
  SpritePtr s = Sprite::Create(Rasterize(d), d.pivot, d.pixelsPerUnit, key);
  if (assets) assets->Put(key, s);
  return s;
}

}  // namespace zs
