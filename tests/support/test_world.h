// Test fixture helper: a world made the way the game makes it, with a fresh temporary data
// folder, the trace and the log captured in memory.
//
//   zs::test::TestWorld tw("tests/platform/content/fixtures");  // assets folder
//   tw->LoadSceneNow("Small");
//   tw.Step(3);
//   EXPECT_TRUE(tw.HasTrace("\"ev\":\"scene\""));
//   EXPECT_TRUE(tw.Errors().empty());
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace zs::test {

class TestWorld {
 public:
  /// `assetsDir` relative paths are taken from the source tree; empty: the game's assets/.
  /// A data folder in `cfg.dataDir` is used as given (and kept); empty: a fresh temporary
  /// folder, removed with the fixture.
  explicit TestWorld(const std::string& assetsDir = "", WorldConfig cfg = {});
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }

  /// Runs `frames` frames of the config's fixedDt (1/60 s by default).
  void Step(int frames = 1);
  /// Runs whole frames until at least `seconds` of frame time have passed.
  void StepSeconds(float seconds);

  /// Trace lines emitted since the fixture was made (or since ClearTrace).
  const std::vector<std::string>& Trace() const;
  /// True when some trace line contains `needle`.
  bool HasTrace(const std::string& needle) const;
  void ClearTrace();
  /// Log lines of error level (warnings) since the fixture was made.
  std::vector<std::string> Errors() const;
  std::vector<std::string> Warnings() const;

  const std::string& dataDir() const { return dataDir_; }
  const std::string& assetsDir() const { return world_->config().assetsDir; }

 private:
  std::string dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<World> world_;
};

/// Absolute path of a file or folder of the source tree ("tests/platform/content/fixtures").
std::string SourcePath(const std::string& relative);
/// A fresh empty temporary folder (the caller removes it, or let TestWorld own one).
std::string MakeTempDir(const std::string& prefix = "zs-test");

}  // namespace zs::test
