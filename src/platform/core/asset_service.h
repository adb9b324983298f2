// The world's loaded assets: one cache for every kind (textures, sprites, shapes, skeletons,
// templates, clips, named materials), keyed by the normalised asset path (or, for shapes, by
// their description), plus the "said once" memory of warnings about assets.
//
// The world owns it, so a new world starts with nothing loaded and nothing said, and two worlds
// with different asset folders never share an entry. Static loaders (Textures::Load,
// Resources::Load...) reach it through AssetService::Current(); without a current world they
// load without caching.
//
// Lifetime: an entry holds its asset (std::shared_ptr). UnloadUnused frees every asset that
// nothing outside the service references (its use count is the service's own, and no Keep is
// standing); Clear frees all. What a caller still holds stays valid either way: a later load
// of the same key reads the asset again into a new object.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>

namespace zs {

class AssetService {
 public:
  AssetService() = default;
  ~AssetService();
  AssetService(const AssetService&) = delete;
  AssetService& operator=(const AssetService&) = delete;

  /// The current world's service; null when there is no world.
  static AssetService* Current();

  /// "assets/./Sprites//A.png" and "assets/x/../Sprites/A.png" -> "assets/Sprites/A.png": one
  /// spelling per file, so every cache agrees on its keys.
  static std::string Normalise(const std::string& path);

  /// The cached T under `key`, or null (also for a remembered failure, see Failed).
  template <class T>
  std::shared_ptr<T> Find(const std::string& key) const {
    const Entry* e = Lookup(typeid(T), key);
    if (!e) return nullptr;
    if (e->strong) return std::static_pointer_cast<T>(e->strong);
    return std::static_pointer_cast<T>(e->alias.lock());
  }
  /// Caches `asset` under `key` (replacing what was there). A null asset remembers a failure.
  template <class T>
  void Put(const std::string& key, std::shared_ptr<T> asset) {
    Entry& e = entries_[typeid(T)][key];
    e = {};
    if (asset)
      e.strong = std::move(asset);
    else
      e.failed = true;
  }
  /// A second key for an asset cached under another (e.g. "audio/X" for ".../audio/X.wav"). It
  /// does not keep the asset: it answers null once the asset is freed.
  template <class T>
  void PutAlias(const std::string& key, const std::shared_ptr<T>& asset) {
    Entry& e = entries_[typeid(T)][key];
    e = {};
    e.alias = asset;
  }
  /// True when `key` holds a remembered failure (a missing or bad file), kept until Clear so
  /// that the fault is reported once.
  template <class T>
  bool Failed(const std::string& key) const {
    const Entry* e = Lookup(typeid(T), key);
    return e && e->failed;
  }
  /// Every live cached T with its key, in key order: f(key, const std::shared_ptr<T>&).
  template <class T, class F>
  void ForEach(F&& f) const {
    auto it = entries_.find(typeid(T));
    if (it == entries_.end()) return;
    for (auto& [key, e] : it->second)
      if (e.strong) f(key, std::static_pointer_cast<T>(e.strong));
  }
  /// Number of assets of type T the service holds (aliases and failures not counted).
  template <class T>
  size_t Count() const {
    size_t n = 0;
    ForEach<T>([&](const std::string&, const std::shared_ptr<T>&) { ++n; });
    return n;
  }

  /// An explicit reference: the asset under `key` survives UnloadUnused while one is standing
  /// (use for assets that only the service holds but that must stay, e.g. preloaded ones).
  template <class T>
  void Keep(const std::string& key) {
    ++entries_[typeid(T)][key].keeps;
  }
  /// Ends one Keep.
  template <class T>
  void Unkeep(const std::string& key) {
    auto it = entries_.find(typeid(T));
    if (it == entries_.end()) return;
    if (auto e = it->second.find(key); e != it->second.end() && e->second.keeps > 0) --e->second.keeps;
  }

  /// Drops every entry of type T (assets, aliases, failures, keeps); assets still held
  /// elsewhere stay valid.
  template <class T>
  void Forget() {
    auto it = entries_.find(typeid(T));
    if (it == entries_.end()) return;
    auto gone = std::move(it->second);
    entries_.erase(it);
  }

  /// Frees every asset that nothing else references (and aliases of freed assets), repeating
  /// until nothing more goes: a freed sprite can leave its texture unreferenced. Remembered
  /// failures stay. Returns how many assets were freed.
  size_t UnloadUnused() { return Unload(nullptr); }
  /// The same for the assets of type T only.
  template <class T>
  size_t UnloadUnusedOf() {
    const std::type_index t = typeid(T);
    return Unload(&t);
  }
  /// Asks for an UnloadUnused at the end of the current frame, after the frame's destroyed
  /// objects have let go of their assets (the world runs it).
  void UnloadUnusedAtEndOfFrame() { unloadPending_ = true; }
  /// Runs a requested end-of-frame unload; called by the world.
  void EndFrame();
  /// Frees every asset, every remembered failure and every "said once" memory.
  void Clear();

  /// True the first time `what` is asked about (since the world began or the last Clear): a
  /// warning guarded by it is said once. Always true without a current world.
  static bool FirstTime(const std::string& what);

 private:
  struct Entry {
    std::shared_ptr<void> strong;
    std::weak_ptr<void> alias;
    bool failed = false;
    int keeps = 0;
  };
  const Entry* Lookup(std::type_index t, const std::string& key) const;
  size_t Unload(const std::type_index* only);

  std::map<std::type_index, std::map<std::string, Entry>> entries_;
  std::set<std::string> said_;
  bool unloadPending_ = false;
};

}  // namespace zs
