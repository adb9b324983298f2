#include "platform/core/asset_service.h"

#include <filesystem>
#include <vector>

#include "platform/core/world.h"
#include "platform/trace/trace.h"

namespace zs {

AssetService::~AssetService() { Clear(); }

AssetService* AssetService::Current() {
  World* w = World::Current();
  return w ? &w->assets() : nullptr;
}

std::string AssetService::Normalise(const std::string& path) {
  if (path.empty()) return path;
  std::string n = std::filesystem::path(path).lexically_normal().generic_string();
  // "dir/" and "dir" name the same folder; a file key never ends in a slash.
  while (n.size() > 1 && n.back() == '/') n.pop_back();
  return n;
}

const AssetService::Entry* AssetService::Lookup(std::type_index t, const std::string& key) const {
  auto it = entries_.find(t);
  if (it == entries_.end()) return nullptr;
  auto e = it->second.find(key);
  return e == it->second.end() ? nullptr : &e->second;
}

size_t AssetService::Unload(const std::type_index* only) {
  size_t freed = 0;
  for (bool again = true; again;) {
    again = false;
    // Freed assets are destroyed after the walk: a destructor never runs inside the maps' erase.
    std::vector<std::shared_ptr<void>> dying;
    for (auto& [type, byKey] : entries_) {
      if (only && type != *only) continue;
      for (auto it = byKey.begin(); it != byKey.end();) {
        Entry& e = it->second;
        bool drop = false;
        if (e.keeps > 0)
          drop = false;
        else if (e.strong)
          drop = e.strong.use_count() == 1;
        else if (e.failed)
          drop = false;
        else
          drop = e.alias.expired();
        if (!drop) {
          ++it;
          continue;
        }
        if (e.strong) {
          dying.push_back(std::move(e.strong));
          ++freed;
        }
        it = byKey.erase(it);
      }
    }
    again = !dying.empty();
  }
  if (freed > 0) TraceEvent("assets_unloaded").Int("count", int64_t(freed)).Emit();
  return freed;
}

void AssetService::EndFrame() {
  if (!unloadPending_) return;
  unloadPending_ = false;
  UnloadUnused();
}

void AssetService::Clear() {
  // Taken out first, so that nothing a destructor does can see a half-cleared service.
  auto gone = std::move(entries_);
  entries_.clear();
  said_.clear();
  unloadPending_ = false;
  gone.clear();
}

bool AssetService::FirstTime(const std::string& what) {
  AssetService* s = Current();
  return !s || s->said_.insert(what).second;
}

}  // namespace zs
