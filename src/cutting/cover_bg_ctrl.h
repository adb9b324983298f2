// CoverBGCtrl: a full-screen sprite that darkens the background while the finished dish is
// revealed. Active fades it in to its first-run colour (alpha 1), DeActive fades it out, each
// over 1.5 s (Linear), then runs the callback.
//
// StartZoomAndCover: the reveal most fruits end with. The camera zooms onto `posZoom` (size
// 370, "Zoom-Out-01"); on arrival the cover fades in; when covered `covered` runs (the
// controller shows its dish there); the cover fades out and `clear` runs (the ending).
// Nothing happens without `posZoom`; without a cover the chain stops at the cover step.
//
// Content sets: a SpriteRenderer on the same object (its colour when first run is the cover's).
#pragma once

#include "platform/content/fields.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class SpriteRenderer;
}

class CoverBGCtrl : public zs::Component {
 public:
  /// Seconds of each fade.
  static constexpr float kTimeFade = 1.5f;

  /// Set at creation when no live one exists, cleared when destroyed.
  static inline zs::Ref<CoverBGCtrl> ST_Instance;

  zs::Ref<zs::SpriteRenderer> m_Rd;
  zs::Color m_Color = zs::Color::White();

  void Active(zs::Action _Action);
  void DeActive(zs::Action _Action);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CoverBGCtrl>& f) { (void)f; }

 private:
  void FadeTo(float alpha, zs::Action done);
};

/// Camera size of the zoom onto the finished dish.
inline constexpr float kSizeZoomResult = 370;

/// The zoom-and-cover reveal (see above). `owner` bounds the callbacks' life.
void StartZoomAndCover(zs::Component* owner, zs::Transform* posZoom, zs::Action covered, zs::Action clear);
