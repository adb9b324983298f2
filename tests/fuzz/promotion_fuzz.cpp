// libFuzzer harness for what the network may send the promotion: the app-list document (the
// JSON it reads, then the picture addresses it builds and requests) and the offline mirror that
// answers headless requests. Whatever the text, it must end, never crash, and no address may
// make the mirror read a file outside its folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "menus/promotion.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/net/http.h"

namespace fs = std::filesystem;

namespace {
// A mirror folder with one answer inside it and a secret beside it that no address may reach.
const std::string& Root() {
  static const std::string root = [] {
    fs::path base = fs::temp_directory_path() / ("zs-promotion-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(base / "mirror" / "example.org");
    std::ofstream(base / "mirror" / "example.org" / "list.json") << R"({"ListApp": []})";
    std::ofstream(base / "secret.txt") << "SECRET";
    return base.string();
  }();
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (zs::Log::SetStderrEnabled(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);

  // The mirror: whatever the address, an answer never holds the secret beside its folder.
  {
    auto mirror = zs::MakeMirrorTransport(Root() + "/mirror");
    std::atomic<bool> cancel{false};
    for (const std::string& url : {text, "https://example.org/" + text, "https://" + text}) {
      zs::HttpReply r = mirror->Fetch(url, zs::HttpLimits{1 << 16, 1}, cancel);
      if (r.body.find("SECRET") != std::string::npos) std::abort();
    }
  }

  // The document, in a headless world whose requests the mirror answers.
  zs::WorldConfig cfg;
  cfg.headless = true;
  cfg.assetsDir = Root() + "/assets";
  zs::World w(cfg);
  if (auto* http = w.Sys<zs::HttpSystem>()) http->SetTransport(zs::MakeMirrorTransport(Root() + "/mirror"));
  auto* go = zs::GameObject::Create("Promotion");
  auto* promote = go->AddComponent<AppPromote>();
  promote->ParseData(text);
  for (int i = 0; i < 3; ++i) w.Step(1.f / 60);
  zs::Log::Clear();
  return 0;
}
