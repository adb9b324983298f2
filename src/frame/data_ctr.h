// DataCtr: the game's data hub. It carries the chosen fruit and the next scene from scene to
// scene (both live in the persistent store, so they also survive a new hub or a restart),
// keeps the activity status flags, and loads the per-fruit templates of each activity.
//
// Save format (keys of the persistent store):
//   "NameFruit"       string  a Fruit_Name value name        default "Apple" ("Banana" for GetNameFruitEnum)
//   "SceneLoadNext"   string  a FRUIT_SCENE value name       default "Zestrels_Menu"
//   "Zestrels_Storyboard", "Zestrels_MenuCooking", "Zestrels_Takecare"
//                     int     1 = finished since last reset  default 0
// A stored name that is no value name (a damaged store) reads as the reader's default, with a
// warning, so the game never builds a path or loads a scene from garbage.
#pragma once

#include <memory>
#include <string>

#include "frame/enum_collection_fruit.h"
#include "platform/content/resources.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/routine/routine.h"

// clang-format off
#define ZS_FRUIT_SCENE_LIST(X) \
  X(Logo)                      \
  X(Zestrels_Intro)            \
  X(Zestrels_Menu)             \
  X(Zestrels_MNG_Baking)       \
  X(Zestrels_MNG_Cake)         \
  X(Zestrels_MNG_Cooking)      \
  X(Zestrels_MNG_Juice)        \
  X(Zestrels_MNG_Popsicle)     \
  X(Zestrels_Storyboard)       \
  X(Zestrels_MenuCooking)      \
  X(Zestrels_Takecare)
// clang-format on

// The per-fruit template families, one row each: family, resource folder, file-name prefix put
// before the fruit's name ("C" / "C" + "Apple" is C/CApple), and the loader that loads it.
// clang-format off
#define ZS_FRUIT_TEMPLATE_LIST(X)                                                        \
  X(Cooking, CookingPath, "C", LoadGameObjCooking)                                       \
  X(Baking, BakingPath, "Baking", LoadGameObjBaking)                                     \
  X(CakeDecor, CakeDecorPath, "CakeDecor", LoadGameObjCakeDecor)                         \
  X(PopsiclesDecor, PopsiclesPath, "popsiclesdecor_", LoadGameObjPopsiclesDecor)         \
  X(MenuCooking, MenuCookingPath, "MenuCooking", LoadGameObjMenuCooking)                 \
  X(Tree, TreePath, "Tree_", LoadGameObjectTree)                                         \
  X(EffectFruitJump, EffectFruitJumpPath, "EffectFruitJump", LoadGameObjEffectFruitJump) \
  X(STB, STBPath, "STB", LoadGameObjSTB)
// clang-format on
#define ZS_FRUIT_TEMPLATE_VALUE_(family, folder, prefix, loader) family,
#define ZS_FRUIT_TEMPLATE_ALL_(family, folder, prefix, loader) FruitTemplate::family,

