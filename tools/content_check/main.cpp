// content_check [--json] [ASSETS_DIR]: builds every scene and template without running game
// code, checks every reference the content makes and every name the code asks for (the
// registry of src/*/content_names.cpp), and prints each problem as "<file>: <where>: <what>",
// or with --json one JSON object {"files": N, "problems": [{"file", "where", "what", "kind"}]}.
// content_check --names lists the registry itself, one entry a line.
// Exit status 0 when the content is clean, 1 when something is wrong, 2 for bad arguments.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/content/check.h"
#include "platform/content/contract.h"
#include "platform/log/log.h"

namespace {
int ListNames() {
  using namespace zs::contract;
  const Names& n = Game();
  for (const Name& x : n.names()) {
    std::string at = x.at.owner.empty() ? x.file : x.at.Describe();
    std::printf("%s\t%s\t%s\t%s\t%s\n", KindName(x.kind), x.name.c_str(), at.c_str(), x.extra.c_str(),
                x.origin.c_str());
  }
  const char* assets[] = {"skeleton", "image", "clip"};
  for (const AssetField& a : n.assetFields())
    std::printf("asset field\t%s.%s\t%s\t\t%s\n", a.type.c_str(), a.field.c_str(), assets[int(a.asset)],
                a.origin.c_str());
  for (const NameField& f : n.nameFields())
    std::printf("name field\t%s.%s\t%s\t%s\t%s\n", f.type.c_str(), f.field.c_str(), KindName(f.kind), f.list.c_str(),
                f.origin.c_str());
  for (const ClipList& l : n.clipLists())
    std::printf("clip list\t%s.%s\t%s\t\t%s\n", l.type.c_str(), l.field.c_str(), l.bank.c_str(), l.origin.c_str());
  for (const Pending& p : n.pending())
    std::printf("pending\t%s\t%s\t%s\t%s\n", p.pattern.c_str(), KindName(p.kind), p.reason.c_str(), p.origin.c_str());
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::string dir = "assets";
  bool json = false, dirGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
      std::printf(
          "usage: content_check [--json] [ASSETS_DIR]   (default: assets)\n"
          "       content_check --names                 (the names the code asks for)\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--names")) return ListNames();
    if (!std::strcmp(argv[i], "--json")) {
      json = true;
      continue;
    }
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "content_check: unknown option %s\n", argv[i]);
      return 2;
    }
    if (dirGiven) {
      std::fprintf(stderr, "content_check: one assets folder only\n");
      return 2;
    }
    dir = argv[i];
    dirGiven = true;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "content_check: %s is not a folder\n", dir.c_str());
    return 2;
  }
  zs::Log::SetStderrEnabled(false);  // problems are printed once, below
  zs::CheckOptions opt;
  opt.names = &zs::contract::Game();
  opt.fileNames = true;  // a whole content pack
  auto start = std::chrono::steady_clock::now();
  zs::ContentReport rep = zs::CheckContent(dir, opt);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (json) {
    std::printf("%s\n", rep.Json().c_str());
  } else {
    for (const std::string& p : rep.problems) std::printf("%s\n", p.c_str());
    std::printf("%d files checked against %zu registered names in %.0f ms, %zu problems\n", rep.files,
                opt.names->size(), ms, rep.problems.size());
  }
  return rep.ok() ? 0 : 1;
}
