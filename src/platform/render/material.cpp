/*
 * Keeps material properties as floats keyed by small integer ids and turns them into the stencil
 * state of a draw. Names pass through one process-wide table, so the string overloads and the id
 * overloads reach the same entry. A lookup tries the material's own values first, then the
 * defaults of its shader kind, which is why the kind must follow each change of shader name.
 */
#include "platform/render/material.h"

#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/core/asset_service.h"
#include "platform/log/log.h"

namespace zs {
namespace {
// The next id is the table's size before insertion: the first name gets 0, the second 1. A known
// name keeps its id because emplace leaves existing entries alone. Even a mere query registers a
// new name.
int IdOf(const std::string& prop) {
  static std::unordered_map<std::string, int> ids;
  auto [it, added] = ids.emplace(prop, int(ids.size()));
  return it->second;
}
const int kStencil = IdOf("_Stencil");
const int kStencilComp = IdOf("_StencilComp");
const int kStencilRead = IdOf("_StencilReadMask");
const int kStencilWrite = IdOf("_StencilWriteMask");

// Stencil shaders expose these properties with defaults even before anything sets them.
float ShaderDefault(ShaderKind k, int id, bool* has) {
  *has = false;
  if (k != ShaderKind::Mask && k != ShaderKind::MaskedSprite) return 0;
  *has = true;
  if (id == kStencil) return 0;
  if (id == kStencilComp) return float(StencilComp::Always);
  if (id == kStencilRead || id == kStencilWrite) return 255;
  *has = false;
  return 0;
}
// Clamped as a float first: properties come from content and code, and int(1e20f) is undefined.
// NaN reads as 0.
uint8_t Byte(float v) { return v > 0 ? (v < 255 ? uint8_t(v) : uint8_t(255)) : uint8_t(0); }
// Truncates toward zero, so 3.7 gives 3 and -0.5 gives 0. NaN fails both comparisons and gives -1,
// which Stencil() turns into Always.
int SmallInt(float v) { return v > -1 && v < 256 ? int(v) : -1; }
}  // namespace

ShaderKind ShaderKindOf(const std::string& shader) {
  if (shader == "Sprites/Default" || shader == "UI/Default" || shader.empty()) return ShaderKind::Sprite;
  if (shader == "SpriteMask/Mask") return ShaderKind::Mask;
  if (shader == "SpriteMask/Default") return ShaderKind::MaskedSprite;
  if (AssetService::FirstTime("shader:" + shader)) Log::Warning("Unknown shader " + shader + "; drawing magenta");
  return ShaderKind::Unknown;
}

// Each field has its own bits, so equal keys mean equal states. The default state gives
// 0x2FFFF0000: both masks at 255 plus colorWrite at bit 33. Bits above 33 stay clear, so no key
// equals ~0.
uint64_t StencilState::Key() const {
  return uint64_t(comp) | uint64_t(ref) << 8 | uint64_t(readMask) << 16 | uint64_t(writeMask) << 24 |
         uint64_t(write) << 32 | uint64_t(colorWrite) << 33;
}

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {
  kind_ = ShaderKindOf(shader_);
  if (name_.empty()) name_ = shader_;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  return m;
}

// Values already set survive the switch; only the defaults behind them change. The material's name
// stays too, even if it was taken from the old shader.
void Material::shaderName(const std::string& s) {
  shader_ = s;
  kind_ = ShaderKindOf(s);
}

int Material::PropertyToID(const std::string& prop) { return IdOf(prop); }

bool Material::HasProperty(int id) const {
  if (floats_.count(id)) return true;
  bool has;
  ShaderDefault(kind_, id, &has);
  return has;
}
float Material::GetFloat(int id) const {
  if (auto it = floats_.find(id); it != floats_.end()) return it->second;
  bool has;
  return ShaderDefault(kind_, id, &has);
}
void Material::SetFloat(int id, float v) { floats_[id] = v; }
bool Material::HasProperty(const std::string& p) const { return HasProperty(IdOf(p)); }
float Material::GetFloat(const std::string& p) const { return GetFloat(IdOf(p)); }
void Material::SetFloat(const std::string& p, float v) { SetFloat(IdOf(p), v); }

StencilState Material::Stencil() const {
  StencilState s;
  // Sprites/Default has no stencil unless content set the comparison explicitly.
  if (kind_ == ShaderKind::Sprite && !floats_.count(kStencilComp)) return s;
  int comp = SmallInt(GetFloat(kStencilComp));
  s.comp = (comp >= 0 && comp <= 8) ? StencilComp(comp) : StencilComp::Always;
  s.ref = Byte(GetFloat(kStencil));
  // A sprite with only the comparison set has no mask defaults, and GetFloat would return 0, so
  // 255 is supplied here.
  s.readMask = Byte(HasProperty(kStencilRead) ? GetFloat(kStencilRead) : 255);
  s.writeMask = Byte(HasProperty(kStencilWrite) ? GetFloat(kStencilWrite) : 255);
  if (kind_ == ShaderKind::Mask) {
    s.write = true;
    s.colorWrite = false;
    // A mask whose comparison was set to 0 still has to write its reference, so it tests as
    // Always.
    if (s.comp == StencilComp::Disabled) s.comp = StencilComp::Always;
  }
  return s;
}

// Every caller gets the same object, so setting a property on it affects all its holders; Clone()
// first for a private change.
std::shared_ptr<Material> Material::Default() {
  static auto m = std::make_shared<Material>("Sprites/Default", "Sprites-Default");
  return m;
}

}  // namespace zs
