// Names the popsicle and juice code asks the content for: the animations it plays, the fruit
// skins it sets, the bones it switches or reads, the clips it plays, the scenes it loads, and
// the objects the autoplay players touch by name.
#include "food/juice_manager.h"
#include "food/juice_parts.h"
#include "food/popsicle_blender_manager.h"
#include "food/popsicle_parts.h"
#include "frame/enum_collection_fruit.h"
#include "platform/content/contract.h"

using zs::contract::At;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

// Most strings come from the enumerators and constants of the classes that use them, so a renamed
// constant is followed here without an edit. The object names at the end are literals and have to
// be kept in step by hand.
ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  using B = PopsicleBlenderCtr::NameAnim;
  // Kept in a variable because the skin list further down asks for the same skeleton again.
  const At blender = At::Field("PopsicleBlenderCtr", "m_SpineCtr");
  // Picked one by one, not by walking the whole enum: another enumerator is asked for only once it
  // is added to this list.
  for (B a : {B::Zestrel_MNG_Popsicle_AddFruit, B::Zestrel_MNG_Popsicle_AddMilk, B::Zestrel_MNG_Popsicle_Mix,
              B::Zestrel_MNG_Popsicle_Wait2})
    n.Animation(blender, zs::EnumName(a));
  // The bones are asked for through m_BoneCtr, not through the skeleton field that the animations
  // above use.
  const At bones = At::Field("PopsicleBlenderCtr", "m_BoneCtr");
  n.Bone(bones, PopsicleBlenderCtr::NameObjPlate).Bone(bones, PopsicleBlenderCtr::NameObjCup);
  n.Required("PopsicleBlenderCtr", "m_CheckClickStart", "BoxCollider2D");

  const At tray = At::Field("ShelfPopsicleCtr", "m_SpineCtrCasting");
  n.Animation(tray, zs::EnumName(ShelfPopsicleCtr::NameAnim::Zestrels_MNG_Popsicle_Casting));
  n.Required("ShelfPopsicleCtr", "m_InitDecor");
  n.Child("ShelfPopsicleCtr", "", "BoxCollider2D");

  n.Animation(At::Field("RefrigeratorCtr", "m_Thermometer"),
              zs::EnumName(RefrigeratorCtr::THERMOMETER_ANIM::Zestrels_MNG_Popsicle_Thermometer));
  for (const char* f : {"m_DoorOpen", "m_DoorClose", "m_RdSnow", "m_ClickEventCtr"}) n.Required("RefrigeratorCtr", f);

  using J1 = JuiceMachineCtr::NameAnim;
  for (J1 a : {J1::Zestrels_Mini_SinhTo_AddFruit, J1::Zestrels_Mini_SinhTo_Fruit})
    n.Animation(At::Field("JuiceMachineCtr", "m_SpineCtr"), zs::EnumName(a));
  n.Animation(At::Field("JuiceMachineCtr2", "m_SpineCtr"),
              zs::EnumName(JuiceMachineCtr2::NameAnim::Zestrels_Mini_SinhTo_MayQuay));
  n.Animation(At::Field("GlassCtr", "m_SpineCtr"), zs::EnumName(GlassCtr::NameAnim::Zestrels_MNG_Juice_Pouring));
  n.Child("JuiceMachineCtr2", "", "BoxCollider2D");
  // The glass set-up reads these bindings by bone name.
  n.Bone(At::Self("JuiceMachineCtr2"), MakeJuiceManager::BoneCup)
      .Bone(At::Self("JuiceMachineCtr2"), MakeJuiceManager::BoneMachine);
  // "Cup" is asked for twice, on the blender and on the glass, because SetupPourIntoGlass looks it
  // up on both. A binding missing there gives a null target, and the step using it is skipped
  // without a message.
  n.Bone(At::Field("GlassCtr", "m_BoneCtr"), MakeJuiceManager::BoneCup)
      .Bone(At::Field("GlassCtr", "m_BoneCtr"), MakeJuiceManager::BoneGlass);

  // Every skinned skeleton of both activities has a skin per fruit.
  const At skinned[] = {blender,
                        tray,
                        At::Field("JuiceMachineCtr", "m_SpineCtr"),
                        At::Field("JuiceMachineCtr2", "m_SpineCtr"),
                        At::Field("GlassCtr", "m_SpineCtr"),
                        At::Field("MakeJuiceDecorCtr", "m_SpineCtr")};
  // Six skeletons times each name in Fruit_Name, so a fruit added to the enum asks for six more
  // skins. Banana is included although LoadNext and LoadBack of the juice step over it.
  for (const At& at : skinned)
    for (std::string_view fruit : zs::EnumTraits<Fruit_Name>::names) n.Skin(at, fruit);

  for (const std::string* clip :
       {&PopsicleBlenderManager::ClipTake, &PopsicleBlenderManager::ClipFailRoll, &PopsicleBlenderManager::ClipIdea,
        &PopsicleBlenderManager::ClipHeaven, &PopsicleBlenderManager::ClipAppear})
    n.Clip("PopsicleBlenderManager", "AudioMNFruit", *clip);
  n.Clip("PopsicleBlenderManager", "AudioManager", PopsicleBlenderManager::ClipVoice);
  // ClipAward and ClipAppear are played together by PlayAudioFinal; the other two belong to
  // DishManager's one-shot sounds.
  for (const std::string* clip : {&MakeJuiceManager::ClipTake, &MakeJuiceManager::ClipFailRoll,
                                  &MakeJuiceManager::ClipAward, &MakeJuiceManager::ClipAppear})
    n.Clip("MakeJuiceManager", "AudioMNFruit", *clip);
  // The voice has a different owner because MoveCam plays it through AudioManager, not through the
  // fruit sound bank.
  n.Clip("MakeJuiceManager", "AudioManager", MakeJuiceManager::ClipVoice);

  for (const std::string* scene : {&PopsicleBlenderManager::SceneSelf, &PopsicleBlenderManager::SceneMenuCooking,
                                   &PopsicleBlenderManager::SceneMenu, &PopsicleBlenderManager::SceneSTB})
    n.Scene(*scene, "PopsicleBlenderManager");
  // SceneSelf is what ResetScene loads, also after a change of fruit; the other three are
  // inherited from DishManager.
  for (const std::string* scene : {&MakeJuiceManager::SceneSelf, &MakeJuiceManager::SceneMenuCooking,
                                   &MakeJuiceManager::SceneMenu, &MakeJuiceManager::SceneSTB})
    n.Scene(*scene, "MakeJuiceManager");

  // What the autoplay players (src/app/play_food2.cpp) touch by name.
  const std::string pop = "scenes/Zestrels_MNG_Popsicle", juice = "scenes/Zestrels_MNG_Juice";
  // Renaming one of these objects in the scene needs the same change in this list.
  for (const char* obj : {"Plate", "Milk", "BtnStart", "Machine", "Tray", "FridgeTouch", "TrayInside"})
    n.Object(pop, obj, "the autoplay player of the popsicles");
  for (const char* obj : {"PlateJuice", "Machine1Mouth", "Blender", "CupCtr", "GlassMouth"})
    n.Object(juice, obj, "the autoplay player of the juice");
});
