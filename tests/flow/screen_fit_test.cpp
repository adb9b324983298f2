// Screen classes, camera fitting and the camera zoom service.
#include "flow/screen_fit.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "tests/support/test_world.h"

using namespace zs;
using Ratio = CCameraMultipleResolution::ScreenRatioType;

namespace {

// Changes only the screen size and leaves the rest of the configuration at its defaults.
WorldConfig Screen(int w, int h) {
  WorldConfig c;
  c.screenWidth = w;
  c.screenHeight = h;
  return c;
}

// A main camera of size `size` with components added inactive, so their fields are set
// before their creation runs.
struct CameraRig {
  GameObject* go;
  Camera* cam;
  explicit CameraRig(float size) {
    go = GameObject::Create("Main Camera");
    go->tag("MainCamera");
    go->transform()->position({0, 0, -10});
    cam = go->AddComponent<Camera>();
    cam->orthographicSize(size);
    // The camera and its size are set up while the object is active. Only components added after
    // this wait for the test to switch it on again.
    go->SetActive(false);
  }
};

// One screen and what each fitting component must make of it. The rows are the specification that
// the first test walks through.
struct ScreenCase {
  const char* name;
  int w, h;
  Ratio ratio;
  DEVICE device;
  // scaleRatio is 4:3 divided by the screen's ratio: 1920 x 1200 gives 1.3333 / 1.6 = 0.8333. The
  // iPhone X variant doesn't go below 0.75: at 2:1 the plain value is 0.6667 and the variant 0.75.
  float scaleRatio, scaleRatioIphoneX;
  // The size times the distance of the screen's ratio from 4:3, cut to a whole number. For 16:9
  // that is 384 * 0.4444 = 170.67, so 170. The distance has no sign: portrait gives 384 * 0.7708 =
  // 296.
  float disX;          // at camera size 384
  // Does not follow the ratio class: 12:5 and 4:3 - 0.013 are both Others, yet the first takes the
  // widest scale, 3, and the second takes 1.
  float contentScale;  // ScaleMultiResolution with 1 / 2 / 3 for 4:3 / 16:9 / 19:9
  // 768 times scaleRatio, held within the bounds. 16:10 gives 640 and passes unchanged, 2:1 gives
  // 512 and is raised to 576, and 1.32 gives about 776 and is lowered to 768.
  float fitted;        // CCameraMultipleResolution's size with its defaults (768 at 4:3, within 576..768)
};

// The classes' edges lie 0.01 (the tolerance) past each reference ratio: the rows just inside
// and just outside each edge, the common tablet and phone shapes between, and screens beyond the
// widest class (which fall back to Android).
const ScreenCase kScreens[] = {
    {"4:3", 1024, 768, Ratio::R_4_3, DEVICE::Ipad, 1.f, 1.f, 0, 1, 768},
    {"4:3 + 0.009", 1342, 1000, Ratio::R_4_3, DEVICE::Ipad, 1.3333334f / 1.342f, 1.3333334f / 1.342f, 3, 1, 763.0403f},
    {"4:3 + 0.012", 1345, 1000, Ratio::R_16_9, DEVICE::Android, 1.3333334f / 1.345f, 1.3333334f / 1.345f, 4, 2,
     761.3383f},
    {"3:2", 2160, 1440, Ratio::R_16_9, DEVICE::Android, 1.3333334f / 1.5f, 1.3333334f / 1.5f, 64, 2, 682.6667f},
    {"16:10", 1920, 1200, Ratio::R_16_9, DEVICE::Android, 1.3333334f / 1.6f, 1.3333334f / 1.6f, 102, 2, 640},
    {"16:9", 1920, 1080, Ratio::R_16_9, DEVICE::Android, 0.75f, 0.75f, 170, 2, 576},
    // Still the 16:9 class, but wider than 16:9: the iPhone X setting takes 0.75.
    {"16:9 + 0.008", 1786, 1000, Ratio::R_16_9, DEVICE::Android, 1.3333334f / 1.786f, 0.75f, 173, 2, 576},
    {"16:9 + 0.012", 1790, 1000, Ratio::R_39_18, DEVICE::IphoneX, 1.3333334f / 1.79f, 0.75f, 175, 3, 576},
    {"2:1", 2160, 1080, Ratio::R_39_18, DEVICE::IphoneX, 1.3333334f / 2.f, 0.75f, 256, 3, 576},
    {"19.5:9", 2340, 1080, Ratio::R_39_18, DEVICE::IphoneX, 1.3333334f / 2.1666667f, 0.75f, 320, 3, 576},
    {"39:18 + 0.008", 2175, 1000, Ratio::R_39_18, DEVICE::IphoneX, 1.3333334f / 2.175f, 0.75f, 323, 3, 576},
    {"39:18 + 0.013", 2180, 1000, Ratio::Others, DEVICE::Android, 1.3333334f / 2.18f, 0.75f, 325, 3, 576},
    {"12:5", 2400, 1000, Ratio::Others, DEVICE::Android, 1.3333334f / 2.4f, 0.75f, 409, 3, 576},
    {"4:3 - 0.013", 1320, 1000, Ratio::Others, DEVICE::Android, 1.3333334f / 1.32f, 1.3333334f / 1.32f, 5, 1, 768},
    {"portrait", 1080, 1920, Ratio::Others, DEVICE::Android, 1.3333334f / 0.5625f, 1.3333334f / 0.5625f, 296, 1, 768},
};

}  // namespace

