/*
 * Confines the renderers below an object to a shape by means of the stencil buffer. applyType
 * builds the shape as a sprite or a quad, updateMask claims a stencil number that depends on
 * nesting depth, and updateSprites writes that number and a comparison into the materials of the
 * subtree. Numbers come from one table shared by all masks, so a claimed one has to be released.
 * The hierarchy is not watched: after re-parenting, update or updateFor has to be called.
 * PivotSpritemask animates such a mask by moving its pivot.
 */
#include "components/sprite_mask_cus.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/trace/trace.h"

using namespace zs;

// The index is the stencil value itself; true marks it as claimed by some mask.
std::array<bool, 256> SpriteMaskCus::stencilIds{};

namespace {
const std::string kOwnerId = "OWNER_ID";

bool Enabled(const SpriteMaskCus* m) { return m && m->isActiveAndEnabled(); }
}  // namespace

// An object with two or more masks yields null, the same as one with none, so ancestor searches
// pass over it.
SpriteMaskCus* MaskOf(GameObject* go) {
  if (!go) return nullptr;
  auto masks = go->GetComponents<SpriteMaskCus>();
  return masks.size() == 1 ? masks[0] : nullptr;
}

// ---- properties ----

void SpriteMaskCus::type(Type t) {
  if (t == _type && isTypeApplyed) return;
  _type = t;
  applyType();
}

Vec2 SpriteMaskCus::size() const {
  switch (_type) {
    case Type::Rectangle:
    case Type::Texture:
      return _size;
    case Type::Sprite:
      if (spriteRenderer && spriteRenderer->sprite()) {
        Rect b = spriteRenderer->sprite()->bounds();
        return {b.w, b.h};
      }
      return {};
  }
  return {};
}

void SpriteMaskCus::size(Vec2 v) {
  if (!isTypeApplyed) applyType();
  _size = v;
  if (_type == Type::Sprite)
    Log::Warning("Size change not supported on mask type: " + EnumName(_type));
  else
    udpateMeshSize();
}

Vec2 SpriteMaskCus::pivot() const {
  switch (_type) {
    case Type::Rectangle:
    case Type::Texture:
      return _pivot;
    case Type::Sprite:
      if (spriteRenderer && spriteRenderer->sprite()) {
        Rect b = spriteRenderer->sprite()->bounds();
        // Bounds are relative to the pivot: x = -1 with w = 4 gives 0.25. A zero width or height
        // would divide by zero, so it yields (0, 0).
        if (b.w != 0 && b.h != 0) return {-b.x / b.w, -b.y / b.h};
      }
      return {};
  }
  return {};
}

void SpriteMaskCus::pivot(Vec2 v) {
  if (!isTypeApplyed) applyType();
  _pivot = v;
  if (_type == Type::Sprite)
    Log::Warning("Pivot change not supported on mask type: " + EnumName(_type));
  else
    udpateMeshSize();
}

void SpriteMaskCus::sprite(SpritePtr s) {
  if (_type != Type::Sprite) {
    Log::Warning("Sprite change not supported on mask type: " + EnumName(_type));
    return;
  }
  _sprite = std::move(s);
  if (spriteRenderer) spriteRenderer->sprite(_sprite);
}

void SpriteMaskCus::texture(TexturePtr t) {
  if (_type != Type::Texture) {
    Log::Warning("Texture change not supported on mask type: " + EnumName(_type));
    return;
  }
  _texture = std::move(t);
  maskMaterial()->mainTexture = _texture;
}

// Built once and reused by each type, so the stencil values from updateMask survive a change of
// type. The name includes instanceId, which Awake sets.
MaterialPtr SpriteMaskCus::maskMaterial() {
  if (!_maskMaterial)
    _maskMaterial = std::make_shared<Material>(SHADER_MASK_ROOT, SHADER_MASK_ROOT + " " + kOwnerId + ":" + instanceId);
  return _maskMaterial;
}

MaterialPtr SpriteMaskCus::defaultSpriteMaterial() {
  if (!_defaultSpriteMaterial)
    _defaultSpriteMaterial =
        std::make_shared<Material>(SHADER_SPRITE_DEFAULT, SHADER_SPRITE_DEFAULT + " " + kOwnerId + ":" + instanceId);
  return _defaultSpriteMaterial;
}

Renderer* SpriteMaskCus::firstRenderer() const {
  return gameObject() ? gameObject()->GetComponent<Renderer>() : nullptr;
}

// ---- lifecycle ----

