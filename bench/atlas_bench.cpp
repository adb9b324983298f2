// Cost of the title screen's pictures: every page its content names (skeleton pages and button
// sprites of the intro scene and of the control layer it instantiates), decoded from PNG bytes
// already in memory, then uploaded as GL textures in an offscreen context (glFinish included).
// The goal is a whole decode-and-upload under 30 ms; the median of the repetitions is the figure.
// BM_IntroPagesDecode is the decode alone. The counters give the page count and their pixels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/texture.h"

#if !defined(ZS_HEADLESS_ONLY)
#include <GLES3/gl3.h>

#include "platform/render/gpu.h"
#endif

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(ZS_SOURCE_DIR) / "assets";

std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Page {
  std::string name;
  std::vector<uint8_t> bytes;
};

/// The PNG pages the title screen shows: each "skeletons/<name>" its content names, through the
/// atlas's page line for skeletons, the PNG itself for sprites.
const std::vector<Page>& IntroPages() {
  static std::vector<Page> pages = [] {
    std::set<std::string> names;
    std::regex ref("\"skeletons/([A-Za-z0-9_]+)\"");
    for (const char* file : {"scenes/Zestrels_Intro.json", "Resources/UI_Controll.json"}) {
      std::string text = ReadText(kAssets / file);
      for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it) names.insert((*it)[1]);
    }
    std::vector<Page> out;
    for (const auto& n : names) {
      fs::path atlas = kAssets / "skeletons" / (n + ".atlas");
      std::string first = ReadText(atlas);
      first = first.substr(0, first.find('\n'));
      fs::path png = kAssets / "skeletons" / (first.empty() ? n + ".png" : first);
      std::string bytes = ReadText(png);
      if (!bytes.empty()) out.push_back({png.filename().string(), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    return out;
  }();
  return pages;
}

void Count(benchmark::State& state, const std::vector<zs::TexturePtr>& textures) {
  double px = 0;
  for (auto& t : textures) px += double(t->width()) * t->height();
  state.counters["pages"] = double(IntroPages().size());
  state.counters["Mpixels"] = px / 1e6;
}

void BM_IntroPagesDecode(benchmark::State& state) {
  std::vector<zs::TexturePtr> textures;
  for (auto _ : state) {
    textures.clear();
    for (auto& p : IntroPages()) {
      std::string error;
      textures.push_back(zs::Textures::Decode(p.name, p.bytes, &error));
      if (!textures.back()) state.SkipWithError(error.c_str());
    }
    benchmark::DoNotOptimize(textures.data());
  }
  Count(state, textures);
}
BENCHMARK(BM_IntroPagesDecode)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

#if !defined(ZS_HEADLESS_ONLY)
zs::OffscreenTarget* Target() {
  static std::unique_ptr<zs::OffscreenTarget> t = [] {
    std::string err;
    return zs::Offscreen::Create(64, 64, &err);
  }();
  return t.get();
}

// Decode, then one texture each as the GL device makes them (linear, clamped, RGBA8).
void BM_IntroPagesDecodeAndUpload(benchmark::State& state) {
  if (!Target()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  std::vector<zs::TexturePtr> textures;
  std::vector<GLuint> names(IntroPages().size());
  for (auto _ : state) {
    textures.clear();
    glGenTextures(GLsizei(names.size()), names.data());
    for (size_t i = 0; i < IntroPages().size(); ++i) {
      const Page& p = IntroPages()[i];
      std::string error;
      auto t = zs::Textures::Decode(p.name, p.bytes, &error);
      if (!t) {
        state.SkipWithError(error.c_str());
        break;
      }
      glBindTexture(GL_TEXTURE_2D, names[i]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t->pixels().data());
      textures.push_back(std::move(t));
    }
    glFinish();
    state.PauseTiming();
    glDeleteTextures(GLsizei(names.size()), names.data());
    glFinish();
    state.ResumeTiming();
  }
  Count(state, textures);
}
BENCHMARK(BM_IntroPagesDecodeAndUpload)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK_MAIN();
