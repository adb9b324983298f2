// Screen fitting: the game is laid out for a 4:3 screen; these components fit the camera and
// the content to the device's aspect ratio when a scene starts, and CameraZoomCtr moves and
// zooms the camera during play. Sizes are orthographic half-heights in world units; a camera
// move never changes its z.
#pragma once

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

#define ZS_SCREEN_RATIO_TYPE_LIST(X) X(R_4_3) X(R_16_9) X(R_39_18) X(Others)
#define ZS_MOVE_DIRECTION_LIST(X) \
  X(NONE) X(UP) X(DOWN) X(LEFT) X(RIGHT) X(LEFT_UP) X(LEFT_DOWN) X(RIGHT_UP) X(RIGHT_DOWN)
#define ZS_DEVICE_LIST(X) X(Ipad) X(IphoneX) X(Android)

/// The screen class by aspect ratio (not the hardware).
ZS_ENUM(DEVICE, ZS_DEVICE_LIST)

/// Aspect-ratio reference values (width / height) and the comparison tolerance.
struct ScreenRatio {
  static constexpr float R_4_3 = 1.3333334f;
  static constexpr float R_16_9 = 1.7777778f;
  static constexpr float R_39_18 = 2.1666667f;
  static constexpr float Tolerance = 0.01f;
  /// Screen width / height of the current world.
  static float Current();
};

/// Fits an orthographic camera's size to the screen and moves it by the size difference.
class CCameraMultipleResolution : public zs::Component {
 public:
  ZS_ENUM_NESTED(ScreenRatioType, ZS_SCREEN_RATIO_TYPE_LIST)
  ZS_ENUM_NESTED(MoveDirection, ZS_MOVE_DIRECTION_LIST)

  zs::Vec2 p_OrthographicSizeRangeV2{576, 768};
  zs::Vec2 p_TargetAspectRatioV2{4, 3};
  float p_TargetOrthographicSize = 768;
  bool p_IsCustomPos = false;
  zs::Vec3 p_Ratio_4_3_CustomPos, p_Ratio_16_9_CustomPos, p_Ratio_39_18_CustomPos;
  MoveDirection p_MoveDirection = MoveDirection::NONE;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  void Init();
  void AdjustOrthorgraphicSize();
  void MoveCamera();
  /// Screen class of a width / height ratio.
  static ScreenRatioType GetCurrentRatioType(float r);
  float GetCurrentAspectRatio() const { return ScreenRatio::Current(); }
  float GetTargetAspectRatio() const { return p_TargetAspectRatioV2.x / p_TargetAspectRatioV2.y; }
  /// World units between the target size and the fitted size.
  float OrthographicDiff() const { return m_OrthographicDiff; }
  ScreenRatioType ScreenRatio_Type() const { return m_CurScreenRatioType; }
  /// Screen pixels of width gained or lost by the fit.
  float WidthSizeDiff() const { return m_WidthSizeDiff; }

  static void Fields(zs::FieldList<CCameraMultipleResolution>& f);

 private:
  zs::Ref<zs::Camera> m_Camera;
  ScreenRatioType m_CurScreenRatioType = ScreenRatioType::R_4_3;
  float m_OrthographicDiff = 0;
  float m_WidthSizeDiff = 0;
};

/// Shows the content root made for the screen class.
class CMultipleResolutionManager : public zs::Component {
 public:
  zs::Ref<zs::GameObject> p_ScreenRatio_4_3, p_ScreenRatio_16_9, p_ScreenRatio_39_18;
  zs::Ref<CCameraMultipleResolution> p_CameraMultipleResolution;

  void Start() override { SetupGameContent(); }
  bool WantsUpdate() const override { return false; }
  void SetupGameContent();
  static void Fields(zs::FieldList<CMultipleResolutionManager>& f);
};

/// Scales its object by the factor set for the screen class.
class ScaleMultiResolution : public zs::Component {
 public:
  float scaleRatio_4_3 = 1, scaleRatio_16_9 = 1, scaleRatio_19_9 = 1;
  void Awake() override;
  bool WantsUpdate() const override { return false; }
  /// The factor for a width / height ratio.
  float ScaleFor(float r) const;
  static void Fields(zs::FieldList<ScaleMultiResolution>& f);
};

/// The main camera's fitter used by most activity scenes, with zoom and move helpers.
class CameraMultiResolution_2 : public zs::Component {
 public:
  static inline zs::Ref<CameraMultiResolution_2> St_Instance;

  // Set in the scene.
  bool m_PlayOnAwake = false, m_IsInitPosX = false, m_IsGetDevice = false;
  bool p_IsIphoneX = false;

  // Computed.
  float p_scaleRatio = 1;
  DEVICE p_Device() const { return m_Device; }
  float p_OrthographicSize() const { return m_OrthographicSize; }
  float p_SizeDefault() const { return m_SizeDefault; }
  void p_SizeDefault(float v) { m_SizeDefault = v; }
  zs::Vec3 p_PosDefault() const { return m_PosDefault; }
  void p_PosDefault(zs::Vec3 v) { m_PosDefault = v; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  void SetSizeCamera();
  /// Half the width visible beyond a 4:3 frame, in whole world units.
  float GetDisX() const;
  void GetDevice();
  void SetOrthographicSize(float _Value);
  void SetPosCamera(zs::Vec2 _Pos);
  void SetColor(zs::Color _Value);
  float GetSizeCamera() const;
  void ZoomCamera(zs::Vec3 _Pos, float _SizeZoom, float _SpeedZoom, float _SpeedMove, zs::Action _Action);
  void MoveCamera(zs::Vec3 _Pos, float _Speed, zs::Action _Action);
  void ResetZoomCamera(float _SpeedZoom, float _SpeedMove);

  zs::Camera* camera() const { return m_Camera.get(); }
  static void Fields(zs::FieldList<CameraMultiResolution_2>& f);

 private:
  zs::Ref<zs::Camera> m_Camera;
  DEVICE m_Device = DEVICE::Ipad;
  float m_OrthographicSize = 0;
  float m_SizeDefault = 0;
  zs::Vec3 m_PosDefault;
};

/// Moves and zooms the camera to frame something, and back.
class CameraZoomCtr : public zs::Component {
 public:
  static inline zs::Ref<CameraZoomCtr> ST_Instance;

  /// Seconds of zooms and moves (set in the scene).
  float m_SpeedZoom = 1;
  void p_SpeedZoom(float v) { m_SpeedZoom = v; }
  float p_SizeDefault() const { return m_SizeDefault; }
  void p_SizeDefault(float v) { m_SizeDefault = v; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  /// Moves to (_Pos.x, _Pos.y) and zooms to `_SizeZoom` over m_SpeedZoom seconds; `_Action`
  /// runs when the move ends.
  void ZoomCamera(zs::Vec3 _Pos, float _SizeZoom, zs::Action _Action);
  void ZoomCamera(zs::Vec3 _Pos, float _SizeZoom, float _Speed, zs::Action _Action);
  void MoveCamera(zs::Vec3 _Pos, float _Speed, zs::Action _Action);
  /// Back to the default size at (0, 0), Linear.
  void ResetCamera();
  float GetSizeCamera() const;

  static void Fields(zs::FieldList<CameraZoomCtr>& f);

 private:
  zs::Ref<zs::Camera> m_MainCamera;
  float m_SizeDefault = 0;
};

ZS_ENUM_TRAITS(CCameraMultipleResolution::ScreenRatioType, ZS_SCREEN_RATIO_TYPE_LIST)
ZS_ENUM_TRAITS(CCameraMultipleResolution::MoveDirection, ZS_MOVE_DIRECTION_LIST)
