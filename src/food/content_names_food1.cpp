// Names the baking and cake-decoration code asks the content for: the oven's animations and
// skins, the clips, the pie and cake templates with the decorator each carries, the fields the
// steps cannot do without, and the fruits that borrow another fruit's pie or cake.
#include "food/baking_manager.h"
#include "food/baking_parts.h"
#include "food/cake_decor_manager.h"
#include "food/cake_decor_parts.h"
#include "platform/content/contract.h"

using zs::contract::At;
using zs::contract::Kind;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  // The oven: every animation by value name, a skin per baking fruit.
  const At oven = At::Self("MachineBakingCtr");
  for (std::string_view anim : zs::EnumTraits<MachineBakingCtr::ANIM_NAME>::names) n.Animation(oven, anim);
  for (Fruit_Name f : {Fruit_Name::Apple, Fruit_Name::Banana}) n.Skin(oven, zs::EnumName(f));
  n.Child("MachineBakingCtr", "", "SpineControll");
  n.Required("MachineBakingCtr", "m_CheckDragCtr", "CheckDragCtr");
  n.Required("MachineBakingCtr", "m_Cake");
  n.Required("BakingManager", "m_MachineCtr", "MachineBakingCtr");
  n.Required("BakingManager", "m_BGFinish");
  for (const char* f : {"m_ClickCtrPlate", "m_ClickCtrBaking"}) n.Required("BakingFruitCtr", f, "ClickEvent");
  n.Required("BakingFruitCtr", "m_RDCrustCover");

  for (const std::string* clip : {&BakingManager::ClipTake, &BakingManager::ClipGoodJob, &BakingManager::ClipCrust,
                                  &BakingManager::ClipHeaven, &BakingManager::ClipAppear})
    n.Clip("BakingManager", "AudioMNFruit", *clip);
  for (int i = 1; i <= BakingManager::kComboCount; ++i)
    n.Clip("BakingManager", "AudioMNFruit", BakingManager::ClipCombo + std::to_string(i));
  n.Clip("BakingManager", "AudioManager", BakingManager::ClipVoice);

  n.Required("CakeDecorManager", "m_PastryBagCtr", "PastryBagCtr");
  n.Required("CakeDecorManager", "m_GetFruitsDecorCtr", "GetFruitsDecorCtr");
  n.Required("CakeDecorManager", "m_BgFinish");
  n.Required("PastryBagCtr", "m_Skin");
  n.Required("PastryBagCtr", "m_ClickEvent", "ClickEvent");
  for (const std::string* clip :
       {&CakeDecorManager::ClipCream, &CakeDecorManager::ClipCreamEnd, &CakeDecorManager::ClipFinalMusic,
        &CakeDecorManager::ClipAppear, &CakeDecorManager::ClipGoodJob})
    n.Clip("CakeDecorManager", "AudioMNFruit", *clip);
  for (int i = 1; i <= CakeDecorManager::kComboCount; ++i)
    n.Clip("CakeDecorManager", "AudioMNFruit", CakeDecorManager::ClipCombo + std::to_string(i));
  n.Clip("CakeDecorManager", "AudioManager", CakeDecorManager::ClipVoice);

  // The pies and cakes that exist, each with its own component at the root.
  using F = DataCtr::FruitTemplate;
  for (Fruit_Name f : {Fruit_Name::Apple, Fruit_Name::Banana})
    n.Template(DataCtr::FruitTemplatePath(F::Baking, std::string(zs::EnumName(f))), "BakingManager", "BakingFruitCtr");
  const std::pair<Fruit_Name, const char*> cakes[] = {{Fruit_Name::Banana, "CakeDecorBananaCtr"},
                                                      {Fruit_Name::Strawberry, "CakeDecorStrawberryCtr"},
                                                      {Fruit_Name::Cherries, "CakeDecorCherriesCtr"}};
  for (auto& [fruit, decorator] : cakes)
    n.Template(DataCtr::FruitTemplatePath(F::CakeDecor, std::string(zs::EnumName(fruit))), "CakeDecorManager",
               decorator);

  // Not later work but the design: only Apple and Banana bake (every other fruit takes the
  // Apple pie), and a fruit without a cake of its own decorates the Banana cake. The hub still
  // offers a path for every fruit, so these stay answered here.
  for (std::string_view fruit : zs::EnumTraits<Fruit_Name>::names) {
    const Fruit_Name f = zs::EnumParse<Fruit_Name>(fruit).value();
    if (BakingManager::BakingFruitFor(f) != f)
      n.NotYet(Kind::Template, DataCtr::FruitTemplatePath(F::Baking, std::string(fruit)),
               "no pie of its own: bakes the Apple pie");
    const bool ownCake = f == Fruit_Name::Banana || f == Fruit_Name::Strawberry || f == Fruit_Name::Cherries;
    if (!ownCake)
      n.NotYet(Kind::Template, DataCtr::FruitTemplatePath(F::CakeDecor, std::string(fruit)),
               "no cake of its own: decorates the Banana cake");
  }
});
