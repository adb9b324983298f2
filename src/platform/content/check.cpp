#include "platform/content/check.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/content/loader.h"

namespace zs {
namespace fs = std::filesystem;

namespace {
std::vector<std::string> JsonFiles(const fs::path& dir, bool recursive) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file(ec) && e.path().extension() == ".json") out.push_back(e.path().string());
  };
  if (recursive) {
    for (auto& e : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec)) add(e);
  } else {
    for (auto& e : fs::directory_iterator(dir, ec)) add(e);
  }
  std::sort(out.begin(), out.end());  // stable report order
  return out;
}
}  // namespace

ContentReport CheckContent(const std::string& assetsDir, const std::vector<std::string>& textResources) {
  ContentReport rep;
  WorldConfig cfg;
  cfg.assetsDir = assetsDir;
  World* previous = World::Current();
  {
    World w(cfg);
    InstallContentHooks(w);
    auto finish = [&](const BuildResult& r) {
      rep.problems.insert(rep.problems.end(), r.messages.begin(), r.messages.end());
      for (GameObject* g : r.roots) w.Destroy(g);
      w.Step(0);
    };
    for (const std::string& f : JsonFiles(fs::path(assetsDir) / "scenes", false)) {
      ++rep.files;
      finish(BuildSceneFile(w, f, /*activate=*/false));
    }
    fs::path res = fs::path(assetsDir) / "Resources";
    for (const std::string& f : JsonFiles(res, true)) {
      std::string rel = fs::relative(f, res).generic_string();
      bool text = std::any_of(textResources.begin(), textResources.end(),
                              [&](const std::string& d) { return rel.rfind(d + "/", 0) == 0; });
      ++rep.files;
      std::string err;
      auto tree = ReadJsonFile(f, &err);
      if (!tree) {
        rep.problems.push_back(f + ": " + err);
        continue;
      }
      if (text) continue;
      if (!tree->isObject()) {
        rep.problems.push_back(f + ": a template file holds one object");
        continue;
      }
      finish(BuildTree(w, *tree, f, nullptr, /*activate=*/false));
    }
  }
  if (previous) previous->MakeCurrent();
  return rep;
}

}  // namespace zs
