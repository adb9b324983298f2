/*
 * Poses one knife rig for each line to be cut. The Setupknife methods all go through Arm, which
 * records and applies the root's pose; straight lines put the pictures back where Start found
 * them, while peel lines move them to the m_PosLC offsets and clone a mask. m_MaskActive carries
 * that clone from SetupknifeCutPeel to GetMaskComplete. Start must run before any line is armed,
 * or the rest positions would be missing or already shifted.
 */
#include "cutting/knife_cooking_ctr.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

using namespace zs;

void KnifeCookingCtr::Fields(FieldList<KnifeCookingCtr>& f) {
  f.add("m_Skin", &KnifeCookingCtr::m_Skin)
      .add("m_Hand", &KnifeCookingCtr::m_Hand)
      .add("m_Mask", &KnifeCookingCtr::m_Mask)
      .add("m_PosMask", &KnifeCookingCtr::m_PosMask)
      .add("m_PosLCSkinCutPeel", &KnifeCookingCtr::m_PosLCSkinCutPeel)
      .add("m_PosLCHandCutPeel", &KnifeCookingCtr::m_PosLCHandCutPeel);
}

void KnifeCookingCtr::Awake() {
  // The first live instance keeps the role; a later duplicate does not replace it.
  if (!ST_Instance) ST_Instance = this;
}

void KnifeCookingCtr::Start() {
  if (GameObject* hand = m_Hand.get()) m_PosHandStart = hand->transform()->localPosition();
  if (GameObject* skin = m_Skin.get()) m_PosKnifeStart = skin->transform()->localPosition();
}

void KnifeCookingCtr::Arm(Vec3 _Pos, float _RotateZ) {
  m_PosStart = _Pos;
  m_RotateStart = {0, 0, _RotateZ};
  transform()->position(m_PosStart);
  transform()->eulerAngles(m_RotateStart);
}

void KnifeCookingCtr::ArmStraight(Vec3 _Pos, float _RotateZ) {
  // The pictures go back to their rest places: a peel line may have moved them.
  if (GameObject* skin = m_Skin.get()) skin->transform()->localPosition(m_PosKnifeStart);
  if (GameObject* hand = m_Hand.get()) hand->transform()->localPosition(m_PosHandStart);
  Arm(_Pos, _RotateZ);
  if (GameObject* hand = m_Hand.get()) hand->SetActive(true);
  if (GameObject* skin = m_Skin.get()) skin->SetActive(true);
}

void KnifeCookingCtr::SetupknifeVer(Vec3 _Pos) { ArmStraight(_Pos, kRotateVer); }
void KnifeCookingCtr::SetupknifeHor(Vec3 _Pos) { ArmStraight(_Pos, kRotateHor); }

void KnifeCookingCtr::SetupknifeCutPeel(Vec3 _Pos, int _Index) {
  Arm(_Pos, kRotatePeel);
  if (GameObject* skin = m_Skin.get()) {
    skin->transform()->localPosition(m_PosLCSkinCutPeel);
    skin->SetActive(true);
  }
  if (GameObject* hand = m_Hand.get()) {
    hand->transform()->localPosition(m_PosLCHandCutPeel);
    hand->SetActive(true);
  }
  GameObject* tpl = m_Mask.get();
  if (!tpl) return;
  GameObject* mask = Instantiate(tpl, m_PosMask.get());
  if (!mask) return;
  m_MaskActive = mask;
  // The template is kept hidden in the scene; its clone shows only the strip of this line.
  mask->SetActive(true);
  // _Index is the strip's position among the template's children, so reordering them changes which
  // strip a line uncovers.
  if (Transform* strip = mask->transform()->GetChild(_Index)) strip->gameObject()->SetActive(true);
  mask->transform()->localPosition({0, 0, 0});
  // Under a parent turned by kRotatePeel, 80 - 80 = 0 leaves the mask unrotated in the world.
  mask->transform()->localEulerAngles({0, 0, kRotateMask});
}

void KnifeCookingCtr::ActiveKnife(bool _IsActive) {
  GameObject* hand = m_Hand.get();
  GameObject* skin = m_Skin.get();
  if (!hand || !skin) return;
  hand->SetActive(_IsActive);
  skin->SetActive(_IsActive);
}

void KnifeCookingCtr::GetMaskComplete() {
  GameObject* mask = m_MaskActive.get();
  if (!mask) return;
  // Detached with its world placement kept, so the strip stays behind when its former parent moves
  // on to the next line; a mask at y 250 then drops to 150.
  mask->transform()->SetParent(nullptr, true);
  Vec3 p = mask->transform()->position();
  mask->transform()->position({p.x, p.y - kMaskDrop, p.z});
}

ZS_COMPONENT(KnifeCookingCtr)
