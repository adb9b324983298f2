// content_check [ASSETS_DIR]: builds every scene and template without running game code and
// prints each unknown component type, unknown field, dangling reference or unreadable file.
// Exit status 0 when the content is clean, 1 when something is wrong, 2 for bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/content/check.h"
#include "platform/log/log.h"

int main(int argc, char** argv) {
  std::string dir = "assets";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
      std::printf("usage: content_check [ASSETS_DIR]   (default: assets)\n");
      return 0;
    }
    if (i > 1) {
      std::fprintf(stderr, "content_check: one assets folder only\n");
      return 2;
    }
    dir = argv[i];
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "content_check: %s is not a folder\n", dir.c_str());
    return 2;
  }
  zs::Log::SetStderrEnabled(false);  // problems are printed once, below
  zs::ContentReport rep = zs::CheckContent(dir);
  for (const std::string& p : rep.problems) std::printf("%s\n", p.c_str());
  std::printf("%d files checked, %zu problems\n", rep.files, rep.problems.size());
  return rep.ok() ? 0 : 1;
}
