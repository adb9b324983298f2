/*
 * Keeps first-time flags and the menu group in the Prefs store, so each call reads or writes a key
 * and nothing is held in memory. Storyboard flags all pass through IsFirstTime and MarkSeen, and a
 * macro generates each fruit's getter and setter over that pair. ClearCache and SkipSTB walk one
 * shared key table to change the whole set at once.
 */
#include "frame/user_cache_fruit.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

using namespace zs;

namespace {
// Holds addresses rather than copies, so the table does not depend on when the strings are
// constructed. A fruit added to the macro list needs an entry here too, or ClearCache and SkipSTB
// would pass it by.
const std::string* const kStbKeys[] = {
    &UserCacheFruit::FirstTime_STBApple,      &UserCacheFruit::FirstTime_STBBanana,
    &UserCacheFruit::FirstTime_STBCherries,   &UserCacheFruit::FirstTime_STBGrapes,
    &UserCacheFruit::FirstTime_STBMango,      &UserCacheFruit::FirstTime_STBOrange,
    &UserCacheFruit::FirstTime_STBPineapple,  &UserCacheFruit::FirstTime_STBStrawberry,
    &UserCacheFruit::FirstTime_STBWatermelon,
};
}  // namespace

bool UserCacheFruit::GetBool(const std::string& key) { return Prefs::GetInt(key, 0) != 0; }
void UserCacheFruit::SetBool(const std::string& key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

// The fallback is empty text, so a key never written and one reset by ClearCache both count as
// unseen.
bool UserCacheFruit::IsFirstTime(const std::string& key) { return Prefs::GetString(key, "").empty(); }
void UserCacheFruit::MarkSeen(const std::string& key, bool value) {
  if (!value) Prefs::SetString(key, "FALSE");
}

// Prop and Key are separate parameters because the names can differ: the grape accessor is
// singular, its key plural.
#define ZS_STB_FLAG(Prop, Key)                             \
  bool UserCacheFruit::Prop() { return IsFirstTime(Key); } \
  void UserCacheFruit::Prop(bool value) { MarkSeen(Key, value); }
ZS_STB_FLAG(IsFirstTime_STBApple, FirstTime_STBApple)
ZS_STB_FLAG(IsFirstTime_STBBanana, FirstTime_STBBanana)
ZS_STB_FLAG(IsFirstTime_STBCherries, FirstTime_STBCherries)
ZS_STB_FLAG(IsFirstTime_STBGrape, FirstTime_STBGrapes)
ZS_STB_FLAG(IsFirstTime_STBMango, FirstTime_STBMango)
ZS_STB_FLAG(IsFirstTime_STBOrange, FirstTime_STBOrange)
ZS_STB_FLAG(IsFirstTime_STBPineapple, FirstTime_STBPineapple)
ZS_STB_FLAG(IsFirstTime_STBStrawberry, FirstTime_STBStrawberry)
ZS_STB_FLAG(IsFirstTime_STBWatermelon, FirstTime_STBWatermelon)
#undef ZS_STB_FLAG

void UserCacheFruit::ClearCache() {
  for (const std::string* k : kStbKeys) Prefs::SetString(*k, "");
}
void UserCacheFruit::SkipSTB() {
  for (const std::string* k : kStbKeys) MarkSeen(*k, false);
}

// The default is 1, so a store without this key reports first-time play; GetBool would not do, as
// it defaults to 0.
bool UserCacheFruit::GetFirstTimePlayingStatus() { return Prefs::GetInt(FirstTimePlaying, 1) != 0; }
void UserCacheFruit::SetFirstTimePlayingStatus(bool status) { Prefs::SetInt(FirstTimePlaying, status ? 1 : 0); }

std::string UserCacheFruit::GetCurrentGroup() { return Prefs::GetString(CurrentGroup, "MenuHouse"); }

void UserCacheFruit::SetCurrentGroup(int value) {
  static const char* const kGroups[] = {"MenuHouse", "MenuFarm", "MenuForest", "MenuRiver"};
  // The clamp keeps value - 1 inside the four-entry table: -3 becomes 1 and reads index 0, while 9
  // becomes 6 and takes the error branch.
  value = std::clamp(value, 1, 6);
  if (value <= 4) {
    Prefs::SetString(CurrentGroup, kGroups[value - 1]);
  } else {
    Log::Error("Nothing to do here");
    Prefs::SetString(CurrentGroup, "");
  }
}