void SpriteMaskCus::Awake() {
  // Comes first because clearChildsMaterial compares material names against it.
  instanceId = std::to_string(InstanceId());
  clearChildsMaterial(transform());
  spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
  meshRenderer = gameObject()->GetComponent<MeshRenderer>();
  // A copied mask would share its original's quad: it makes its own.
  if (meshRenderer && meshRenderer->mesh) meshRenderer->mesh.reset();
}

void SpriteMaskCus::OnEnable() {
  // Forgets the outer mask's number left by OnDisable; otherwise updateSprites would keep stamping
  // that one instead of this mask's own.
  parentStencilId.reset();
  if (Renderer* r = firstRenderer()) r->enabled(true);
  if (isTypeApplyed) update();
}

void SpriteMaskCus::Start() {
  if (!isTypeApplyed) applyType();
  update();
}

void SpriteMaskCus::OnDisable() {
  if (_stencilId > 0) {
    releaseId(_stencilId);
    _stencilId = 0;
  }
  // Only the component was switched off: the subtree goes back to the mask above, or unmasked.
  if (gameObject() && gameObject()->activeInHierarchy() && gameObject()->IsAlive()) {
    if (Renderer* r = firstRenderer()) r->enabled(false);
    parentStencilId.reset();
    // The nearest enabled mask above wins. If there is none, parentStencilId stays empty and
    // updateSprites falls back to Always with 0.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
      SpriteMaskCus* m = MaskOf(t->gameObject());
      if (Enabled(m)) {
        parentStencilId = m->stencilId();
        break;
      }
    }
    updateSprites(transform());
  }
}

// ---- the shape ----

void SpriteMaskCus::applyType() {
  // Each case drops the inputs and the renderer its type does not use, so going from Texture to
  // Rectangle and back needs the texture assigned again. ensureQuad has to precede udpateMeshSize,
  // which does nothing without a mesh.
  GameObject* go = gameObject();
  switch (_type) {
    case Type::Texture:
      _sprite.reset();
      if (spriteRenderer) Destroy(spriteRenderer.get());
      spriteRenderer = {};
      ensureQuad();
      udpateMeshSize();
      maskMaterial()->mainTexture = _texture;
      break;
    case Type::Sprite:
      _texture.reset();
      maskMaterial()->mainTexture.reset();
      if (meshRenderer) Destroy(meshRenderer.get());
      meshRenderer = {};
      if (!spriteRenderer) spriteRenderer = go->GetComponent<SpriteRenderer>();
      if (!spriteRenderer) spriteRenderer = go->AddComponent<SpriteRenderer>();
      spriteRenderer->sharedMaterial(maskMaterial());
      spriteRenderer->sprite(_sprite);
      break;
    case Type::Rectangle:
      _texture.reset();
      _sprite.reset();
      maskMaterial()->mainTexture.reset();
      if (spriteRenderer) Destroy(spriteRenderer.get());
      spriteRenderer = {};
      ensureQuad();
      udpateMeshSize();
      break;
  }
  isTypeApplyed = true;
}

void SpriteMaskCus::ensureQuad() {
  if (!meshRenderer) meshRenderer = gameObject()->GetComponent<MeshRenderer>();
  if (!meshRenderer) meshRenderer = gameObject()->AddComponent<MeshRenderer>();
  if (!meshRenderer->mesh) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.assign(4, Vec3{});
    // Top left, top right, bottom right, bottom left: the same corner order as in udpateMeshSize.
    mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh->indices = {0, 1, 2, 2, 3, 0};
    meshRenderer->mesh = mesh;
  }
  meshRenderer->sharedMaterial(maskMaterial());
}

void SpriteMaskCus::udpateMeshSize() {
  if (!meshRenderer || !meshRenderer->mesh) return;
  // The pivot lands on the local origin: size 4 x 2 with pivot (0.5, 0.5) spans -2..2 by -1..1.
  // Values outside 0..1 push the quad away from the object; a pivot y of -1 puts its bottom edge
  // at y = 2.
  const float w = _size.x, h = _size.y, px = _pivot.x, py = _pivot.y;
  auto& v = meshRenderer->mesh->vertices;
  v.resize(4);
  v[0] = {-px * w, h - py * h, 0};
  v[1] = {w - px * w, h - py * h, 0};
  v[2] = {w - px * w, -py * h, 0};
  v[3] = {-px * w, -py * h, 0};
}

// ---- stencil values ----

int SpriteMaskCus::getId(int level) {
  // Each level starts at its own bit: 128, 64, 32 and so on. The lowest free number from there is
  // taken, and -1 means the level is full.
  const int base = 128 >> level;
  for (int j = 0; j < IDS_PER_LEVEL; ++j)
    if (!stencilIds[base + j]) {
      stencilIds[base + j] = true;
      return base + j;
    }
  return -1;
}

