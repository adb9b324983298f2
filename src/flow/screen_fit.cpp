/*
 * Derives a camera size, a camera shift, a content root or an object scale from the width / height
 * ratio that ScreenRatio::Current reads. The fitting work hangs on Awake and Start, so nothing
 * here refits by itself if the screen changes size later. CCameraMultipleResolution classifies the
 * ratio and stores it, and CMultipleResolutionManager reads that stored class to pick content.
 * CameraMultiResolution_2 and CameraZoomCtr record the camera's size in Start as the value their
 * resets return to, so resets depend on Start having run. Their zooms pair two independent tweens,
 * one for size and one for position, with the callback tied to the position tween.
 */
#include "flow/screen_fit.h"

#include <cmath>
#include <cstdlib>

#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

using namespace zs;
using RatioType = CCameraMultipleResolution::ScreenRatioType;
using Dir = CCameraMultipleResolution::MoveDirection;

namespace {
// The camera of a fitting component: its own object's, else the main camera.
Camera* OwnOrMainCamera(const Component* c) {
  if (Camera* cam = c->GetComponent<Camera>()) return cam;
  return Camera::main();
}

bool Within(float x, float lo, float hi) { return lo <= x && x <= hi; }

Tween TweenCameraSize(Camera* cam, float to, float duration) {
  if (!cam) return {};
  // The tween's lambdas hold a Ref rather than the raw pointer and test it on each call, since the
  // tween may still run when the camera is gone.
  Ref<Camera> ref = cam;
  return Tweens::TweenFloat(
      cam, [ref] { return ref ? ref->orthographicSize() : 0.f; },
      [ref](float v) {
        if (ref) ref->orthographicSize(v);
      },
      to, duration);
}

// The target z is read from the transform once, at the call, so only x and y of `pos` count.
Tween TweenPosXY(Transform* t, Vec3 pos, float duration) {
  if (!t) return {};
  return Tweens::DOMove(t, {pos.x, pos.y, t->position().z}, duration);
}
}  // namespace

float ScreenRatio::Current() {
  Vec2 s = Camera::ScreenSize();
  // A zero height gives 4:3 instead of a division by zero.
  return s.y > 0 ? s.x / s.y : R_4_3;
}

// ---- CCameraMultipleResolution ----

void CCameraMultipleResolution::Awake() {
  // The order matters: the size step needs the camera found by Init, and the move step uses the
  // ratio class from Init and the differences from the size step.
  Init();
  AdjustOrthorgraphicSize();
  MoveCamera();
}

void CCameraMultipleResolution::Init() {
  m_Camera = GetComponent<Camera>();
  m_CurScreenRatioType = GetCurrentRatioType(GetCurrentAspectRatio());
}

// a and b are r minus and plus the tolerance. A ratio near a reference takes that class, and one
// lying between two references takes the wider: 1.6 gives R_16_9 and 2.0 gives R_39_18. Below 4:3
// or above 39:18, beyond the tolerance, the result is Others, as for 1.25 or 2.3.
RatioType CCameraMultipleResolution::GetCurrentRatioType(float r) {
  float a = r - ScreenRatio::Tolerance, b = r + ScreenRatio::Tolerance;
  if (Within(ScreenRatio::R_4_3, a, b)) return RatioType::R_4_3;
  if (Within(ScreenRatio::R_16_9, a, b) || (ScreenRatio::R_4_3 <= a && b <= ScreenRatio::R_16_9))
    return RatioType::R_16_9;
  if (Within(ScreenRatio::R_39_18, a, b) || (ScreenRatio::R_16_9 <= a && b <= ScreenRatio::R_39_18))
    return RatioType::R_39_18;
  return RatioType::Others;
}

void CCameraMultipleResolution::AdjustOrthorgraphicSize() {
  Camera* cam = m_Camera.get();
  if (!cam) return;
  float r = GetCurrentAspectRatio();
  // With the default fields, a 1920x1080 screen gives k = 0.75 and size 768 * 0.75 = 576, so the
  // differences are 192 units and 0.25 * 1920 = 480 pixels. At 39:18, k is about 0.615 and the raw
  // size of about 473 is clamped to 576.
  float k = GetTargetAspectRatio() / r;
  float size = mathf::Clamp(p_TargetOrthographicSize * k, p_OrthographicSizeRangeV2.x, p_OrthographicSizeRangeV2.y);
  cam->orthographicSize(size);
  m_OrthographicDiff = std::fabs(p_TargetOrthographicSize - size);
  // Uses the unclamped k, so the width difference keeps growing on wide screens after the size has
  // reached its limit.
  m_WidthSizeDiff = std::fabs((1 - k) * Camera::ScreenSize().x);
}

