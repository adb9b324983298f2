// Shared constants of the game: which activities the build offers, the scene names every
// scene change loads, the frame rates, and the tag / sorting-layer names.
#pragma once

#include <string>

class GlobalDefine {
 public:
  /// Which activities a build offers.
  enum class Game_Type { GAME_COOKING = 1, GAME_TAKECARE = 2, GAME_TAKECARE_COOKING = 3 };

  /// This build offers both cooking and tree care; never changed at run time.
  static inline const Game_Type GameType = Game_Type::GAME_TAKECARE_COOKING;

  // Scene names.
  static inline const std::string ZESTRELS_INTRO = "Zestrels_Intro";
  static inline const std::string ZESTRELS_MENU = "Zestrels_Menu";
  static inline const std::string ZESTRELS_MENU_COOKING = "Zestrels_MenuCooking";
  static inline const std::string ZESTRELS_MNG_BAKING = "Zestrels_MNG_Baking";
  static inline const std::string ZESTRELS_MNG_CAKE = "Zestrels_MNG_Cake";
  static inline const std::string ZESTRELS_MNG_COOKING = "Zestrels_MNG_Cooking";
  static inline const std::string ZESTRELS_MNG_JUICE = "Zestrels_MNG_Juice";
  static inline const std::string ZESTRELS_MNG_POPSICLE = "Zestrels_MNG_Popsicle";
  static inline const std::string ZESTRELS_STORYBOARD = "Zestrels_Storyboard";
  static inline const std::string ZESTRELS_TAKECARE = "Zestrels_Takecare";
  static inline const std::string ZESTRELS_TV = "Zestrels_TV";

  /// Frames per second in normal play and in power saving.
  static constexpr int HIGH_FPS_MODE = 60;
  static constexpr int LOW_FPS_MODE = 30;
};

/// Tag, sorting-layer and routine-tag names. Nothing in the game reads them; they document the
/// names the content uses.
class CTagLayerData {
 public:
  // Tags.
  static inline const std::string UNTAGGED = "Untagged";
  static inline const std::string MAIN_CAMERA = "MainCamera";
  static inline const std::string MUSIC_TAG = "Music";
  static inline const std::string SOUND_TAG = "Sound";
  static inline const std::string DISABLE_TAG = "Disable";
  static inline const std::string UNDEFINED_TAG = "Undefined";
  static inline const std::string BACKGROUND_TAG = "BG";

  // Sorting layers.
  static inline const std::string DEFAULT_SORTING_LAYER = "Default";
  static inline const std::string UI_SORTING_LAYER = "UI";
  static inline const std::string BG_SORTING_LAYER = "BG";
  static inline const std::string ITEM_SORTING_LAYER = "Item";
  static inline const std::string ITEM2_SORTING_LAYER = "Item2";
  static inline const std::string PIECE_IDLE_SORTING_LAYER = "Piece_Idle";
  static inline const std::string PIECE_PICKUP_SORTING_LAYER = "Piece_Pickup";

  // Routine tags of the global runner.
  static inline const std::string CANBEKILLED = "CANBEKILLED";
  static inline const std::string DEFAULT = "DEFAULT";

  /// The render layer ids of the names above, looked up once, on first use. An unknown name
  /// gives the renderer's id for a missing layer.
  static int DEFAULT_SORTING_LAYER_ID() { return Ids().def; }
  static int UI_SORTING_LAYER_ID() { return Ids().ui; }
  static int BG_SORTING_LAYER_ID() { return Ids().bg; }
  static int ITEM_SORTING_LAYER_ID() { return Ids().item; }
  static int ITEM2_SORTING_LAYER_ID() { return Ids().item2; }
  static int PIECE_IDLE_SORTING_LAYER_ID() { return Ids().pieceIdle; }
  static int PIECE_PICKUP_SORTING_LAYER_ID() { return Ids().piecePickup; }

 private:
  struct LayerIds {
    int def, ui, bg, item, item2, pieceIdle, piecePickup;
  };
  static const LayerIds& Ids();
};
