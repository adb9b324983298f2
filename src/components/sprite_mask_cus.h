// Stencil sprite masks. A SpriteMaskCus draws its shape (a rectangle, a sprite or a textured
// quad) into the stencil buffer with its own value and stamps every renderer below it so that it
// draws only where that value is. Masks nest up to three levels: a child mask draws only inside
// its parent (comparison Less against the parent's larger value) and its sprites only inside
// both. Values come from one process-wide pool of 256, 31 per level:
//   level 0: 128-158, mask queue 3000, sprites 3001
//   level 1:  64-94,  mask queue 3002, sprites 3003
//   level 2:  32-62,  mask queue 3004, sprites 3005
// There is no per-frame work: masks are worked out when they start, are enabled or disabled,
// and when update()/updateFor() is called after the hierarchy below changed.
//
// PivotSpritemask slides a rectangle mask's pivot down to uncover steam sprites that fade out,
// again and again.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/routine/routine.h"

#define ZS_SPRITE_MASK_TYPE_LIST(X) X(Rectangle) X(Sprite) X(Texture)

class SpriteMaskCus : public zs::Component {
 public:
  static inline const std::string SHADER_SPRITE_DEFAULT = "SpriteMask/Default";
  static inline const std::string SHADER_MASK_ROOT = "SpriteMask/Mask";
  static inline const std::string STR_STENCIL = "_Stencil";
  static inline const std::string STR_STENCIL_COMPARISON = "_StencilComp";
  static inline const std::string STR_STENCIL_READ_MASK = "_StencilReadMask";
  static constexpr int MAX_LEVELS = 3;
  static constexpr int BASE_RENDER_QUEUE = 3000;
  /// Values per level (the low five bits of an id).
  static constexpr int IDS_PER_LEVEL = 31;

  ZS_ENUM_NESTED(Type, ZS_SPRITE_MASK_TYPE_LIST)

  /// Stencil values in use, by value; shared by every mask of every loaded scene.
  static std::array<bool, 256> stencilIds;

  // Set in the scene.
  Type _type = Type::Rectangle;
  zs::Vec2 _size{100, 100};
  zs::Vec2 _pivot{0.5f, 0.5f};
  zs::TexturePtr _texture;
  zs::SpritePtr _sprite;

  Type type() const { return _type; }
  void type(Type t);
  /// Rectangle and Texture: the quad's size. Sprite: the sprite's bounds. (0, 0) without them.
  zs::Vec2 size() const;
  void size(zs::Vec2 v);
  zs::Vec2 pivot() const;
  void pivot(zs::Vec2 v);
  void sprite(zs::SpritePtr s);
  zs::SpritePtr sprite() const { return _sprite; }
  void texture(zs::TexturePtr t);
  zs::TexturePtr texture() const { return _texture; }

  int stencilId() const { return _stencilId; }
  int level() const { return _level; }
  int maskIdPerLevel() const { return _stencilId & 31; }
  int maskRenderQueue() const { return BASE_RENDER_QUEUE + 2 * _level; }
  int spriteRenderQueue() const { return BASE_RENDER_QUEUE + 1 + 2 * _level; }
  bool isRoot() const { return _level == 0; }
  bool isChild() const { return _level > 0; }
  bool isTypeApplied() const { return isTypeApplyed; }
  const std::string& instanceIdText() const { return instanceId; }
  /// The material this mask draws its shape with (made on first use).
  zs::MaterialPtr maskMaterial();
  /// The material given to clipped renderers that had none able to take a stencil.
  zs::MaterialPtr defaultSpriteMaterial();

  /// Works the mask out again (level, value, material) and re-stamps everything below it.
  void update();
  /// The nearest enabled mask above `t` re-stamps t's subtree; returns it, or null when none.
  static SpriteMaskCus* updateFor(zs::Transform* t);
  /// Marks a stencil value free.
  static void releaseId(int id);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<SpriteMaskCus>& f);

 private:
  void applyType();
  void ensureQuad();
  void udpateMeshSize();
  void updateMask();
  void updateSprites(zs::Transform* t);
  /// Stamps the renderers of t's subtree down to the next enabled mask; returns how many.
  int doUpdateSprite(zs::Transform* t, zs::StencilComp comp, int stencil);
  void clearChildsMaterial(zs::Transform* t);
  static int getId(int level);
  /// The object's first renderer (the mask's own drawing once the type is applied).
  zs::Renderer* firstRenderer() const;

  zs::Ref<zs::SpriteRenderer> spriteRenderer;
  zs::Ref<zs::MeshRenderer> meshRenderer;
  zs::MaterialPtr _maskMaterial, _defaultSpriteMaterial;
  bool isTypeApplyed = false;
  std::optional<int> parentStencilId;
  std::string instanceId;
  int _stencilId = 0;
  int _level = 0;
};

/// The mask of an object: its one SpriteMaskCus (none when it has none or more than one).
SpriteMaskCus* MaskOf(zs::GameObject* go);

class PivotSpritemask : public zs::Component {
 public:
  zs::Ref<zs::SpriteRenderer> p_Vaporize1, p_Vaporize2, p_Vaporize3;
  zs::Vec2 m_Pivot, m_Pivotstart;
  bool m_runOnStart = true;

  /// Starts the loop after a delay drawn once between 1 and 4 seconds.
  void StartAnim();
  void StartAnimNow();

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<PivotSpritemask>& f);

 private:
  void Begin(float delay);
  zs::Routine Loop(float delay);
  void SetSteamAlpha(float a);
  float m_Alpha = 0.5f;
  zs::RoutineHandle m_Routine;
};

ZS_ENUM_TRAITS(SpriteMaskCus::Type, ZS_SPRITE_MASK_TYPE_LIST)
