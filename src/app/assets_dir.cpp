/*
 * Lists the folders that may hold the assets, in order of preference, and picks the first one that
 * the caller's test accepts. The executable's folder is the base of every candidate but the last.
 * When it is unknown, the empty string leaves just the working folder's `assets`.
 */
#include "app/assets_dir.h"

#include <filesystem>
#include <system_error>

namespace zs::app {

std::vector<std::string> AssetsCandidates(const std::string& exeDir, const std::string& fromBin) {
  std::vector<std::string> out;
  if (!exeDir.empty()) {
    namespace fs = std::filesystem;
    out.push_back((fs::path(exeDir) / "assets").lexically_normal().string());
    if (!fromBin.empty()) {
      std::string installed = (fs::path(exeDir) / fromBin).lexically_normal().string();
      // Both paths are normalised, so a `fromBin` of "./assets" equals the first entry and is not
      // listed twice.
      if (installed != out.back()) out.push_back(installed);
    }
  }
  out.push_back("assets");
  return out;
}

std::optional<std::string> FindAssets(const std::vector<std::string>& candidates,
                                      const std::function<bool(const std::string&)>& isAssets, std::string* error) {
  for (auto& c : candidates)
    if (isAssets(c)) return c;
  if (error) {
    std::string list;
    for (auto& c : candidates) list += (list.empty() ? "" : ", ") + c;
    *error = "no assets folder found (looked in " + list + "); give one with --assets DIR";
  }
  return std::nullopt;
}

std::string ExecutableDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.parent_path().string();
  if (!argv0) return {};
  fs::path p(argv0);
  // A bare name was found on PATH; its folder is not known from here.
  if (!p.has_parent_path()) return {};
  // A relative `argv0` is resolved against the current working folder, so call this before
  // anything changes that folder.
  fs::path abs = fs::absolute(p, ec);
  return ec ? std::string() : abs.parent_path().lexically_normal().string();
}

}  // namespace zs::app