void SpriteMaskCus::releaseId(int id) {
  if (id >= 0 && id < int(stencilIds.size())) stencilIds[id] = false;
}

void SpriteMaskCus::updateMask() {
  if (!isTypeApplyed) return;
  // Released before the search, so repeated updates can get the same number back instead of using
  // up the level.
  if (_stencilId > 0) releaseId(_stencilId);
  _stencilId = 0;

  int level = 0;
  // Disabled masks do not count, so switching one on or off changes the level of the masks nested
  // in it.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Enabled(MaskOf(t->gameObject()))) ++level;
  if (level >= MAX_LEVELS) {
    Log::Error("Maximum number of mask levels has been exceeded: max=" + std::to_string(MAX_LEVELS - 1) +
               " current=" + std::to_string(level));
    level = MAX_LEVELS - 1;
  }
  _level = level;
  int id = getId(level);
  if (id == -1) {
    Log::Error("Maximum number of mask per levels has been exceeded: " + std::to_string(IDS_PER_LEVEL));
    id = 0;
  }
  _stencilId = id;

  Renderer* r = firstRenderer();
  MaterialPtr m = r ? r->sharedMaterial() : nullptr;
  if (!m) return;
  m->renderQueue(maskRenderQueue());
  m->SetInt(STR_STENCIL, _stencilId);
  // A nested mask draws where its number is less than the buffer's, both taken through the read
  // mask. At level 1, 64 passes inside a level 0 mask (128) and fails on 0. At level 2 the read
  // mask is 127: 32 passes against the parent's 64, but fails where only the outermost mask drew,
  // since 128 & 127 is 0.
  m->SetInt(STR_STENCIL_COMPARISON, int(level == 0 ? StencilComp::Always : StencilComp::Less));
  m->SetInt(STR_STENCIL_READ_MASK, level <= 1 ? 255 : (255 >> (level - 1)));
}

void SpriteMaskCus::update() {
  updateMask();
  updateSprites(transform());
}

// The search starts at the parent, so a mask on `t` itself is not taken for its owner. Null means
// there is no enabled mask above, and the materials are left as they were.
SpriteMaskCus* SpriteMaskCus::updateFor(Transform* t) {
  if (!t) return nullptr;
  for (Transform* p = t->parent(); p; p = p->parent()) {
    SpriteMaskCus* m = MaskOf(p->gameObject());
    if (Enabled(m)) {
      m->updateSprites(t);
      return m;
    }
  }
  return nullptr;
}

// ---- stamping ----

void SpriteMaskCus::updateSprites(Transform* t) {
  // Under an enabled mask, renderers draw where the buffer equals its number. Under a disabled one
  // they match the outer mask found by OnDisable or, without one, draw everywhere.
  const StencilComp comp = parentStencilId || isActiveAndEnabled() ? StencilComp::Equal : StencilComp::Always;
  const int stencil = parentStencilId ? *parentStencilId : _stencilId;
  const int stamped = doUpdateSprite(t, comp, stencil);
  // One line per stamping (masks stamp on start, enable, disable and when asked, never per
  // frame): the mask's own value and level, then what its renderers were given. A nested mask
  // met on the way traces its own line.
  TraceEvent("mask")
      .Str("obj", gameObject()->name())
      .Int("stencil", _stencilId)
      .Int("level", _level)
      .Int("comp", int(comp))
      .Int("ref", stencil)
      .Int("sprites", stamped)
      .Emit();
}

int SpriteMaskCus::doUpdateSprite(Transform* t, StencilComp comp, int stencil) {
  if (!t) return 0;
  int stamped = 0;
  SpriteMaskCus* mask = MaskOf(t->gameObject());
  if (!mask) {
    if (Renderer* r = t->gameObject()->GetComponent<Renderer>()) {
      MaterialPtr m = r->sharedMaterial();
      // A renderer whose material has no stencil property cannot be clipped, so it gets this
      // mask's own sprite material. Other materials stay, and the values go into the shared
      // material, not a copy.
      if (!m || !m->HasProperty(STR_STENCIL)) {
        m = defaultSpriteMaterial();
        r->sharedMaterial(m);
      }
      m->renderQueue(spriteRenderQueue());
      m->SetInt(STR_STENCIL, stencil);
      m->SetInt(STR_STENCIL_COMPARISON, int(comp));
      ++stamped;
    }
  } else if (mask != this && Enabled(mask)) {
    mask->update();  // it stamps its own subtree
    return 0;
  }
  // A copy: the list may change if a stamped mask re-parents nothing, but keep it safe.
  std::vector<Transform*> children = t->children();
  // Also reached for this mask and for disabled ones: their own renderer is not stamped, but their
  // children are.
  for (Transform* c : children) stamped += doUpdateSprite(c, comp, stencil);
  return stamped;
}

