// UserCacheFruit: persisted first-time flags and the current menu group, as static accessors
// over the persistent store. No state of its own.
//
// Keys: "FirstTime_STB<Fruit>" (string; empty = storyboard not seen yet, "FALSE" = seen; the
// grape's key ends in "Grapes"), "FirstTimePlaying" (int, default 1), "CurrentGroup"
// (string, default "MenuHouse").
#pragma once

#include <string>

class UserCacheFruit {
 public:
  static inline const std::string FirstTime_STBApple = "FirstTime_STBApple";
  static inline const std::string FirstTime_STBBanana = "FirstTime_STBBanana";
  static inline const std::string FirstTime_STBCherries = "FirstTime_STBCherries";
  static inline const std::string FirstTime_STBGrapes = "FirstTime_STBGrapes";
  static inline const std::string FirstTime_STBMango = "FirstTime_STBMango";
  static inline const std::string FirstTime_STBOrange = "FirstTime_STBOrange";
  static inline const std::string FirstTime_STBPineapple = "FirstTime_STBPineapple";
  static inline const std::string FirstTime_STBStrawberry = "FirstTime_STBStrawberry";
  static inline const std::string FirstTime_STBWatermelon = "FirstTime_STBWatermelon";
  static inline const std::string FirstTimePlaying = "FirstTimePlaying";
  static inline const std::string CurrentGroup = "CurrentGroup";

  /// The int under `key` (default 0) is not 0.
  static bool GetBool(const std::string& key);
  static void SetBool(const std::string& key, bool value);

  // True while the fruit's storyboard has not been seen. Writing false marks it seen; writing
  // true changes nothing (only ClearCache resets the flags).
  static bool IsFirstTime_STBApple();
  static void IsFirstTime_STBApple(bool value);
  static bool IsFirstTime_STBBanana();
  static void IsFirstTime_STBBanana(bool value);
  static bool IsFirstTime_STBCherries();
  static void IsFirstTime_STBCherries(bool value);
  static bool IsFirstTime_STBGrape();
  static void IsFirstTime_STBGrape(bool value);
  static bool IsFirstTime_STBMango();
  static void IsFirstTime_STBMango(bool value);
  static bool IsFirstTime_STBOrange();
  static void IsFirstTime_STBOrange(bool value);
  static bool IsFirstTime_STBPineapple();
  static void IsFirstTime_STBPineapple(bool value);
  static bool IsFirstTime_STBStrawberry();
  static void IsFirstTime_STBStrawberry(bool value);
  static bool IsFirstTime_STBWatermelon();
  static void IsFirstTime_STBWatermelon(bool value);

  /// Every storyboard unseen again (empty text under the nine keys, Apple to Watermelon).
  static void ClearCache();
  /// Every storyboard marked seen.
  static void SkipSTB();

  static bool GetFirstTimePlayingStatus();
  static void SetFirstTimePlayingStatus(bool status);

  static std::string GetCurrentGroup();
  /// Clamped to 1..6: 1 "MenuHouse", 2 "MenuFarm", 3 "MenuForest", 4 "MenuRiver"; 5 and 6 log
  /// an error and store empty text.
  static void SetCurrentGroup(int value);

 private:
  static bool IsFirstTime(const std::string& key);
  static void MarkSeen(const std::string& key, bool value);
};