class DataCtr : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;
  /// The scenes, values 0 to 10; a value's name is the scene's load name.
  ZS_ENUM_NESTED(FRUIT_SCENE, ZS_FRUIT_SCENE_LIST)
  /// Receives a loaded template; the receiver owns what it instantiates from it.
  using TemplateCallback = zs::Callback<std::shared_ptr<zs::Prefab>>;

  // Store keys.
  static inline const std::string NameFruit = "NameFruit";
  static inline const std::string SceneLoadNext = "SceneLoadNext";
  // Resource folders of the per-fruit templates.
  static inline const std::string PopsiclesPath = "Popsicles";
  static inline const std::string BakingPath = "Baking";
  static inline const std::string CakeDecorPath = "CakeDecor";
  static inline const std::string MenuCookingPath = "MenuCooking";
  static inline const std::string CookingPath = "C";
  static inline const std::string TreePath = "Tree";
  static inline const std::string EffectFruitJumpPath = "EffectFruitJump";
  static inline const std::string STBPath = "STB";
  static inline const std::string UIPath = "UI_Controll";

  /// The per-fruit template families (ZS_FRUIT_TEMPLATE_LIST).
  enum class FruitTemplate { ZS_FRUIT_TEMPLATE_LIST(ZS_FRUIT_TEMPLATE_VALUE_) };
  static constexpr FruitTemplate FruitTemplates[] = {ZS_FRUIT_TEMPLATE_LIST(ZS_FRUIT_TEMPLATE_ALL_)};
  /// Resource path of a family's template for `fruit` (a Fruit_Name value name): "C/CApple".
  static std::string FruitTemplatePath(FruitTemplate family, const std::string& fruit);
  /// Name of the loader of a family ("LoadGameObjCooking").
  static const char* FruitTemplateLoader(FruitTemplate family);

  /// The one live hub (reads as null once destroyed).
  static inline zs::Ref<DataCtr> m_Instance;

  /// True while the storyboards are watched from the main menu's TV entry. Not persisted.
  bool IsPlayingTV = false;

  /// The live hub; finds or creates the "DataManager" object when there is none.
  static DataCtr* ST_Instance();

  /// Chosen fruit as last read from or written to the store.
  const std::string& p_NameFruit() const { return m_NameFruit; }
  /// Never assigned by the game: stays empty.
  const std::string& p_NameCooking() const { return m_NameCooking; }

  void SaveNameFruit(Fruit_Name _Name);
  /// Stored "NameFruit", default "Apple". Does not update m_NameFruit.
  std::string GetNameFruit() const;
  /// Stored "NameFruit" as a fruit, default Banana.
  Fruit_Name GetNameFruitEnum() const;
  /// The stored fruit moved by one (forwards when `_IsNext`), wrapping; stores nothing.
  Fruit_Name GetNameFruitNext(bool _IsNext);
  void SaveFruitNext();
  void SaveFruitBack();
  /// Wraps a fruit index: below 0 gives 8, 9 or more gives 0.
  int CheckIndexFruit(int _Index) const;

  void SaveSceneNext(FRUIT_SCENE _Name);
  /// Stored "SceneLoadNext", default "Zestrels_Menu".
  std::string GetSceneNext() const;
  /// Exact name, else "Zestrels_" + name, else Logo.
  FRUIT_SCENE ConvertSceneNameEnum(const std::string& _Name) const;

  void SaveStatus(FRUIT_SCENE _Name);
  int GetStatus(const std::string& _Name) const;
  void ResetStatus();

  /// Drops the hub (the next ST_Instance makes a fresh one) and the assets that nothing
  /// references any more, the hub's own once it is freed at the end of the frame.
  void FreeMemory();

  // Per-activity loaders: routines that hand the fruit's template to `callback` (within their
  // first step), then wait for the end of the frame. Run them with StartCoroutine or co_await.
  zs::Routine LoadGameObjCooking(std::string Name, TemplateCallback callback);
  zs::Routine LoadGameObjBaking(std::string Name, TemplateCallback callback);
  zs::Routine LoadGameObjCakeDecor(std::string Name, TemplateCallback callback);
  zs::Routine LoadGameObjPopsiclesDecor(std::string Name, TemplateCallback callback);
  zs::Routine LoadGameObjMenuCooking(std::string Name, TemplateCallback callback);
  zs::Routine LoadGameObjectTree(std::string Name, TemplateCallback callback);
  /// Fruit taken from GetNameFruit.
  zs::Routine LoadGameObjEffectFruitJump(TemplateCallback callback);
  /// Fruit taken from GetNameFruit.
  zs::Routine LoadGameObjSTB(TemplateCallback callback);
  zs::Routine LoadGameObjSTB(Fruit_Name fruit, TemplateCallback callback);
  /// Loads the template at `path`; calls `callback` only when one was found.
  void LoadAndExcute(const std::string& path, const TemplateCallback& callback);
  /// Always an empty reference (the control layer then stays without an instance).
  zs::Ref<zs::GameObject> LoadGameObjUI();

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  static zs::Routine LoadRoutine(std::string path, TemplateCallback callback);

  std::string m_NameFruit;
  std::string m_NameCooking;
};

ZS_ENUM_TRAITS(DataCtr::FRUIT_SCENE, ZS_FRUIT_SCENE_LIST)
