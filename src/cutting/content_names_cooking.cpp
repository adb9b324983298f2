// Names the cutting scene's code asks the content for: every clip CookingManager plays through
// the scene's bank (the combo voices by number), the scene itself, and the objects the tracer,
// the knives and the autoplay player look up.
#include <string>

#include "cutting/check_cut_ctr.h"
#include "cutting/check_cut_manager.h"
#include "cutting/cooking_manager.h"
#include "cutting/knife_cooking_ctr.h"
#include "platform/content/contract.h"

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  using M = CookingManager;
  for (const std::string* clip :
       {&M::ClipTake, &M::ClipSlip, &M::ClipJump, &M::ClipJumpShort, &M::ClipZoom, &M::ClipZoomOut, &M::ClipShowPlate,
        &M::ClipEffect, &M::ClipWin, &M::ClipExactly, &M::ClipTutorialCut, &M::ClipCutFruit1, &M::ClipCutFruitVertical,
        &M::ClipCutFruitHorizontal})
    n.Clip("CookingManager", "AudioMNFruit", *clip);
  for (int i = 0; i <= M::kMaxSoundCombo; ++i)
    n.Clip("CookingManager", "AudioMNFruit", M::ClipComboPrefix + std::to_string(i));
  n.Scene("Zestrels_MNG_Cooking", "CookingManager::ResetScene");

  // Without the knife's grab area the tracer does nothing; without the knife nothing is armed.
  n.Required("CheckCutManager", "m_BoxKnife");
  n.Required("CheckCutManager", "m_Knife", "KnifeCookingCtr");
  n.Required("CheckCutManager", "m_Dot", "AnimDotCtr");
  n.Required("CheckCutCtr", "m_Dot", "AnimDotCtr");
  n.Child("CheckCutCtr", "", "BoxCollider2D");
  n.Required("KnifeCookingCtr", "m_Skin");
  n.Required("KnifeCookingCtr", "m_Hand");
  n.Required("AnimDotCtr", "m_Skin0");
  n.Required("AnimDotCtr", "m_Skin1");
  n.Required("AnimDotCtr", "m_Skin2");
  // The autoplay player (src/app/play_cutting.cpp) reads the scene by these names.
  for (const char* path : {"CheckCutManager", "Knife", "Knife/Skin", "Board"})
    n.Object("scenes/Zestrels_MNG_Cooking", path, "the cutting scene's autoplay player");
});
