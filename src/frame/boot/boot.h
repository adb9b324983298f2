// Boot: the process settings applied at start (GameSettings) and the logo scene (Logo).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"

/// Applies the process-wide settings at creation: vertical sync off, 60 frames a second, the
/// screen never sleeps. The settings stay after its scene is gone.
class GameSettings : public zs::Component {
 public:
  void Awake() override { SetupData(); }
  bool WantsUpdate() const override { return false; }

  void SetupData();
  /// Vertical sync off (sync count 0): frames are paced by the frame limiter.
  void SetVsyncMode();
  /// 30 frames a second when `enable`, 60 otherwise.
  void SetPowerSavingMode(bool enable);
  /// The device never dims or locks while the game runs.
  void SetSleepingMode();
  /// Pauses every sound where it is when `enable` is false; resumes them when true.
  void SetSoundMode(bool enable);
  void SetNewsMode(bool enable);
  void SetNotificationMode(bool enable);

  /// Settings as last applied (process-wide).
  static int vSyncCount() { return s_VSyncCount; }
  static bool neverSleep() { return s_NeverSleep; }

 private:
  static inline int s_VSyncCount = 0;
  static inline bool s_NeverSleep = true;
};

/// The start scene's logo: when its animation first completes, the intro loads.
class Logo : public zs::Component {
 public:
  /// The logo animation; skeleton, animation and looping are set with the scene.
  zs::Ref<zs::SkeletonAnimation> skeAnim;

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<Logo>& f);

 private:
  bool m_Loading = false;
};
