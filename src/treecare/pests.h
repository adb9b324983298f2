// The two hand tasks of tree care: the hand (HandInsectCtr), the insects it picks off the tree
// and the birds it chases away. Positions are world units of the scene (its top edge used here
// is y = 749); speeds in units per second.
//
//   hand    idle -> travelling to a tapped point (4700 units/s) -> idle; a 0.6 s grab after
//           each catch, during which presses do not move it. It catches nothing before Init,
//           nor while travelling: a tap sends it, a drag carries it.
//   insect  on the tree -> caught (0.3 s) -> flies off the top -> parked and hidden; the last
//           one ends the task.
//   bird    flying in -> landing -> pecking (hint target, happy sound every 3 s) -> caught
//           (0.3 s) -> startled (1 s) -> flying away -> hidden; the last one startled ends
//           the task.
//
// Contacts: a 2D trigger overlap with an object named "Hand". A press right on an insect or a
// bird only plays "jump-01".
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class Animator;
}
class ClickEvent;
class SpineControll;

class HandInsectCtr : public zs::Component {
 public:
  static inline const std::string NameHand = "Hand";
  /// Animator state (trigger) of the grab.
  static inline const std::string TriggerActive = "IsActive";
  static constexpr float kGrabSeconds = 0.6f;

  /// The first hand made (cleared when it is destroyed).
  static HandInsectCtr* ST_Instance() { return s_Instance.get(); }

  /// Playing its grab; presses do not move it meanwhile.
  bool p_IsActive = false;
  zs::Ref<zs::Animator> m_Animator;
  zs::Ref<ClickEvent> m_ClickEvent;
  /// Units per second towards a tapped point.
  float m_Speed = 4700;
  bool m_IsInit = false;
  bool m_IsMove = false;
  bool m_IsDrag = false;
  zs::Vec3 m_PosTarget{0, 0, 0};

  void Init() { m_IsInit = true; }
  void ActiveHand();
  void PlayAnimHand();
  /// Initialised and not travelling: a contact may catch.
  bool ActiveCheckTrigger() const { return m_IsInit && !m_IsMove; }
  void Down() {}
  void Up() {}
  void Drag(zs::Vec3 _Pos);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  static void Fields(zs::FieldList<HandInsectCtr>& f);

 private:
  static inline zs::Ref<HandInsectCtr> s_Instance;
};

class Insect : public zs::Component {
 public:
  static constexpr float kTopY = 749;
  static inline const zs::Vec3 kParkPosition{1400, 100, 0};
  /// Per frame while flying away (not scaled by time).
  static inline const zs::Vec3 kFlyStep{-10, 65, 0};

  bool m_IsActive = false;
  bool m_IsFlyEnd = false;
  bool p_IsActive() const { return m_IsActive; }
  /// Back to resting on the tree (a new task places it again).
  void ResetInsect();

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const zs::PointerEventData&) override;
  void OnTriggerEnter2D(zs::Collider2D* other) override { Touch(other); }
  void OnTriggerStay2D(zs::Collider2D* other) override { Touch(other); }
  void Update() override;
  static void Fields(zs::FieldList<Insect>& f);

 private:
  void Touch(zs::Collider2D* other);
};

#define ZS_ANIM_BIRD_LIST(X)    \
  X(Zestrels_TakeCare_Chim_Bay) \
  X(Zestrels_TakeCare_Chim_BiDuoi) X(Zestrels_TakeCare_Chim_DapXuong) X(Zestrels_TakeCare_Chim_GoGo)

class Bird : public zs::Component {
 public:
  /// Flying, being chased, landing, pecking.
  ZS_ENUM_NESTED(ANIM_BIRD, ZS_ANIM_BIRD_LIST)
  static constexpr float kHappyEvery = 3;
  static constexpr float kFlyAwaySpeed = 700;
  static inline const zs::Vec3 kStartle{-100, 100, 0};

  /// Set by the manager: fly in when first run, the perch, the escape side (1 or 2).
  bool p_Chimbay = false;
  zs::Vec3 p_Position{0, 0, 0};
  int p_IdBird = 1;
  zs::Ref<SpineControll> m_AnimControll;
  float m_journeyLength = 0;
  float m_fracJourney = 0;
  float m_StartTime = 0;
  bool m_ChimBay = false;
  bool m_Vacham = false;
  bool m_chimbitat = false;
  bool m_Chimbaydi = false;
  bool m_IsUpdateSoundHappy = false;
  float m_TimerTestPlaySoundHappy = kHappyEvery;
  zs::Vec3 m_vitribaydi1{2000, 571, 0}, m_vitribaydi2{-2000, 571, 0};
  bool m_IsTutorial = false;
  bool m_IsActive = false;

  bool p_IsTutorial() const { return m_IsTutorial; }
  bool p_IsActive() const { return m_IsActive; }
  /// Plays `_Anim` on track 0 at the end of the frame.
  void ChangeAnim(ANIM_BIRD _Anim, bool _Loop);
  /// Starts the flight in towards p_Position (what the first run does; again for a later task).
  void BeginFlight();

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const zs::PointerEventData&) override;
  void OnTriggerEnter2D(zs::Collider2D* other) override { Touch(other); }
  void OnTriggerStay2D(zs::Collider2D* other) override { Touch(other); }
  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<Bird>& f);

 private:
  void Touch(zs::Collider2D* other);
  void OnLanded();
  /// Turns the bird towards a move of `dx` along x.
  void Face(float dx);
  bool m_Started = false;
};

ZS_ENUM_TRAITS(Bird::ANIM_BIRD, ZS_ANIM_BIRD_LIST)