TEST(ScreenFit, ClassesDevicesScalesAndWidthBeyondFourThree) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    // The screen size is part of the world's configuration, so each row needs a world of its own.
    test::TestWorld tw("", Screen(c.w, c.h));
    EXPECT_EQ(CCameraMultipleResolution::GetCurrentRatioType(ScreenRatio::Current()), c.ratio);

    for (bool iphoneX : {false, true}) {
      CameraRig rig(384);
      auto* fit = rig.go->AddComponent<CameraMultiResolution_2>();
      fit->m_IsGetDevice = true;
      fit->p_IsIphoneX = iphoneX;
      rig.go->SetActive(true);
      EXPECT_EQ(fit->p_Device(), c.device);
      // Read before SetSizeCamera changes the size, because the table's disX holds for a camera
      // size of 384.
      EXPECT_FLOAT_EQ(fit->GetDisX(), c.disX);
      fit->SetSizeCamera();
      EXPECT_NEAR(fit->p_scaleRatio, iphoneX ? c.scaleRatioIphoneX : c.scaleRatio, 1e-5f);
      EXPECT_NEAR(fit->p_OrthographicSize(), 384 * fit->p_scaleRatio, 1e-3f);
      Destroy(rig.go);
      // The step lets the destruction go through before the next rig creates another object tagged
      // as the main camera.
      tw.Step(1);
    }

    GameObject* content = GameObject::Create("Content");
    content->SetActive(false);
    auto* scale = content->AddComponent<ScaleMultiResolution>();
    scale->scaleRatio_4_3 = 1, scale->scaleRatio_16_9 = 2, scale->scaleRatio_19_9 = 3;
    content->SetActive(true);
    EXPECT_EQ(content->transform()->localScale(), Vec3(c.contentScale, c.contentScale, c.contentScale));

    // Only the content root of the screen class stays on; a class of its own keeps them all.
    CameraRig rig(768);
    auto* fit = rig.go->AddComponent<CCameraMultipleResolution>();
    GameObject* roots[3] = {GameObject::Create("R43"), GameObject::Create("R169"), GameObject::Create("R3918")};
    // The manager is created active, so its fields are filled after its creation but before the
    // first frame. The roots are therefore checked only after a step.
    auto* mgr = GameObject::Create("Mgr")->AddComponent<CMultipleResolutionManager>();
    mgr->p_ScreenRatio_4_3 = roots[0], mgr->p_ScreenRatio_16_9 = roots[1], mgr->p_ScreenRatio_39_18 = roots[2];
    mgr->p_CameraMultipleResolution = fit;
    rig.go->SetActive(true);
    // Checked without a step in between: activating the camera already fits its size, before the
    // manager's first frame.
    EXPECT_NEAR(rig.cam->orthographicSize(), c.fitted, 1e-3f);
    EXPECT_EQ(fit->ScreenRatio_Type(), c.ratio);
    tw.Step(1);
    // Comparing the class with i needs the first three ratio types to be numbered 0, 1 and 2 in
    // the order of roots. 16:9 leaves only roots[1] on, while Others leaves all three on.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(roots[i]->activeSelf(), c.ratio == Ratio::Others || int(c.ratio) == i) << i;
  }
}

