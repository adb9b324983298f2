// General game configuration: the JSON text resource "Config/General_Game_Config" naming the
// resource paths of shared assets. CConfigManager loads it once (persisting across scene
// loads) and keeps the parsed values in a CGeneralGameConfig.
//
// A missing or unparsable file leaves the configuration unloaded: GeneralGameConfig() answers
// null and tries again on each access (the first failure is logged once).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/value.h"
#include "platform/core/component.h"

// JSON key, property. Five keys differ from their property names; the file uses the keys.
#define ZS_GENERAL_GAME_CONFIG_LIST(X)                                                  \
  X("PIPPAPP_SCENE_ASSET_CONFIG_PATH", PIPPAPP_SCENE_ASSET_CONFIG_PATH)                 \
  X("PIPPAPP_RUNTIME_ASSET_CONFIG_PATH", PIPPAPP_RUNTIME_ASSET_CONFIG_PATH)             \
  X("LOCALIZATION_CONFIG_PATH", LOCALIZATION_CONFIG_PATH)                               \
  X("LOCALIZATION_FONT_CONFIG_PATH", LOCALIZATION_FONT_CONFIG_PATH)                     \
  X("FONT_ASSET_PATH", FONTS_ASSET_PATH)                                                \
  X("ACTIVITY_GAME_CONFIG_PATH", ACTIVITY_GAME_CONFIG_PATH)                             \
  X("ACTIVITY_MENU_CONFIG_PATH", ACTIVITY_MENU_CONFIG_PATH)                             \
  X("ACTIVITY_PUZZLE_CONFIG_PATH", ACTIVITY_PUZZLE_CONFIG_PATH)                         \
  X("ACTIVITY_PAINT_CONFIG_PATH", ACTIVITY_PAINT_CONFIG_PATH)                           \
  X("ACTIVITY_PIANO_CONFIG_PATH", ACTIVITY_PIANO_CONFIG_PATH)                           \
  X("PRACTICE_GAME_CONFIG_PATH", PRACTICE_GAME_CONFIG_PATH)                             \
  X("CARD_MATCHING_COLOR_CONFIG_PATH", CARD_MATCHING_COLOR_CONFIG_PATH)                 \
  X("CARD_MATCHING_UI_CONFIG_PATH", CARD_MATCHING_UI_CONFIG_PATH)                       \
  X("TRACING_CONFIG_PATH", TRACING_CONFIG_PATH)                                         \
  X("DANCING_UI_CONFIG_PATH", DANCING_UI_CONFIG_PATH)                                   \
  X("SCREEN_TV_UI_CONFIG_PATH", SCREEN_TV_UI_CONFIG_PATH)                               \
  X("PRACTICE_SOUND_TEXT_UI_CONFIG_PATH", PRACTICE_UI_CONFIG_PATH)                      \
  X("FEATURE_GAME_CONFIG_PATH", FEATURE_GAME_CONFIG_PATH)                               \
  X("DLC_CONFIG_PATH", DLC_CONFIG_PATH)                                                 \
  X("SCREEN_TRANSITION_PREFAB_RESOURCE_PATH", SCREEN_TRANSITION_PREFAB_RESOURCE_PATH)   \
  X("SCREEN_TRANSITION_SHADERS_RESOURCE_PATH", SCREEN_TRANSITION_SHADERS_RESOURCE_PATH) \
  X("STORYBOARD_RUNTIME_ASSET_CONFIG_PATH", STB_RUNTIME_ASSET_CONFIG_PATH)              \
  X("TELEVISION_CONFIG_PATH", TELEVISION_CONFIG_PATH)                                   \
  X("MAPPING_VOICE_CONFIG_PATH", FILE_MAPPING_VOICE_PATH)                               \
  X("APP_ICON_RESOURCE_PATH", APP_ICON_RESOURCE_PATH)

/// The parsed configuration. Every property starts empty (no value).
class CGeneralGameConfig {
 public:
  CGeneralGameConfig() = default;
  /// Fills from a parsed JSON object; null or a non-object leaves everything empty.
  explicit CGeneralGameConfig(const zs::Value* data) { LoadData(data); }

  /// Sets each property whose key is present to the member's text (a non-text value is
  /// stored as its JSON text). "ACTIVITY_TOPIC_LIST" becomes a list (empty unless an array).
  void LoadData(const zs::Value* data);

#define ZS_CONFIG_ACCESSORS_(key, prop)                \
  const std::string& prop() const { return m_##prop; } \
  void prop(std::string v) { m_##prop = std::move(v); }
  ZS_GENERAL_GAME_CONFIG_LIST(ZS_CONFIG_ACCESSORS_)
#undef ZS_CONFIG_ACCESSORS_

  const std::vector<std::string>& ActivityTopicList() const { return m_ActivityTopicList; }
  void ActivityTopicList(std::vector<std::string> v) { m_ActivityTopicList = std::move(v); }

 private:
#define ZS_CONFIG_FIELD_(key, prop) std::string m_##prop;
  ZS_GENERAL_GAME_CONFIG_LIST(ZS_CONFIG_FIELD_)
#undef ZS_CONFIG_FIELD_
  std::vector<std::string> m_ActivityTopicList;
};

class CConfigManager : public zs::Component {
 public:
  static inline const std::string GENERAL_GAME_CONFIG_PATH = "Config/General_Game_Config";

  static inline zs::Ref<CConfigManager> m_Instance;

  /// The live manager; creates a "ConfigManager" object when there is none.
  static CConfigManager* Instance();
  /// The configuration, loading it first when needed; null while the file is missing or bad.
  CGeneralGameConfig* GeneralGameConfig();

  /// Loads and parses the file, replacing any earlier configuration. False when it failed
  /// (the earlier configuration, if any, is kept).
  bool LoadGeneralGameConfig();
  bool Init() { return LoadGeneralGameConfig(); }
  bool LoadConfig() { return LoadGeneralGameConfig(); }

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  void WarnOnce(const std::string& msg);
  std::unique_ptr<CGeneralGameConfig> m_GeneralGameConfig;
  bool m_Warned = false;
};
