/*
 * Shows, moves and hides one hand object, reached through ST_Instance. The hand is either placed
 * at a world position and updated from there, or attached to another transform that it then
 * follows. Without m_HandActive the hand calls do nothing.
 */
#include "cutting/hand_cooking_ctr.h"

#include "menus/tutorial_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

using namespace zs;

void HandCookingCtr::Fields(FieldList<HandCookingCtr>& f) { f.add("m_HandActive", &HandCookingCtr::m_HandActive); }

void HandCookingCtr::Awake() {
  // The first instance to wake keeps the slot; later ones do not replace it.
  if (!ST_Instance) ST_Instance = this;
}

void HandCookingCtr::ActiveHandPick(Vec3 _Pos) {
  if (Transform* hand = m_HandActive.get()) {
    hand->position(_Pos);
    hand->gameObject()->SetActive(true);
  }
  // Outside the check above, so the tutorial hand is put away even when this hand is not set.
  if (TutorialCtr* tut = TutorialCtr::ST_Instance()) tut->DeActiveHand();
}

void HandCookingCtr::UpdateHandPick(Vec3 _Pos) {
  if (Transform* hand = m_HandActive.get()) hand->position(_Pos);
}

void HandCookingCtr::DeActiveHandPick() {
  if (Transform* hand = m_HandActive.get()) hand->gameObject()->SetActive(false);
}

void HandCookingCtr::SetParentHand(Transform* _Parent) {
  Transform* hand = m_HandActive.get();
  if (!hand) return;
  if (_Parent) {
    hand->SetParent(_Parent);
    // Cleared after re-parenting, so the hand sits exactly on its new parent with no leftover
    // offset or turn.
    hand->localPosition({0, 0, 0});
    hand->localEulerAngles({0, 0, 0});
    hand->gameObject()->SetActive(true);
  } else {
    hand->SetParent(transform());
    hand->gameObject()->SetActive(false);
  }
}

ZS_COMPONENT(HandCookingCtr)
