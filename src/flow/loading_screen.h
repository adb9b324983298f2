// The loading screen shown under a covering transition: the boat character and the sea
// threats travelling along drawn paths. The transition service decides when they show.
// Positions are anchored UI positions in canvas units; speeds in canvas units per second.
#pragma once

#include <vector>

#include "frame/boot/enum_collection.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

#define ZS_MARLOWIN_SKIN_LIST(X) X(Boat_1) X(Boat_2) X(Boat_3) X(Boat_4) X(Boat_5)
#define ZS_THREAT_TYPE_LIST(X) X(Dorsal_Fin) X(Hungry_Shark) X(Tentacle)
#define ZS_MOVEMENT_TYPE_LIST(X) X(Continuous) X(Yoyo) X(Once)

/// The boat character ("MainChar"); its skeleton is on the child "Marlowin".
class CLoadingCharController : public zs::Component {
 public:
  /// Skin names of the character's skeleton.
  ZS_ENUM_NESTED(MarlowinSkin, ZS_MARLOWIN_SKIN_LIST)

  zs::Ref<zs::SkeletonGraphic> m_SkeGraphic;

  void Awake() override { Init(); }
  bool WantsUpdate() const override { return false; }

  /// Finds the skeletal graphic on the child "Marlowin".
  void Init();
  /// Plays the animation on track 0; nothing without the graphic.
  void ChangeAnim(ENumCollection::MarlowinAnim anim, bool isLoop);
  /// A uniformly chosen boat skin ("Boat_5" when the skeleton lacks the one chosen), then the
  /// set-up pose.
  void RandomSkin();
};

/// One sea threat ("Controller" of a threat): follows its path while shown.
class CLoadingThreatController : public zs::Component {
 public:
  ZS_ENUM_NESTED(ThreatType, ZS_THREAT_TYPE_LIST)
  ZS_ENUM_NESTED(MovementType, ZS_MOVEMENT_TYPE_LIST)

  // Set in the template.
  MovementType m_MovementType = MovementType::Continuous;
  ThreatType m_ThreatType = ThreatType::Hungry_Shark;
  /// Canvas units per second.
  float m_MovementSpeed = 400;
  /// How far a dorsal fin rises (sinks when negative) when shown, canvas units.
  float m_MovementOffsetY = 0;

  // Found at creation.
  zs::Ref<zs::RectTransform> m_ThreatRectTrans;
  zs::Ref<zs::RectTransform> m_WaterChunkRectTrans;
  zs::Ref<zs::Image> m_WaterChunkImg;
  zs::Ref<zs::Image> m_WaterCoverImg;

  std::vector<zs::Vec2> m_PathPointList;
  zs::Vec3 m_DefaultThreatAnchorPos;
  zs::Vec3 m_DefaultWaterAnchorPos;
  zs::Tween m_StartMovementTweener;
  bool m_StartMovement = false;
  int m_PathPointIndex = 0;
  int m_MovementIndexDir = 1;

  void Awake() override { Init(); }
  void OnEnable() override;
  void Start() override;
  void Update() override { UpdateMovement(); }

  /// Records the set-up; an m_MovementType outside the list is reported and never moves.
  void Init();
  /// Shows or hides the threat and its water chunk.
  void EnableGO(bool enable);
  void SetPathPoints(std::vector<zs::Vec2> points) { m_PathPointList = std::move(points); }
  /// The water chunk's colour, and the water cover's when there is one.
  void SetWaterChunkColor(zs::Color color);
  /// Back to the start of the path and the recorded positions.
  void ResetData();
  /// One frame of travel along the path.
  void UpdateMovement();

  static void Fields(zs::FieldList<CLoadingThreatController>& f);

 private:
  /// Finds the water chunk and its cover once; safe before creation (the service colours
  /// threats it has not shown yet).
  void FindParts();
  void FaceRight(bool right);
};

ZS_ENUM_TRAITS(CLoadingCharController::MarlowinSkin, ZS_MARLOWIN_SKIN_LIST)
ZS_ENUM_TRAITS(CLoadingThreatController::ThreatType, ZS_THREAT_TYPE_LIST)
ZS_ENUM_TRAITS(CLoadingThreatController::MovementType, ZS_MOVEMENT_TYPE_LIST)
