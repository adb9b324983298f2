// Where the game finds its assets when --assets is not given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zs::app {

/// The folders to try, in order: `<exeDir>/assets` (a build folder, or a game unpacked as one
/// folder), `<exeDir>/<fromBin>` (the installed data folder, given relative to the binary's
/// folder), `assets` (the working folder). Without an `exeDir` only the last.
std::vector<std::string> AssetsCandidates(const std::string& exeDir, const std::string& fromBin);

/// The first candidate that `isAssets` accepts; nullopt with a one-line `error` that names
/// every folder tried and --assets otherwise.
std::optional<std::string> FindAssets(const std::vector<std::string>& candidates,
                                      const std::function<bool(const std::string&)>& isAssets, std::string* error);

/// The folder of the running executable (/proc/self/exe, else the folder part of `argv0`);
/// empty when neither tells.
std::string ExecutableDir(const char* argv0);

}  // namespace zs::app