void SpriteMaskCus::clearChildsMaterial(Transform* t) {
  for (Transform* c : std::vector<Transform*>(t->children())) {
    // Skips everything below that child too; its own Awake clears that part.
    if (MaskOf(c->gameObject())) continue;
    if (Renderer* r = c->gameObject()->GetComponent<Renderer>()) {
      MaterialPtr m = r->sharedMaterial();
      if (m) {
        auto at = m->name().find(kOwnerId);
        if (at != std::string::npos) {
          // "OWNER_ID:" is nine characters; the owner's number follows.
          std::string owner = m->name().substr(std::min(m->name().size(), at + kOwnerId.size() + 1));
          // A material labelled by another mask, such as one carried along by duplicating an
          // object, would be stamped by both. Once cleared, the renderer gets this mask's own at
          // the next stamping.
          if (owner != instanceId) r->sharedMaterial(nullptr);
        }
      }
    }
    clearChildsMaterial(c);
  }
}

// Loaded values go straight into the members, past the setters, so no shape exists until applyType
// runs, at the latest in Start.
void SpriteMaskCus::Fields(FieldList<SpriteMaskCus>& f) {
  f.add("_type", &SpriteMaskCus::_type)
      .add("_size", &SpriteMaskCus::_size)
      .add("_pivot", &SpriteMaskCus::_pivot)
      .add("_texture", &SpriteMaskCus::_texture)
      .add("_sprite", &SpriteMaskCus::_sprite);
}
ZS_COMPONENT(SpriteMaskCus)

// ---- PivotSpritemask ----

void PivotSpritemask::Start() {
  if (m_runOnStart) StartAnim();
}

// The delay is drawn once and reused before each pass of the loop.
void PivotSpritemask::StartAnim() { Begin(Random::Range(1.f, 4.f)); }
void PivotSpritemask::StartAnimNow() { Begin(0.f); }

void PivotSpritemask::Begin(float delay) {
  SpriteMaskCus* mask = GetComponent<SpriteMaskCus>();
  if (!mask) {
    Log::Warning("PivotSpritemask: no mask on '" + gameObject()->name() + "'");
    return;
  }
  m_Pivot = m_Pivotstart = mask->pivot();
  // Two loops would both move the same pivot, so the earlier one is stopped first.
  if (m_Routine) StopCoroutine(m_Routine);
  m_Routine = StartCoroutine(Loop(delay));
}

void PivotSpritemask::SetSteamAlpha(float a) {
  for (auto* r : {&p_Vaporize1, &p_Vaporize2, &p_Vaporize3})
    if (*r) (*r)->color(Color(1, 1, 1, a));
}

Routine PivotSpritemask::Loop(float delay) {
  for (;;) {
    SpriteMaskCus* mask = GetComponent<SpriteMaskCus>();
    if (!mask) co_return;
    m_Pivot = m_Pivotstart;
    mask->pivot(m_Pivotstart);
    m_Alpha = 0.5f;
    SetSteamAlpha(m_Alpha);
    co_await WaitForSeconds{delay};
    // Over 200 frames the pivot drops by 200 * 0.02 = 4, which lifts a quad by four times its
    // height, while alpha falls from 0.5 by 200 * 0.0025 to 0. The pace follows the frame rate,
    // not elapsed time.
    for (int i = 0; i < 200; ++i) {
      // Looked up again after each wait, because the mask may have been removed while the routine
      // was suspended.
      mask = GetComponent<SpriteMaskCus>();
      if (!mask) co_return;
      m_Pivot.y -= 0.02f;
      mask->pivot(m_Pivot);
      m_Alpha -= 0.0025f;
      SetSteamAlpha(m_Alpha);
      co_await EndOfFrame{};
    }
  }
}

void PivotSpritemask::Fields(FieldList<PivotSpritemask>& f) {
  f.add("p_Vaporize1", &PivotSpritemask::p_Vaporize1)
      .add("p_Vaporize2", &PivotSpritemask::p_Vaporize2)
      .add("p_Vaporize3", &PivotSpritemask::p_Vaporize3)
      .add("m_runOnStart", &PivotSpritemask::m_runOnStart);
}
ZS_COMPONENT(PivotSpritemask)
