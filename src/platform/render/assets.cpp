#include "platform/render/assets.h"

#include "platform/core/asset_service.h"
#include "platform/core/world.h"

namespace zs {
namespace {
// Named materials share the service with other kinds: this prefix keeps their keys apart from
// paths.
std::string MaterialKey(const std::string& name) { return "material:" + name; }
}  // namespace

std::string RenderAssets::ImagePath(const std::string& path) {
  std::string p = path;
  auto slash = p.find_last_of('/');
  auto dot = p.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) p += ".png";
  if (!p.empty() && p[0] == '/') return p;
  std::string dir = World::Current() ? World::Current()->config().assetsDir : "assets";
  return dir.empty() ? p : dir + "/" + p;
}

SpritePtr RenderAssets::LoadSprite(const std::string& path) {
  AssetService* assets = AssetService::Current();
  // A shape sprite's name, written when its object is copied (see Shapes::MakeSprite).
  if (assets && path.rfind("shape:", 0) == 0)
    if (auto hit = assets->Find<Sprite>(path)) return hit;
  const std::string file = AssetService::Normalise(ImagePath(path));
  if (assets)
    if (auto hit = assets->Find<Sprite>(file)) return hit;
  TexturePtr tex = Textures::Load(file);
  SpritePtr s = Sprite::Create(tex, {0.5f, 0.5f}, 100, path);
  // A placeholder keeps the size of a small square so the mistake is visible but not huge.
  if (tex->placeholder) s->pixelsPerUnit = 8.f / 64.f;
  if (assets) assets->Put(file, s);
  return s;
}

MaterialPtr RenderAssets::SharedMaterial(const std::string& name) {
  AssetService* assets = AssetService::Current();
  if (assets)
    if (auto hit = assets->Find<Material>(MaterialKey(name))) return hit;
  auto m = std::make_shared<Material>(name);
  if (assets) assets->Put(MaterialKey(name), m);
  return m;
}

std::string RenderAssets::RegisterShared(const MaterialPtr& m) {
  AssetService* assets = AssetService::Current();
  if (!assets) return m->name();
  std::string found;
  assets->ForEach<Material>([&](const std::string& key, const MaterialPtr& v) {
    if (found.empty() && v == m) found = key.substr(MaterialKey("").size());
  });
  if (!found.empty()) return found;
  // The first free number: names of unloaded materials may be taken again, live ones never.
  for (size_t n = assets->Count<Material>();; ++n) {
    std::string name = "#material:" + std::to_string(n) + ":" + m->name();
    if (!assets->Find<Material>(MaterialKey(name))) {
      assets->Put(MaterialKey(name), m);
      return name;
    }
  }
}

void RenderAssets::Clear() {
  if (AssetService* assets = AssetService::Current()) assets->Forget<Material>();
}

}  // namespace zs