TEST(ScreenFit, InitPosXShiftsTheCameraRight) {
  test::TestWorld tw("", Screen(1920, 1080));
  CameraRig rig(384);
  auto* fit = rig.go->AddComponent<CameraMultiResolution_2>();
  fit->m_IsInitPosX = true;
  rig.go->SetActive(true);
  // 170 is the width beyond 4:3 at size 384, the same figure as disX in the 16:9 row. The shift is
  // there right after activation, and the default position read a frame later includes it.
  EXPECT_EQ(rig.go->transform()->position(), Vec3(170, 0, -10));
  tw.Step(1);
  EXPECT_EQ(fit->p_PosDefault(), Vec3(170, 0, -10));
  EXPECT_EQ(CameraMultiResolution_2::St_Instance.get(), fit);
  Destroy(rig.go);
  tw.Step(1);
  // Destroying the component must clear the shared instance, or later users would hold a camera
  // that no longer exists.
  EXPECT_EQ(CameraMultiResolution_2::St_Instance.get(), nullptr);
}

TEST(ScreenFit, FittedSizeAndMovesByDirection) {
  using Dir = CCameraMultipleResolution::MoveDirection;
  struct Case {
    Dir dir;
    Vec3 expected;
  };
  // 16:9 with the defaults: k = 0.75, size 576 (the lower bound), 192 units taller, and a
  // quarter of 1920 pixels (480) of width used as units.
  const Case cases[] = {{Dir::NONE, {0, 0, -10}},
                        {Dir::UP, {0, 192, -10}},
                        {Dir::LEFT_DOWN, {-480, -192, -10}},
                        {Dir::RIGHT_UP, {480, 192, -10}}};
  // A fresh world for each direction keeps one case's main camera and moves out of the next.
  for (const Case& c : cases) {
    test::TestWorld tw("", Screen(1920, 1080));
    CameraRig rig(768);
    auto* fit = rig.go->AddComponent<CCameraMultipleResolution>();
    fit->p_MoveDirection = c.dir;
    rig.go->SetActive(true);
    EXPECT_FLOAT_EQ(rig.cam->orthographicSize(), 576);
    // The difference between the camera's own size and the fitted one: 768 - 576 = 192. It is also
    // the vertical move in the cases above; the horizontal one is 1920 * (1 - 0.75) = 480.
    EXPECT_FLOAT_EQ(fit->OrthographicDiff(), 192);
    EXPECT_EQ(fit->ScreenRatio_Type(), Ratio::R_16_9);
    Vec3 p = rig.go->transform()->position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << EnumName(c.dir);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << EnumName(c.dir);
    EXPECT_EQ(p.z, -10);
  }
  // Custom positions per class (z is the camera's own).
  test::TestWorld tw("", Screen(1024, 768));
  CameraRig rig(768);
  auto* fit = rig.go->AddComponent<CCameraMultipleResolution>();
  fit->p_IsCustomPos = true;
  // Only the 4:3 position is set, as 1024 x 768 falls in that class.
  fit->p_Ratio_4_3_CustomPos = {10, 20, 5};
  rig.go->SetActive(true);
  EXPECT_EQ(rig.go->transform()->position(), Vec3(10, 20, -10));
}

