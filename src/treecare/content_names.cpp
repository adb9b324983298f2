// Names the tree-care code asks the content for: each fruit's tree and icon animations, the
// birds' animations, the balloons' skins and pictures, the children the manager looks up, the
// hand's grab state and every clip the activity plays.
#include <cctype>

#include "frame/data_ctr.h"
#include "platform/content/contract.h"
#include "treecare/bubbles.h"
#include "treecare/manager_takecare.h"
#include "treecare/pests.h"
#include "treecare/tree_controll.h"

using zs::contract::At;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  using M = ManagerTakecare;
  for (std::string_view fruit : zs::EnumTraits<Fruit_Name>::names) {
    const Fruit_Name f = *zs::EnumParse<Fruit_Name>(fruit);
    const std::string name(fruit);
    n.Template(DataCtr::FruitTemplatePath(DataCtr::FruitTemplate::Tree, name), "ManagerTakecare::TreeGrows",
               "TreeControll");
    // Each tree template draws its fruit's tree and icon skeletons (care_tree_<fruit>, care_icon_<fruit>).
    const At tree = At::Asset("skeletons/care_tree_" + Lower(fruit));
    const bool noFun = f == Fruit_Name::Pineapple || f == Fruit_Name::Watermelon;
    for (int state = 1; state <= (noFun ? 4 : 3); ++state)
      n.Animation(tree, TreeControll::NameAnimGeneral + name + "_" + std::to_string(state));
    if (!noFun) n.Animation(tree, TreeControll::NameAnimGeneral + name + "_" + TreeControll::NameAnimFun);
    const At icon = At::Asset("skeletons/care_icon_" + Lower(fruit));
    for (std::string_view mood : zs::EnumTraits<M::AnimFruits>::names)
      n.Animation(icon, "Zestrels_" + name + "_Takecare_" + std::string(mood));
    n.Clip("ManagerTakecare", "AudioManager", M::ClipFruitPrefix + name);
    if (EffectBBCtr::UsesPicture(f))
      n.Child("EffectBBCtr", "**/" + name + EffectBBCtr::PictureSuffix);
    else
      n.Skin(At::Field("EffectBBCtr", "m_AnimBBFruitCtr"), EffectBBCtr::SkinPrefix + name);
  }

  // The tools' hold check tests the tree's box; the sprinkler and the atomizer carry the check.
  n.Child("TreeControll", M::NameBoxCheckComplete, "BoxCollider2D");
  n.Child("AnimSprinklerCtr", M::NameCheck, "CheckOnTreeTakecare");
  n.Child("AnimAtomizerCtr", M::NameCheck, "CheckOnTreeTakecare");
  n.Child("UmbrellaCtr", "", "ItemTakecareCtr");
  n.Child("UmbrellaCtr", "", "CircleCollider2D");
  n.Required("ManagerTakecare", "m_TargetTree");
  n.Required("ManagerTakecare", "m_RainCtr", "RainCtr");
  n.Required("RainCtr", "m_BoxCheckUmbrella", "BoxCollider2D");
  n.Object("scenes/Zestrels_Takecare", "CheckRain", "UmbrellaCtr::m_NameBoxCheckRain", "BoxCollider2D");
  n.Object("scenes/Zestrels_Takecare", HandInsectCtr::NameHand, "Insect and Bird contacts", "HandInsectCtr");

  // What the autoplay player of tree care (src/app/play_care.cpp) finds by name.
  const std::string scene = "scenes/Zestrels_Takecare", player = "the autoplay player of tree care";
  n.Object(scene, "Sprinkler", player, "AnimSprinklerCtr");
  n.Object(scene, "Umbrella", player, "UmbrellaCtr");
  n.Object(scene, "Atomizer", player, "AnimAtomizerCtr");
  n.Object(scene, "Rain/HintPoint", player);
  for (int i = 1; i <= M::kSumInsect; ++i) n.Object(scene, "Insect" + std::to_string(i), player, "Insect");
  for (int i = 1; i <= 3; ++i) n.Object(scene, "Bird" + std::to_string(i), player, "Bird");
  for (std::string_view fruit : zs::EnumTraits<Fruit_Name>::names)
    n.Object("Resources/" + DataCtr::FruitTemplatePath(DataCtr::FruitTemplate::Tree, std::string(fruit)), "PosCenter",
             player);

  for (std::string_view anim : zs::EnumTraits<Bird::ANIM_BIRD>::names)
    n.Animation(At::Field("Bird", "m_AnimControll"), anim);
  n.State(At::Field("HandInsectCtr", "m_Animator"), HandInsectCtr::TriggerActive);

  for (const std::string* clip :
       {&M::ClipInitTree, &M::ClipTreeGrows, &M::ClipRain, &M::ClipWater, &M::ClipThrow, &M::ClipJump,
        &M::ClipWoodpeckerSquek, &M::ClipWoodpeckerHappy, &M::ClipWoodpeckerScare, &M::ClipFinal, &M::ClipEndGame,
        &M::ClipBubble1, &M::ClipBubble2})
    n.Clip("ManagerTakecare", "AudioMNFruit", *clip);
});
