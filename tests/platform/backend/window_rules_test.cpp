// The window backend's decisions, as pure functions of what the window system reports.
#include "platform/backend/window_rules.h"

#include <gtest/gtest.h>

using namespace zs;

TEST(WindowMetrics, InputAndDrawingFollowTheRealSurface) {
  struct Case {
    const char* name;
    WindowSizes sizes;
    int width, height;
    Vec2 mouse, mouseWant;    // window points -> screen pixels
    Vec2 finger, fingerWant;  // normalised by SDL -> screen pixels
  };
  const Case cases[] = {
      {"plain window", {1024, 768, 1024, 768}, 1024, 768, {100, 50}, {100, 718}, {0.5f, 0.25f}, {512, 576}},
      {"high-density screen", {1024, 768, 2048, 1536}, 2048, 1536, {100, 50}, {200, 1436}, {0.5f, 0.25f}, {1024, 1152}},
      // Fullscreen asked with no window manager: SDL reports the desktop, the window stays
      // 800x600. The bottom-left origin must come from the real height, else clicks land
      // 424 px off.
      {"fullscreen not carried out",
       {1280, 1024, 1280, 1024, 800, 600},
       800,
       600,
       {100, 50},
       {100, 550},
       {400.f / 1280, 300.f / 1024},
       {400, 300}},
      {"real size agrees", {1280, 1024, 1280, 1024, 1280, 1024}, 1280, 1024, {0, 0}, {0, 1024}, {1, 1}, {1280, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowMetrics m;
    ASSERT_TRUE(WindowMetrics::From(c.sizes, m));
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.height);
    Vec2 got = m.WindowToScreen(c.mouse.x, c.mouse.y);
    EXPECT_NEAR(got.x, c.mouseWant.x, 1e-3f);
    EXPECT_NEAR(got.y, c.mouseWant.y, 1e-3f);
    got = m.FingerToScreen(c.finger.x, c.finger.y);
    EXPECT_NEAR(got.x, c.fingerWant.x, 1e-2f);
    EXPECT_NEAR(got.y, c.fingerWant.y, 1e-2f);
  }
}

TEST(WindowMetrics, MinimisedWindowKeepsTheLastMetrics) {
  WindowMetrics m;
  ASSERT_TRUE(WindowMetrics::From({1024, 768, 1024, 768}, m));
  const WindowSizes gones[] = {{0, 0, 0, 0}, {1024, 768, 0, 0}, {0, 0, 1024, 768, 800, 600}};
  for (const WindowSizes& gone : gones) {
    EXPECT_FALSE(WindowMetrics::From(gone, m));
    EXPECT_EQ(m.width, 1024);
    EXPECT_EQ(m.height, 768);
  }
}

TEST(FitWindow, TheWindowFitsTheUsableDesktopKeepingItsAspect) {
  struct Case {
    const char* name;
    int wantW, wantH;
    WindowPlacement usable, want;
  };
  const Case cases[] = {
      // Fits: as asked, centred with its frame (title bar above the window).
      {"roomy desktop", 1024, 768, {0, 0, 1920, 1080}, {448, 172, 1024, 768}},
      // A laptop with a 40 px panel at the top: limited by the height.
      {"short desktop", 1024, 768, {0, 40, 1366, 728}, {229, 80, 907, 680}},
      // Limited by the width.
      {"narrow desktop", 1024, 768, {0, 0, 800, 1000}, {8, 222, 784, 588}},
      {"second display", 1024, 768, {1920, 0, 1280, 1024}, {2048, 144, 1024, 768}},
      {"wide request keeps its own aspect", 1280, 720, {0, 0, 1024, 768}, {8, 116, 1008, 567}},
      {"nothing usable", 1024, 768, {0, 0, 0, 0}, {0, 16, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowPlacement p = FitWindow(c.wantW, c.wantH, c.usable);
    EXPECT_EQ(p.w, c.want.w);
    EXPECT_EQ(p.h, c.want.h);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
  }
}

TEST(PlanFrame, AWindowNobodySeesNeitherDrawsNorSpins) {
  struct Case {
    const char* name;
    WindowState state;
    bool paused, draw, waits;
  };
  const Case cases[] = {
      {"visible, focused", {false, false, true}, false, true, false},
      {"visible, not focused", {false, false, false}, true, true, true},
      {"minimised", {true, false, true}, true, false, true},
      {"hidden", {false, true, true}, true, false, true},
      {"minimised without focus", {true, false, false}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePlan p = PlanFrame(c.state);
    EXPECT_EQ(p.paused, c.paused);
    EXPECT_EQ(p.draw, c.draw);
    EXPECT_EQ(p.waitMs > 0, c.waits);
    EXPECT_LE(p.waitMs, kIdleWaitMs);
  }
}