TEST(CameraZoom, ZoomMoveAndResetKeepDepthAndCallBackOnce) {
  test::TestWorld tw;
  CameraRig rig(384);
  auto* zoom = rig.go->AddComponent<CameraZoomCtr>();
  // Works as a duration in seconds, not as a rate: the zoom below is halfway at 0.25 and finished
  // by 0.55.
  zoom->m_SpeedZoom = 0.5f;
  rig.go->SetActive(true);
  tw.Step(1);
  EXPECT_EQ(CameraZoomCtr::ST_Instance.get(), zoom);
  EXPECT_FLOAT_EQ(zoom->p_SizeDefault(), 384);

  int calls = 0;
  // The target's z of 3 is ignored, and the camera keeps its depth of -10. The callback counts
  // into a local variable, which must outlive the zoom.
  zoom->ZoomCamera({100, -50, 3}, 200, Unowned([&] { ++calls; }));
  tw.StepSeconds(0.25f);
  EXPECT_EQ(calls, 0);
  float mid = zoom->GetSizeCamera();
  EXPECT_LT(mid, 384);
  EXPECT_GT(mid, 200);
  tw.StepSeconds(0.3f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rig.go->transform()->position(), Vec3(100, -50, -10));
  EXPECT_FLOAT_EQ(zoom->GetSizeCamera(), 200);

  // A move leaves the size alone; its own duration.
  zoom->MoveCamera({-30, 40, 0}, 0.2f, Unowned([&] { ++calls; }));
  tw.StepSeconds(0.25f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(rig.go->transform()->position(), Vec3(-30, 40, -10));
  EXPECT_FLOAT_EQ(zoom->GetSizeCamera(), 200);

  // The same zoom with its own speed and no callback.
  zoom->ZoomCamera({0, 10, 0}, 300, 0.1f, nullptr);
  tw.StepSeconds(0.15f);
  EXPECT_FLOAT_EQ(zoom->GetSizeCamera(), 300);

  // Returns to the size and position from before the first zoom, not to those before the latest
  // one. It takes no duration, and 0.55 seconds is enough with m_SpeedZoom at 0.5.
  zoom->ResetCamera();
  tw.StepSeconds(0.55f);
  EXPECT_EQ(rig.go->transform()->position(), Vec3(0, 0, -10));
  EXPECT_FLOAT_EQ(zoom->GetSizeCamera(), 384);
  EXPECT_EQ(calls, 2);

  Destroy(rig.go);
  tw.Step(1);
  EXPECT_EQ(CameraZoomCtr::ST_Instance.get(), nullptr);
}

TEST(CameraZoom, ZoomOnMultiResolution2AndResetToDefaults) {
  test::TestWorld tw;
  CameraRig rig(384);
  auto* fit = rig.go->AddComponent<CameraMultiResolution_2>();
  rig.go->SetActive(true);
  tw.Step(1);
  bool done = false;
  // The first duration belongs to the size and the second to the move: the size is reached by 0.25
  // seconds, but the callback waits for the move and has run by 0.45.
  fit->ZoomCamera({50, 60, 0}, 250, 0.2f, 0.4f, Unowned([&] { done = true; }));
  tw.StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(fit->GetSizeCamera(), 250);
  EXPECT_FALSE(done);  // the callback follows the move, the longer of the two here
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(done);
  fit->ResetZoomCamera(0.1f, 0.1f);
  tw.StepSeconds(0.15f);
  EXPECT_FLOAT_EQ(fit->GetSizeCamera(), 384);
  EXPECT_EQ(rig.go->transform()->position(), Vec3(0, 0, -10));
  // These setters act at once, without a step. The position has only x and y, so the depth stays
  // at -10.
  fit->SetPosCamera({7, 8});
  fit->SetOrthographicSize(123);
  fit->SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(rig.go->transform()->position(), Vec3(7, 8, -10));
  EXPECT_FLOAT_EQ(rig.cam->orthographicSize(), 123);
  EXPECT_EQ(rig.cam->backgroundColor(), Color(1, 0, 0, 1));
}