void CCameraMultipleResolution::MoveCamera() {
  Transform* t = transform();
  Vec3 p = t->position();
  float v = m_OrthographicDiff, h = m_WidthSizeDiff;  // the horizontal shift is pixels used as units
  switch (p_MoveDirection) {
    case Dir::NONE: {
      // The custom position replaces x and y outright and applies only with direction NONE; any
      // other direction ignores it.
      if (!p_IsCustomPos) return;
      Vec3 to;
      switch (m_CurScreenRatioType) {
        case RatioType::R_4_3:
          to = p_Ratio_4_3_CustomPos;
          break;
        case RatioType::R_16_9:
          to = p_Ratio_16_9_CustomPos;
          break;
        case RatioType::R_39_18:
          to = p_Ratio_39_18_CustomPos;
          break;
        case RatioType::Others:
          // No custom position exists for this class, so the object stays where the scene put it.
          return;
      }
      p = {to.x, to.y, p.z};
      break;
    }
    case Dir::UP:
      p.y += v;
      break;
    case Dir::DOWN:
      p.y -= v;
      break;
    case Dir::LEFT:
      p.x -= h;
      break;
    case Dir::RIGHT:
      p.x += h;
      break;
    case Dir::LEFT_UP:
      p.x -= h;
      p.y += v;
      break;
    case Dir::LEFT_DOWN:
      p.x -= h;
      p.y -= v;
      break;
    case Dir::RIGHT_UP:
      p.x += h;
      p.y += v;
      break;
    case Dir::RIGHT_DOWN:
      p.x += h;
      p.y -= v;
      break;
  }
  t->position(p);
}

void CCameraMultipleResolution::Fields(FieldList<CCameraMultipleResolution>& f) {
  f.add("p_OrthographicSizeRangeV2", &CCameraMultipleResolution::p_OrthographicSizeRangeV2)
      .add("p_TargetAspectRatioV2", &CCameraMultipleResolution::p_TargetAspectRatioV2)
      .add("p_TargetOrthographicSize", &CCameraMultipleResolution::p_TargetOrthographicSize)
      .add("p_IsCustomPos", &CCameraMultipleResolution::p_IsCustomPos)
      .add("p_Ratio_4_3_CustomPos", &CCameraMultipleResolution::p_Ratio_4_3_CustomPos)
      .add("p_Ratio_16_9_CustomPos", &CCameraMultipleResolution::p_Ratio_16_9_CustomPos)
      .add("p_Ratio_39_18_CustomPos", &CCameraMultipleResolution::p_Ratio_39_18_CustomPos)
      .add("p_MoveDirection", &CCameraMultipleResolution::p_MoveDirection);
}

// ---- CMultipleResolutionManager ----

void CMultipleResolutionManager::SetupGameContent() {
  CCameraMultipleResolution* cam = p_CameraMultipleResolution.get();
  if (!cam) return;
  // The class is computed in the camera component's Awake. Before that the field holds its initial
  // R_4_3, and a call here would show the 4:3 root.
  RatioType type = cam->ScreenRatio_Type();
  // An unclassified screen leaves the active state of all three roots as the scene set it.
  if (type == RatioType::Others) return;
  auto show = [](const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
  };
  // The calls run in order, so one object assigned to two slots ends up with the state of the
  // later call. Unassigned roots are skipped.
  show(p_ScreenRatio_4_3, type == RatioType::R_4_3);
  show(p_ScreenRatio_16_9, type == RatioType::R_16_9);
  show(p_ScreenRatio_39_18, type == RatioType::R_39_18);
}

void CMultipleResolutionManager::Fields(FieldList<CMultipleResolutionManager>& f) {
  f.add("p_ScreenRatio_4_3", &CMultipleResolutionManager::p_ScreenRatio_4_3)
      .add("p_ScreenRatio_16_9", &CMultipleResolutionManager::p_ScreenRatio_16_9)
      .add("p_ScreenRatio_39_18", &CMultipleResolutionManager::p_ScreenRatio_39_18)
      .add("p_CameraMultipleResolution", &CMultipleResolutionManager::p_CameraMultipleResolution);
}

// ---- ScaleMultiResolution ----

float ScaleMultiResolution::ScaleFor(float r) const {
  // The limits are 4:3 and 16:9 plus the 0.01 tolerance. There is no unclassified case: 1.25 takes
  // the 4:3 factor, 1.6 the 16:9 factor, and 2.0 or anything wider the 19_9 factor.
  if (r > 1.3433334f && r > 1.7877778f) return scaleRatio_19_9;
  if (r > 1.3433334f) return scaleRatio_16_9;
  return scaleRatio_4_3;
}

