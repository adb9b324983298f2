// Cost of the title screen's pictures: every page its content names (skeleton pages and button
// sprites of the intro scene, of the control layer it instantiates and of the transition overlay
// it creates), decoded from PNG bytes already in memory, then uploaded as GL textures in an
// offscreen context (glFinish included). The goal is a whole decode-and-upload under 30 ms; the
// median of the repetitions is the figure. BM_IntroPagesDecode is the decode alone;
// BM_AllPagesDecode decodes every skeleton page of the game (what packing saves). The counters
// give the page count, their pixels and their PNG bytes. ZS_BENCH_ASSETS names another assets
// folder (an older checkout's, to compare).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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
const fs::path kAssets = [] {
  const char* other = std::getenv("ZS_BENCH_ASSETS");
  return other && *other ? fs::path(other) : fs::path(ZS_SOURCE_DIR) / "assets";
}();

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
    for (const char* file : {"scenes/Zestrels_Intro.json", "Resources/UI_Controll.json",
                             "Resources/SceneTransition/SceneTransitionManager.json"}) {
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

/// Every skeleton page of the game (each atlas's page line).
const std::vector<Page>& AllPages() {
  static std::vector<Page> pages = [] {
    std::vector<fs::path> atlases;
    for (auto& e : fs::directory_iterator(kAssets / "skeletons"))
      if (e.path().extension() == ".atlas") atlases.push_back(e.path());
    std::sort(atlases.begin(), atlases.end());
    std::vector<Page> out;
    for (auto& atlas : atlases) {
      std::string first = ReadText(atlas);
      first = first.substr(0, first.find('\n'));
      std::string bytes = ReadText(atlas.parent_path() / first);
      if (!bytes.empty()) out.push_back({first, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    return out;
  }();
  return pages;
}

void Count(benchmark::State& state, const std::vector<Page>& pages, const std::vector<zs::TexturePtr>& textures) {
  double px = 0, bytes = 0;
  for (auto& t : textures) px += double(t->width()) * t->height();
  for (auto& p : pages) bytes += double(p.bytes.size());
  state.counters["pages"] = double(pages.size());
  state.counters["Mpixels"] = px / 1e6;
  state.counters["PNG_KB"] = bytes / 1024;
}

void DecodeAll(benchmark::State& state, const std::vector<Page>& pages) {
  std::vector<zs::TexturePtr> textures;
  for (auto _ : state) {
    textures.clear();
    for (auto& p : pages) {
      std::string error;
      textures.push_back(zs::Textures::Decode(p.name, p.bytes, &error));
      if (!textures.back()) state.SkipWithError(error.c_str());
    }
    benchmark::DoNotOptimize(textures.data());
  }
  Count(state, pages, textures);
}

void BM_IntroPagesDecode(benchmark::State& state) { DecodeAll(state, IntroPages()); }
BENCHMARK(BM_IntroPagesDecode)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_AllPagesDecode(benchmark::State& state) { DecodeAll(state, AllPages()); }
BENCHMARK(BM_AllPagesDecode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
  Count(state, IntroPages(), textures);
}
BENCHMARK(BM_IntroPagesDecodeAndUpload)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK_MAIN();
