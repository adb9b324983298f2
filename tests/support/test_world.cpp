/*
 * Builds a headless world for a test and drives it by fixed time steps. Log, trace and preferences
 * are reached through static calls and so are shared by the process: the constructor resets log
 * and trace before it creates the world, and the destructor closes or clears what would leak into
 * the next test. Fixtures should therefore not overlap.
 */
#include "support/test_world.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/trace/trace.h"

#ifndef ZS_SOURCE_DIR
#define ZS_SOURCE_DIR "."
#endif

namespace zs::test {
namespace fs = std::filesystem;

std::string SourcePath(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  return std::string(ZS_SOURCE_DIR) + "/" + relative;
}

std::string MakeTempDir(const std::string& prefix) {
  std::error_code ec;
  std::string base = fs::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  std::string tmpl = base + "/" + prefix + "-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs the string's own buffer. On failure the
  // result is an empty path.
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

TestWorld::TestWorld(const std::string& assetsDir, WorldConfig cfg) {
  cfg.headless = true;
  cfg.assetsDir = SourcePath(assetsDir.empty() ? "assets" : assetsDir);
  if (cfg.dataDir.empty()) {
    cfg.dataDir = MakeTempDir();
    ownsDataDir_ = true;
  }
  dataDir_ = cfg.dataDir;
  // Cleared before the world is created, so lines written during its creation remain visible to
  // the test.
  Log::Clear();
  Log::SetStderrLevel(LogLevel::Warning);
  Trace::CaptureInMemory(true);
  Trace::ClearLines();
  world_ = CreateWorld(cfg);
}

TestWorld::~TestWorld() {
  // The world goes before the preferences are closed, and the folder only after both.
  world_.reset();
  Prefs::Close();
  Trace::CaptureInMemory(false);
  Trace::ClearLines();
  if (ownsDataDir_ && !dataDir_.empty()) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Step(world_->config().fixedDt);
}

void TestWorld::StepSeconds(float seconds) {
  float dt = world_->config().fixedDt;
  // The small subtraction absorbs rounding: a quotient of 30.00001 gives 30 frames, not 31, while
  // 15.6 still rounds up to 16.
  int frames = int(std::ceil(seconds / dt - 1e-4f));
  Step(frames < 0 ? 0 : frames);
}

const std::vector<std::string>& TestWorld::Trace() const { return zs::Trace::Lines(); }

bool TestWorld::HasTrace(const std::string& needle) const {
  for (auto& l : zs::Trace::Lines())
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

void TestWorld::ClearTrace() { zs::Trace::ClearLines(); }

static std::vector<std::string> LinesOf(LogLevel level) {
  std::vector<std::string> out;
  for (auto& l : Log::Lines())
    if (l.level == level) out.push_back(l.msg);
  return out;
}
std::vector<std::string> TestWorld::Errors() const { return LinesOf(LogLevel::Error); }
std::vector<std::string> TestWorld::Warnings() const { return LinesOf(LogLevel::Warning); }

}  // namespace zs::test