void ScaleMultiResolution::Awake() {
  float s = ScaleFor(ScreenRatio::Current());
  // Replaces the scale set in the scene on all three axes; it does not multiply it.
  transform()->localScale({s, s, s});
}

void ScaleMultiResolution::Fields(FieldList<ScaleMultiResolution>& f) {
  f.add("scaleRatio_4_3", &ScaleMultiResolution::scaleRatio_4_3)
      .add("scaleRatio_16_9", &ScaleMultiResolution::scaleRatio_16_9)
      .add("scaleRatio_19_9", &ScaleMultiResolution::scaleRatio_19_9);
}

// ---- CameraMultiResolution_2 ----

void CameraMultiResolution_2::Awake() {
  // The first live instance keeps the slot; later ones work but are not reachable through it.
  if (!St_Instance) St_Instance = this;
  m_Camera = OwnOrMainCamera(this);
  // Resizing comes before the x shift because GetDisX measures with the camera's current size.
  if (m_PlayOnAwake) SetSizeCamera();
  if (m_IsInitPosX)
    if (Camera* cam = m_Camera.get()) {
      Vec3 p = cam->transform()->position();
      cam->transform()->position({p.x + GetDisX(), p.y, p.z});
    }
  if (m_IsGetDevice) GetDevice();
}

void CameraMultiResolution_2::Start() {
  // A camera found only here has missed the fitting in Awake, so its unfitted size and position
  // become the defaults.
  if (!m_Camera) m_Camera = Camera::main();
  if (Camera* cam = m_Camera.get()) {
    // Taken after Awake's fit, so ResetZoomCamera returns to the fitted view.
    m_SizeDefault = cam->orthographicSize();
    m_PosDefault = cam->transform()->position();
  }
}

void CameraMultiResolution_2::OnDestroy() {
  // Only the holder clears the slot, so destroying a second instance leaves the first one
  // reachable.
  if (St_Instance.get() == this) St_Instance.reset();
}

void CameraMultiResolution_2::SetSizeCamera() {
  float r = ScreenRatio::Current();
  // At 16:9 the factor is 1.3333 / 1.7778 = 0.75. With p_IsIphoneX set, wider screens stay at 0.75
  // instead of shrinking further, to about 0.615 at 39:18.
  p_scaleRatio = (p_IsIphoneX && r > ScreenRatio::R_16_9) ? 0.75f : ScreenRatio::R_4_3 / r;
  if (Camera* cam = m_Camera.get()) {
    // Scales the current size, not a stored original, so a second call shrinks or grows the view
    // again.
    cam->orthographicSize(cam->orthographicSize() * p_scaleRatio);
    m_OrthographicSize = cam->orthographicSize();
  }
}

float CameraMultiResolution_2::GetDisX() const {
  Camera* cam = m_Camera.get();
  if (!cam) return 0;
  float r = ScreenRatio::Current();
  float s = cam->orthographicSize();
  // With r = 2 and size 5, the visible width is 20 against 13.33 for 4:3; the 6.67 left over
  // becomes 6, and half of it is 3. On a screen narrower than 4:3 the value is negative, but the
  // result is still positive.
  int beyond = int(r * 2 * s - 2 * s * ScreenRatio::R_4_3);  // truncates toward zero
  return float(std::abs(beyond / 2));
}

void CameraMultiResolution_2::GetDevice() {
  float r = ScreenRatio::Current();
  // Here a is the upper bound and b the lower, the reverse of GetCurrentRatioType. The bands are
  // the same, but ratios outside them fall to Android.
  float a = r + ScreenRatio::Tolerance, b = r - ScreenRatio::Tolerance;
  if (Within(ScreenRatio::R_4_3, b, a))
    m_Device = DEVICE::Ipad;
  else if (Within(ScreenRatio::R_16_9, b, a) || (ScreenRatio::R_4_3 <= b && a <= ScreenRatio::R_16_9))
    m_Device = DEVICE::Android;
  else if (Within(ScreenRatio::R_39_18, b, a) || (ScreenRatio::R_16_9 <= b && a <= ScreenRatio::R_39_18))
    m_Device = DEVICE::IphoneX;
  else
    m_Device = DEVICE::Android;
}

void CameraMultiResolution_2::SetOrthographicSize(float _Value) {
  if (Camera* cam = m_Camera.get()) cam->orthographicSize(_Value);
}

void CameraMultiResolution_2::SetPosCamera(Vec2 _Pos) {
  if (Camera* cam = m_Camera.get()) {
    Vec3 p = cam->transform()->position();
    cam->transform()->position({_Pos.x, _Pos.y, p.z});
  }
}

void CameraMultiResolution_2::SetColor(Color _Value) {
  if (Camera* cam = m_Camera.get()) cam->backgroundColor(_Value);
}

