// DragItem: a piece the finger carries in the juice and popsicle activities (plate, milk, jug
// handle). Through its click event it follows the finger, keeping its own depth so it stays in
// front of what it crosses, and goes back to where it started when let go, until the activity
// marks it complete. What a press does is each piece's own (Down).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class ClickEvent;

class DragItem : public zs::Component {
 public:
  /// Once set, the piece ignores the finger and stays where it is.
  bool p_IsComplete = false;
  zs::Ref<ClickEvent> m_ClickEvent;
  /// Where the piece stood when the scene started.
  zs::Vec3 m_PosStart;

  virtual void Down() {}
  void Drag(zs::Vec3 _Pos);
  void Up();

  /// Hooks the click event's press, drag and release; remembers the start.
  void Start() override;
  bool WantsUpdate() const override { return false; }

 protected:
  /// The click event defaults to the piece's own.
  void UseOwnClickEvent();
};
