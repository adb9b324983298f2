/*
 * Turns a resource path into a file under the assets folder and reads it as a parsed template or
 * as raw text. Load checks the path, looks in the current world's asset cache and only then reads
 * and parses the file. The Prefab it returns goes to Instantiate, which has BuildTree make objects
 * from its tree. LoadText goes to disk on every call and caches nothing.
 */
#include "platform/content/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/content/loader.h"
#include "platform/core/asset_service.h"
#include "platform/log/log.h"

namespace zs {
namespace fs = std::filesystem;
namespace {

bool CheckPath(const std::string& path, const char* what) {
  if (IsSafeRelativePath(path)) return true;
  Log::Error(std::string(what) + " '" + path + "' is not a valid resource path");
  return false;
}

}  // namespace

std::string Prefab::name() const { return tree_["name"].isString() ? tree_["name"].asString() : "GameObject"; }

std::string Resources::AssetPath(const std::string& relative) {
  const World* w = World::Current();
  std::string dir = w ? w->config().assetsDir : "assets";
  if (dir.empty()) return relative;
  return dir + "/" + relative;
}

std::shared_ptr<Prefab> Resources::Load(const std::string& path) {
  if (!CheckPath(path, "Template")) return nullptr;
  // Keyed by the normalised file path, like every asset of the world.
  const std::string file = AssetService::Normalise(AssetPath("Resources/" + path + ".json"));
  // With no current world there is no cache: the template is still read, but the next call reads
  // it again.
  AssetService* assets = AssetService::Current();
  if (assets)
    if (auto hit = assets->Find<Prefab>(file)) return hit;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    // Callers test for a missing template and skip their step; a warning is enough.
    Log::Warning("Template '" + path + "' not found (" + file + ")");
    return nullptr;
  }
  std::string err;
  auto tree = ReadJsonFile(file, &err);
  if (!tree) {
    Log::Error(file + ": " + err);
    return nullptr;
  }
  if (!tree->isObject()) {
    Log::Error(file + ": a template file holds one object");
    return nullptr;
  }
  // Only a parsed template reaches the cache, so a path that failed is tried afresh on the next
  // call.
  auto prefab = std::make_shared<Prefab>(path, std::move(*tree));
  if (assets) assets->Put(file, prefab);
  return prefab;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  if (!CheckPath(path, "Text resource")) return std::nullopt;
  std::string base = AssetPath("Resources/" + path);
  // The first regular file that opens wins: "Config/A" tries A.json, then A.txt, then A as
  // written.
  for (const char* ext : {".json", ".txt", ""}) {
    std::string file = base + ext;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    auto size = fs::file_size(file, ec);
    // A file over the limit ends the search, so a .txt beside an oversized .json is not tried.
    if (ec || size > ParseLimits{}.maxBytes) {
      Log::Error(file + ": too large or unreadable");
      return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  return std::nullopt;
}

void Resources::UnloadUnusedAssets() {
  AssetService* assets = AssetService::Current();
  if (!assets) return;
  assets->UnloadUnused();
  // Again once the frame's destroyed objects are freed: what they held goes too.
  assets->UnloadUnusedAtEndOfFrame();
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  World& w = World::Get();
  BuildResult r = BuildTree(w, prefab.tree(), "Resources/" + prefab.path() + ".json", parent);
  // The tree is a single object, so its root is the first entry; an empty list means nothing was
  // built.
  return r.roots.empty() ? nullptr : r.roots[0];
}

}  // namespace zs