float CameraMultiResolution_2::GetSizeCamera() const {
  Camera* cam = m_Camera.get();
  return cam ? cam->orthographicSize() : 0.f;
}

void CameraMultiResolution_2::ZoomCamera(Vec3 _Pos, float _SizeZoom, float _SpeedZoom, float _SpeedMove,
                                         Action _Action) {
  Camera* cam = m_Camera.get();
  if (!cam) return;
  // Both speeds are durations, so larger is slower. The action runs when the move ends, even if a
  // longer zoom is still going; with no camera it is not run at all.
  TweenPosXY(cam->transform(), _Pos, _SpeedMove).OnComplete(std::move(_Action));
  TweenCameraSize(cam, _SizeZoom, _SpeedZoom);
}

void CameraMultiResolution_2::MoveCamera(Vec3 _Pos, float _Speed, Action _Action) {
  if (Camera* cam = m_Camera.get()) TweenPosXY(cam->transform(), _Pos, _Speed).OnComplete(std::move(_Action));
}

void CameraMultiResolution_2::ResetZoomCamera(float _SpeedZoom, float _SpeedMove) {
  Camera* cam = m_Camera.get();
  if (!cam) return;
  TweenCameraSize(cam, m_SizeDefault, _SpeedZoom).SetEase(Ease::Linear);
  // Moves to the whole stored position, z included, so a value given to p_PosDefault must carry
  // the camera's z.
  Tweens::DOMove(cam->transform(), m_PosDefault, _SpeedMove).SetEase(Ease::Linear);
}

void CameraMultiResolution_2::Fields(FieldList<CameraMultiResolution_2>& f) {
  f.add("m_PlayOnAwake", &CameraMultiResolution_2::m_PlayOnAwake)
      .add("m_IsInitPosX", &CameraMultiResolution_2::m_IsInitPosX)
      .add("m_IsGetDevice", &CameraMultiResolution_2::m_IsGetDevice)
      .add("p_IsIphoneX", &CameraMultiResolution_2::p_IsIphoneX);
}

// ---- CameraZoomCtr ----

void CameraZoomCtr::Awake() {
  if (!ST_Instance) ST_Instance = this;
  m_MainCamera = OwnOrMainCamera(this);
}

void CameraZoomCtr::Start() {
  if (!m_MainCamera) m_MainCamera = Camera::main();
  // The size ResetCamera zooms back to; until this runs or p_SizeDefault sets it, it is 0.
  if (Camera* cam = m_MainCamera.get()) m_SizeDefault = cam->orthographicSize();
}

void CameraZoomCtr::OnDestroy() {
  if (ST_Instance.get() == this) ST_Instance.reset();
}

void CameraZoomCtr::ZoomCamera(Vec3 _Pos, float _SizeZoom, Action _Action) {
  ZoomCamera(_Pos, _SizeZoom, m_SpeedZoom, std::move(_Action));
}

void CameraZoomCtr::ZoomCamera(Vec3 _Pos, float _SizeZoom, float _Speed, Action _Action) {
  // A new zoom never stops a running one: both run to their ends.
  TweenPosXY(transform(), _Pos, _Speed).OnComplete(std::move(_Action));
  // The size change goes to the camera, while the move above goes to this component's own
  // transform, which may be another object when the main camera was the fallback. Without a camera
  // the move and its action still run.
  TweenCameraSize(m_MainCamera.get(), _SizeZoom, _Speed);
}

void CameraZoomCtr::MoveCamera(Vec3 _Pos, float _Speed, Action _Action) {
  TweenPosXY(transform(), _Pos, _Speed).OnComplete(std::move(_Action));
}

void CameraZoomCtr::ResetCamera() {
  TweenCameraSize(m_MainCamera.get(), m_SizeDefault, m_SpeedZoom).SetEase(Ease::Linear);
  // The target is the fixed point (0, 0), not the position the object had at the start.
  TweenPosXY(transform(), {0, 0, 0}, m_SpeedZoom).SetEase(Ease::Linear);
}

float CameraZoomCtr::GetSizeCamera() const {
  Camera* cam = m_MainCamera.get();
  return cam ? cam->orthographicSize() : 0.f;
}

void CameraZoomCtr::Fields(FieldList<CameraZoomCtr>& f) { f.add("m_SpeedZoom", &CameraZoomCtr::m_SpeedZoom); }

ZS_COMPONENT(CCameraMultipleResolution)
ZS_COMPONENT(CMultipleResolutionManager)
ZS_COMPONENT(ScaleMultiResolution)
ZS_COMPONENT(CameraMultiResolution_2)
ZS_COMPONENT(CameraZoomCtr)
