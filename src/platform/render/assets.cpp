#include "platform/render/assets.h"

#include <unordered_map>

#include "platform/core/world.h"

namespace zs {
namespace {
std::unordered_map<std::string, MaterialPtr>& Named() {
  static std::unordered_map<std::string, MaterialPtr> m;
  return m;
}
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

MaterialPtr RenderAssets::SharedMaterial(const std::string& name) {
  auto& named = Named();
  if (auto it = named.find(name); it != named.end()) return it->second;
  auto m = std::make_shared<Material>(name);
  named[name] = m;
  return m;
}

std::string RenderAssets::RegisterShared(const MaterialPtr& m) {
  for (auto& [k, v] : Named())
    if (v == m) return k;
  std::string key = "#material:" + std::to_string(Named().size()) + ":" + m->name();
  Named()[key] = m;
  return key;
}

void RenderAssets::Clear() { Named().clear(); }

}  // namespace zs
