// Loading a 1,000-object scene file: parse only, and the whole load (parse, build, references,
// activation, and the teardown of the previous copy). Target: under 20 ms for the whole load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/fields.h"
#include "platform/content/loader.h"
#include "platform/engine.h"
#include "platform/log/log.h"

namespace {

class BenchPart : public zs::Component {
 public:
  int m_Index = 0;
  float m_Speed = 0;
  std::string m_Label;
  zs::Vec3 m_Offset;
  zs::Color m_Tint;
  zs::Ref<zs::GameObject> m_Target;
  std::vector<zs::Ref<zs::GameObject>> m_Items;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<BenchPart>& f) {
    f.add("m_Index", &BenchPart::m_Index)
        .add("m_Speed", &BenchPart::m_Speed)
        .add("m_Label", &BenchPart::m_Label)
        .add("m_Offset", &BenchPart::m_Offset)
        .add("m_Tint", &BenchPart::m_Tint)
        .add("m_Target", &BenchPart::m_Target)
        .add("m_Items", &BenchPart::m_Items);
  }
};

// 100 roots of 10 objects (a root and 9 children), each with a component holding references.
std::string MakeScene() {
  std::ostringstream o;
  o << "{\"scene\":\"Big\",\"objects\":[";
  for (int r = 0; r < 100; ++r) {
    o << (r ? "," : "") << "{\"name\":\"R" << r << "\",\"transform\":{\"pos\":[" << r << ",0,0]},"
      << "\"components\":[{\"type\":\"BenchPart\",\"m_Index\":" << r << ",\"m_Target\":\"R" << r << "/C3\"}],"
      << "\"children\":[";
    for (int c = 0; c < 9; ++c)
      o << (c ? "," : "") << "{\"name\":\"C" << c << "\",\"transform\":{\"pos\":[0," << c << ",0],\"rot\":" << c * 10
        << ",\"scale\":1.5},\"components\":[{\"type\":\"BenchPart\",\"m_Index\":" << c
        << ",\"m_Speed\":2.5,\"m_Label\":\"part\",\"m_Offset\":[1,2,3],\"m_Tint\":\"#FF8000\","
        << "\"m_Target\":\"R" << r << "\",\"m_Items\":[\"R" << r << "/C0\",\"R" << (r + 1) % 100 << "\"]}]}";
    o << "]}";
  }
  o << "]}";
  return o.str();
}

struct Assets {
  std::string dir;
  Assets() {
    char tmpl[] = "/tmp/zs-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/Big.json") << MakeScene();
  }
  ~Assets() { std::filesystem::remove_all(dir); }
};
Assets& TheAssets() {
  static Assets a;
  return a;
}

void BM_ParseSceneFile(benchmark::State& state) {
  std::string file = TheAssets().dir + "/scenes/Big.json";
  for (auto _ : state) {
    std::string err;
    auto v = zs::ReadJsonFile(file, &err);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMillisecond);

void BM_LoadScene1000Objects(benchmark::State& state) {
  zs::Log::SetStderrEnabled(false);
  zs::WorldConfig cfg;
  cfg.assetsDir = TheAssets().dir;
  auto w = zs::CreateWorld(cfg);
  for (auto _ : state) {
    if (!w->LoadSceneNow("Big")) state.SkipWithError("scene did not load");
  }
  state.counters["objects"] = double(w->ObjectCount());
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

ZS_COMPONENT(BenchPart)

BENCHMARK_MAIN();
