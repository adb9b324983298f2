// Loading scene files of 1,000, 10,000 and 50,000 objects: parse only, the build alone (objects,
// fields, references, activation) and the whole load (parse, build, and the teardown of the
// previous copy). Each should grow in step with the object count; the 1,000-object whole load
// should stay under 20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// objects/10 roots of 10 objects (a root and 9 children), each with a component holding three
// references (one to the next root, so references cross the whole scene).
std::string MakeScene(int objects) {
  const int roots = objects / 10;
  std::ostringstream o;
  o << "{\"scene\":\"Big\",\"objects\":[";
  for (int r = 0; r < roots; ++r) {
    o << (r ? "," : "") << "{\"name\":\"R" << r << "\",\"transform\":{\"pos\":[" << r << ",0,0]},"
      << "\"components\":[{\"type\":\"BenchPart\",\"m_Index\":" << r << ",\"m_Target\":\"R" << r << "/C3\"}],"
      << "\"children\":[";
    for (int c = 0; c < 9; ++c)
      o << (c ? "," : "") << "{\"name\":\"C" << c << "\",\"transform\":{\"pos\":[0," << c << ",0],\"rot\":" << c * 10
        << ",\"scale\":1.5},\"components\":[{\"type\":\"BenchPart\",\"m_Index\":" << c
        << ",\"m_Speed\":2.5,\"m_Label\":\"part\",\"m_Offset\":[1,2,3],\"m_Tint\":\"#FF8000\","
        << "\"m_Target\":\"R" << r << "\",\"m_Items\":[\"R" << r << "/C0\",\"R" << (r + 1) % roots << "\"]}]}";
    o << "]}";
  }
  o << "]}";
  return o.str();
}

// One root holding every object (a canvas of many items): each reference names a sibling, so a
// lookup that walked the children would cost the whole list.
std::string MakeWideScene(int objects) {
  std::ostringstream o;
  o << "{\"scene\":\"Wide\",\"objects\":[{\"name\":\"Canvas\",\"children\":[";
  for (int c = 0; c < objects - 1; ++c)
    o << (c ? "," : "") << "{\"name\":\"C" << c << "\",\"components\":[{\"type\":\"BenchPart\",\"m_Index\":" << c
      << ",\"m_Target\":\"Canvas/C" << (c + 1) % (objects - 1) << "\"}]}";
  o << "]}]}";
  return o.str();
}

// Scene files "Big<N>" and "Wide<N>" in a temporary assets folder, written on first use.
struct Assets {
  std::string dir;
  std::map<std::pair<bool, int>, std::string> written;
  Assets() {
    char tmpl[] = "/tmp/zs-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/scenes");
  }
  ~Assets() { std::filesystem::remove_all(dir); }
  std::string Scene(int objects, bool wide = false) {
    auto& name = written[{wide, objects}];
    if (name.empty()) {
      name = (wide ? "Wide" : "Big") + std::to_string(objects);
      std::ofstream(dir + "/scenes/" + name + ".json") << (wide ? MakeWideScene(objects) : MakeScene(objects));
    }
    return name;
  }
};
Assets& TheAssets() {
  static Assets a;
  return a;
}

void BM_ParseSceneFile(benchmark::State& state) {
  std::string file = TheAssets().dir + "/scenes/" + TheAssets().Scene(int(state.range(0))) + ".json";
  for (auto _ : state) {
    std::string err;
    auto v = zs::ReadJsonFile(file, &err);
    benchmark::DoNotOptimize(v);
  }
  state.counters["bytes"] = double(std::filesystem::file_size(file));
}

// Building from a document parsed once; the previous copy is torn down outside the timing.
void BM_BuildScene(benchmark::State& state) {
  zs::Log::SetStderrEnabled(false);
  std::string file = TheAssets().dir + "/scenes/" + TheAssets().Scene(int(state.range(0))) + ".json";
  std::string err;
  auto doc = zs::ReadSceneFile(file, &err);
  if (!doc) return state.SkipWithError(err.c_str());
  zs::WorldConfig cfg;
  cfg.assetsDir = TheAssets().dir;
  auto w = zs::CreateWorld(cfg);
  for (auto _ : state) {
    auto r = zs::BuildScene(*w, *doc, file);
    if (!r.ok || r.errors) state.SkipWithError("scene did not build cleanly");
    state.PauseTiming();
    for (zs::GameObject* root : r.roots) zs::Destroy(root);
    w->Step(1.f / 60);
    state.ResumeTiming();
  }
  state.counters["objects"] = double(state.range(0));
}

void BM_LoadScene(benchmark::State& state) {
  zs::Log::SetStderrEnabled(false);
  std::string name = TheAssets().Scene(int(state.range(0)), state.range(1) != 0);
  zs::WorldConfig cfg;
  cfg.assetsDir = TheAssets().dir;
  auto w = zs::CreateWorld(cfg);
  for (auto _ : state) {
    if (!w->LoadSceneNow(name)) state.SkipWithError("scene did not load");
  }
  state.counters["objects"] = double(w->ObjectCount());
}

BENCHMARK(BM_ParseSceneFile)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
// Second argument: 0 for roots of ten objects, 1 for one root holding them all.
BENCHMARK(BM_LoadScene)->ArgsProduct({{1000, 10000, 50000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

ZS_COMPONENT(BenchPart)

BENCHMARK_MAIN();
