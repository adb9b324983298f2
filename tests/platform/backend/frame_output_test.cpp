// Screenshots asked for by hand (F12) say where they went.
#include "platform/backend/frame_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/draw.h"

using namespace zs;
namespace fs = std::filesystem;

namespace {

// A device whose last frame is a 2x2 grey picture.
class GreyDevice : public RenderDevice {
 public:
  void DrawFrame(const DrawList&, const std::vector<Camera*>&, int, int, DrawStats&) override {}
  bool ReadPixels(int w, int h, std::vector<uint8_t>& out) override {
    // Four bytes per pixel, sized by the caller's request: 2 by 2 gives 16 bytes, all 128.
    out.assign(size_t(w) * size_t(h) * 4, 128);
    return true;
  }
};

int LinesWith(LogLevel level, const std::string& needle) {
  int n = 0;
  // Adds 1 for each line where both the level matches and the text holds `needle`; the comparisons
  // bind tighter than &&.
  for (const LogLine& l : Log::Lines()) n += l.level == level && l.msg.find(needle) != std::string::npos;
  return n;
}

class FrameOutputTest : public ::testing::Test {
 protected:
  FrameOutputTest() {
    // The process id keeps test processes running side by side out of each other's folder.
    dir = fs::temp_directory_path() / ("zs_frame_output_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    out.Configure(BackendConfig{});
    // The log is shared by the whole process, and the tests count lines, so earlier ones must go.
    Log::Clear();
  }
  ~FrameOutputTest() override { fs::remove_all(dir); }
  World w;
  GreyDevice dev;
  FrameOutput out;
  fs::path dir;
};

}  // namespace

TEST_F(FrameOutputTest, RequestedShotLogsOneLineWithItsFullPath) {
  // Asked with a relative name, as the window's default folder "." gives.
  fs::path rel = fs::relative(dir / "shot.png");
  out.Request(rel.string());
  out.AfterFrame(w, &dev, 2, 2);
  ASSERT_TRUE(fs::exists(dir / "shot.png"));
  std::string full = fs::absolute(dir / "shot.png").lexically_normal().string();
  EXPECT_EQ(LinesWith(LogLevel::Info, "Screenshot written to " + full), 1);
  // The shorter text would also catch a second line in other words, so one match means one line in
  // all.
  EXPECT_EQ(LinesWith(LogLevel::Info, "Screenshot"), 1);
  out.AfterFrame(w, &dev, 2, 2);  // a request is written once
  EXPECT_EQ(LinesWith(LogLevel::Info, "Screenshot"), 1);
}

TEST_F(FrameOutputTest, ShotThatCannotBeWrittenWarnsAndClaimsNothing) {
  // The test never creates the parent folder, so the write has to fail.
  std::string bad = (dir / "missing-folder" / "shot.png").string();
  out.Request(bad);
  out.AfterFrame(w, &dev, 2, 2);
  EXPECT_EQ(LinesWith(LogLevel::Info, "Screenshot written"), 0);
  EXPECT_EQ(LinesWith(LogLevel::Warning, bad), 1);
  // A failed shot must not be listed among the files written.
  EXPECT_TRUE(out.written.empty());
}
