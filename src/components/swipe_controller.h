// SwipeController: a carousel of cards in depth, swiped sideways with the primary pointer.
// Cards recede (z grows with |x|) and turn about the vertical axis as they leave the centre;
// a release flings them with decaying speed, then the card nearest the centre glides to rest.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class SwipeController : public zs::Component {
 public:
  /// The cards, in carousel order (set in the scene).
  std::vector<zs::Ref<zs::GameObject>> p_CardList;

  /// Index of the card nearest the centre.
  int CurMainCardIndex() const { return m_CurMainCardIndex; }
  bool DoMoveToDefaultPos() const { return m_DoMoveToDefaultPos; }
  bool DoMoveWithForce() const { return m_DoMoveWithForce; }
  /// Set when a drag has moved the cards; readers clear it after ignoring the release as a tap.
  bool IsScroll() const { return m_IsScroll; }
  void IsScroll(bool v) { m_IsScroll = v; }

  /// Depth of a card at world x: 0.6911111 x |x| - 122.
  static float DepthAt(float x);
  /// Turn about the vertical axis (degrees) of a card at world x.
  float RotationAt(float x) const;

  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<SwipeController>& f);

  // Pointer positions in screen pixels.
  zs::Vec3 m_StartMousePos;
  zs::Vec3 m_DragPos;
  zs::Vec3 m_DefaultPos{0, 0, -122};
  zs::Vec3 m_TocuhPos;
  /// World units per unit of scaled pointer movement.
  float m_MovementSpeed = 1.4f;
  float m_RotationSpeed = 10;
  /// Units per second of the return to rest.
  float m_MoveToDefaultPosSpeed = 900;
  /// Design width (pixels) the pointer movement is scaled to.
  float m_MovementFactor = 600;
  float m_MovementRatio = 1;
  /// Remaining fling speed (scaled pointer units per frame); negative goes left.
  float m_xForce = 0;
  bool m_IsNegativeForce = false;
  /// Smallest and largest turn about the vertical axis, degrees.
  zs::Vec2 m_RotationRange{-75, 75};
  /// World x range over which the turn grows linearly.
  zs::Vec2 m_RotationZone{-550, 550};
  int m_CurMainCardIndex = 1;
  bool m_CanSwipeLeft = false, m_CanSwipeRight = false;
  bool m_DoMoveToDefaultPos = false;
  bool m_DoMoveWithForce = false;

 private:
  void FindMainCard();
  void MoveCards(float step);
  void RotateCards();
  void MoveToDefault();
  bool m_IsScroll = false;
};
