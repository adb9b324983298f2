/*
 * Turns each kind of graphic into quads or a mesh for the draw list. Canvas::Walk calls Populate
 * with a context; the graphic works out its colour, returns early if that is fully transparent,
 * builds its shape in the rect's local space and transforms it to world space with its own matrix.
 * Text also keeps a rasterised image between frames, rebuilt when something that affects its look
 * changes.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/content/fields.h"
#include "platform/log/log.h"
#include "platform/ui/canvas.h"

namespace zs {

// ---- Graphic ----

RectTransform* Graphic::rectTransform() const { return gameObject()->rectTransform(); }

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

bool Graphic::HitTest(Vec3 world) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Testing in local space keeps the check correct for rotated and scaled rects; the depth is
  // dropped.
  Vec3 local = rt->InverseTransformPoint(world);
  return rt->rect().Contains(local.xy());
}

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
  // Tint and group alpha go into a copy, so fading a group or tinting a button leaves the stored
  // colour alone.
  Color c = color_ * tint_;
  c.a *= ctx.alpha;
  return c;
}

void Graphic::Corners(const Rect& r, Vec3 out[4]) const {
  // The callers fill their uv arrays in this same corner order; changing one without the other
  // would flip or twist the picture.
  Affine m = transform()->WorldMatrix();
  out[0] = m.Apply({r.x, r.y, 0});
  out[1] = m.Apply({r.x + r.w, r.y, 0});
  out[2] = m.Apply({r.x + r.w, r.y + r.h, 0});
  out[3] = m.Apply({r.x, r.y + r.h, 0});
}

// ---- Image ----

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // One sprite pixel becomes one canvas unit, whatever the canvas scale.
  rt->SetSizeWithCurrentAnchors({sprite_->rect.w, sprite_->rect.h});
}

void Image::Populate(DrawList& list, const UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  Rect r = rt->rect();
  // The size checks keep both aspect divisions away from zero. Only the drawn quad shrinks;
  // HitTest still uses the whole rect.
  if (preserveAspect && sprite_ && sprite_->rect.w > 0 && sprite_->rect.h > 0 && r.w > 0 && r.h > 0) {
    float spriteAspect = sprite_->rect.w / sprite_->rect.h;
    float rectAspect = r.w / r.h;
    Vec2 pv = rt->pivot();
    // A sprite wider than the rect keeps the full width. A 200x100 sprite in a 100x100 rect gets h
    // = 50, and with pivot y 0.5 the quad moves up by 25; pivot 0 would leave it at the bottom.
    if (spriteAspect > rectAspect) {
      float h = r.w / spriteAspect;
      r.y += (r.h - h) * pv.y;
      r.h = h;
    } else {
      float w = r.h * spriteAspect;
      r.x += (r.w - w) * pv.x;
      r.w = w;
    }
  }
  DrawList::Quad q;
  Corners(r, q.p);
  if (sprite_) {
    Rect uv = sprite_->uv();
    q.uv[0] = {uv.x, uv.y};
    q.uv[1] = {uv.x + uv.w, uv.y};
    q.uv[2] = {uv.x + uv.w, uv.y + uv.h};
    q.uv[3] = {uv.x, uv.y + uv.h};
  }
  q.color = c;
  // Without a sprite the quad goes out untextured, as a plain rectangle in the colour.
  list.AddQuad(ctx.key, material, sprite_ ? sprite_->texture : nullptr, q);
}

void Image::Fields(FieldList<Image>& f) {
  BaseFields(f);
  f.add("sprite", &Image::sprite_).add("preserveAspect", &Image::preserveAspect).add("material", &Graphic::material);
}

// ---- RawImage ----

void RawImage::Populate(DrawList& list, const UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  DrawList::Quad q;
  Corners(rt->rect(), q.p);
  const Rect& uv = uvRect;
  q.uv[0] = {uv.x, uv.y};
  q.uv[1] = {uv.x + uv.w, uv.y};
  q.uv[2] = {uv.x + uv.w, uv.y + uv.h};
  q.uv[3] = {uv.x, uv.y + uv.h};
  q.color = c;
  list.AddQuad(ctx.key, material, texture, q);
}

void RawImage::Fields(FieldList<RawImage>& f) {
  BaseFields(f);
  f.add("texture", &RawImage::texture).add("material", &Graphic::material);
}

// ---- Text ----

const TextImage& Text::Rasterize(float pixelScale) {
  RectTransform* rt = rectTransform();
  float density = pixelScale > 0 ? pixelScale : 1;
  TextStyle st;
  st.font = font;
  // Rendering at screen density keeps text sharp: size 32 at scale 2 is rasterised at 64 pixels,
  // and Populate divides the image size by 2 again.
  st.sizePx = fontSize * density;
  st.lineSpacing = lineSpacing;
  int col = int(alignment) % 3;
  st.align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
  // 0 stands for no wrapping, so a rect of zero width does not wrap either.
  st.maxWidth = (wrap && rt) ? std::max(0.f, rt->size().x * density) : 0;
  // Everything that changes the image has to be part of this key, or a stale image stays on
  // screen. The separator keeps neighbouring values from running together.
  std::string key = text_ + '\x1f' + font + '\x1f' + std::to_string(st.sizePx) + '\x1f' + std::to_string(st.maxWidth) +
                    '\x1f' + std::to_string(int(st.align)) + '\x1f' + std::to_string(lineSpacing);
  if (key != imageKey_) {
    // Stored whatever Render returns, so a failed attempt is not repeated until an input changes.
    imageKey_ = key;
    image_ = text_.empty() ? TextImage{} : Text2D::Render(text_, st);
  }
  return image_;
}

void Text::Populate(DrawList& list, const UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  float density = ctx.pixelScale > 0 ? ctx.pixelScale : 1;
  const TextImage& img = Rasterize(density);
  if (!img.texture) return;  // no font: the text module has warned
  Rect r = rt->rect();
  Vec2 size = img.size / density;
  // The anchors run row by row from the top, three to a row: MiddleRight is 5, so col is 2 and row
  // is 1. Reordering the enum would break this.
  int col = int(alignment) % 3, row = int(alignment) / 3;
  float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - size.x) / 2 : r.x + r.w - size.x;
  // y grows upwards and r.y is the bottom edge, so the upper row starts at the top edge less the
  // text height.
  float y = row == 0 ? r.y + r.h - size.y : row == 1 ? r.y + (r.h - size.y) / 2 : r.y;
  DrawList::Quad q;
  Corners({x, y, size.x, size.y}, q.p);
  q.color = c;
  list.AddQuad(ctx.key, material, img.texture, q);
}

void Text::Fields(FieldList<Text>& f) {
  BaseFields(f);
  f.add("text", &Text::text_)
      .add("fontSize", &Text::fontSize)
      .add("font", &Text::font)
      .add("alignment", &Text::alignment)
      .add("lineSpacing", &Text::lineSpacing)
      .add("wrap", &Text::wrap);
}

// ---- UILineRenderer ----

void UILineRenderer::Populate(DrawList& list, const UIDrawContext& ctx) {
  if (points_.size() < 2 || thickness <= 0) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  Affine m = transform()->WorldMatrix();
  uint32_t col = PackColor(c);
  // A closed line has one segment more, from the last point back to the first; the modulo below
  // wraps only for that one.
  size_t n = points_.size(), segs = loop ? n : n - 1;
  std::vector<DrawVertex> v;
  std::vector<uint32_t> idx;
  v.reserve(segs * 4);
  idx.reserve(segs * 6);
  float half = thickness / 2;
  // One quad per segment; joints overlap, which is invisible for opaque lines.
  for (size_t i = 0; i < segs; ++i) {
    Vec2 a = points_[i], b = points_[(i + 1) % n];
    Vec2 d = (b - a).Normalized();
    // Repeated points have no direction to build a quad from.
    if (d == Vec2{}) continue;
    Vec2 nrm{-d.y * half, d.x * half};
    Vec2 ext = d * half;  // square caps close the gaps at joints
    // From (0,0) to (10,0) with thickness 4, nrm is (0,2) and ext is (2,0), so the quad runs from
    // (-2,-2) to (12,2).
    Vec2 corners[4] = {a - ext - nrm, b + ext - nrm, b + ext + nrm, a - ext + nrm};
    // Taken from the vertex count and not from i, because skipped segments add no vertices.
    uint32_t base = uint32_t(v.size());
    for (auto& p : corners) {
      Vec3 w = m.Apply({p.x, p.y, 0});
      v.push_back({w.x, w.y, w.z, 0.5f, 0.5f, col});
    }
    const uint32_t q[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    idx.insert(idx.end(), q, q + 6);
  }
  if (!v.empty()) list.AddMesh(ctx.key, material, nullptr, v.data(), v.size(), idx.data(), idx.size());
}

void UILineRenderer::Fields(FieldList<UILineRenderer>& f) {
  BaseFields(f);
  f.add("points", &UILineRenderer::points_)
      .add("thickness", &UILineRenderer::thickness)
      .add("loop", &UILineRenderer::loop);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::Image, Image)
ZS_COMPONENT_NAMED(zs::RawImage, RawImage)
ZS_COMPONENT_NAMED(zs::Text, Text)
ZS_COMPONENT_NAMED(zs::UILineRenderer, UILineRenderer)
