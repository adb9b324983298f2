// Materials: a shader by name, a render queue and named float properties. Materials are
// shared objects: every renderer holding the same MaterialPtr sees every change.
//
// Stencil properties (read by the batcher each frame):
//   "_Stencil"          reference value (0..255)
//   "_StencilComp"      comparison, platform numbering (see StencilComp)
//   "_StencilReadMask"  read mask (default 255)
//   "_StencilWriteMask" write mask (default 255)
// Shaders: "Sprites/Default" (textured, vertex-coloured, alpha blended),
//          "SpriteMask/Mask" (writes its reference into the stencil where its texels are
//                            opaque, honouring comparison and read mask; writes no colour),
//          "SpriteMask/Default" (as Sprites/Default, drawn only where the stencil test passes).
// Unknown shader names log one warning and draw magenta.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace zs {

/// Stencil comparison functions in the platform's numbering.
enum class StencilComp : int {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8
};

/// Render queue numbers used by the game (drawn in increasing order).
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

/// Shader kinds the device knows.
enum class ShaderKind : uint8_t { Sprite, Mask, MaskedSprite, Unknown };

/// Stencil state of one draw: the test and whether the draw writes its reference.
struct StencilState {
  StencilComp comp = StencilComp::Disabled;
  uint8_t ref = 0, readMask = 255, writeMask = 255;
  bool write = false;  ///< replace the buffer with `ref` where the test passes (masks)
  bool colorWrite = true;
  bool operator==(const StencilState&) const = default;
  /// Packed for sort keys and batch compares.
  uint64_t Key() const;
};

class Material {
 public:
  explicit Material(std::string shader = "Sprites/Default", std::string name = {});
  /// A copy with its own properties (for per-renderer instances).
  std::shared_ptr<Material> Clone() const;

  const std::string& name() const { return name_; }
  void name(const std::string& n) { name_ = n; }
  const std::string& shaderName() const { return shader_; }
  void shaderName(const std::string& s);
  ShaderKind shaderKind() const { return kind_; }

  /// Render queue; -1 means "the shader's" (3000 for every shader here).
  int renderQueue() const { return queue_ < 0 ? RenderQueue::Transparent : queue_; }
  void renderQueue(int q) { queue_ = q; }

  bool HasProperty(const std::string& prop) const;
  float GetFloat(const std::string& prop) const;
  void SetFloat(const std::string& prop, float v);
  int GetInt(const std::string& prop) const { return int(GetFloat(prop)); }
  void SetInt(const std::string& prop, int v) { SetFloat(prop, float(v)); }
  /// Integer identifier of a property name (stable for the process).
  static int PropertyToID(const std::string& prop);
  bool HasProperty(int id) const;
  float GetFloat(int id) const;
  void SetFloat(int id, float v);

  /// "_MainTex": when set, overrides the renderer's texture (texture masks).
  TexturePtr mainTexture;
  Color color = Color::White();

  /// Stencil state derived from the shader and the stencil properties.
  StencilState Stencil() const;

  /// Shared default material of sprites ("Sprites/Default").
  static std::shared_ptr<Material> Default();

 private:
  std::string shader_, name_;
  ShaderKind kind_ = ShaderKind::Sprite;
  int queue_ = -1;
  std::map<int, float> floats_;
};
using MaterialPtr = std::shared_ptr<Material>;

/// Maps a shader name to its kind; unknown names log one warning per name.
ShaderKind ShaderKindOf(const std::string& shader);

}  // namespace zs
