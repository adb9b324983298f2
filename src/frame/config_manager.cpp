/*
 * Copies the general configuration from JSON text into string members through the key list macro,
 * so a new key needs an entry in that list and no code here. Loading parses into a fresh object
 * that takes the old one's place only on success, and the getter starts a load whenever none is
 * held.
 */
#include "frame/config_manager.h"

#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

using namespace zs;

namespace {
// Text comes back without quotes and null as an empty string; a number such as 5 is stored as "5".
std::string AsText(const Value& v) {
  if (v.isString()) return v.asString();
  if (v.isNull()) return {};
  return v.Dump();
}
}  // namespace

void CGeneralGameConfig::LoadData(const Value* data) {
  if (!data || !data->isObject()) return;
// An absent key leaves its member as it was, while a key holding null empties it.
#define ZS_CONFIG_READ_(key, prop) \
  if (const Value* v = data->find(key)) m_##prop = AsText(*v);
  ZS_GENERAL_GAME_CONFIG_LIST(ZS_CONFIG_READ_)
#undef ZS_CONFIG_READ_
  if (const Value* list = data->find("ACTIVITY_TOPIC_LIST")) {
    m_ActivityTopicList.clear();
    if (list->isArray())
      for (const Value& item : list->items()) m_ActivityTopicList.push_back(AsText(item));
  }
}

CConfigManager* CConfigManager::Instance() {
  if (CConfigManager* live = m_Instance.get()) return live;
  auto* mgr = GameObject::Create("ConfigManager")->AddComponent<CConfigManager>();
  m_Instance = mgr;
  return mgr;
}

void CConfigManager::Awake() {
  // A duplicate manager stops here and never reads the file.
  if (!ClaimSingleton(m_Instance, this, Lifetime::Persistent)) return;
  LoadGeneralGameConfig();
}

CGeneralGameConfig* CConfigManager::GeneralGameConfig() {
  if (!m_GeneralGameConfig) LoadGeneralGameConfig();
  return m_GeneralGameConfig.get();
}

// A missing config is retried on every access; say so once per manager, not on every retry.
void CConfigManager::WarnOnce(const std::string& msg) {
  if (m_Warned) return;
  m_Warned = true;
  Log::Warning(msg);
}

bool CConfigManager::LoadGeneralGameConfig() {
  std::optional<std::string> text = Resources::LoadText(GENERAL_GAME_CONFIG_PATH);
  if (!text) {
    WarnOnce("Configuration \"" + GENERAL_GAME_CONFIG_PATH + "\" not found");
    return false;
  }
  std::string error;
  std::optional<Value> parsed = ParseJson(*text, &error);
  if (!parsed || !parsed->isObject()) {
    WarnOnce("Configuration \"" + GENERAL_GAME_CONFIG_PATH + "\" is not a JSON object" +
             (error.empty() ? std::string() : ": " + error));
    return false;
  }
  // Both failure exits lie above, so a failed reload keeps the earlier values. A successful one
  // frees them, and pointers handed out by GeneralGameConfig() before it must not be used again.
  m_GeneralGameConfig = std::make_unique<CGeneralGameConfig>(&*parsed);
  return true;
}

ZS_COMPONENT(CConfigManager)
