/*
 * Keeps the player's chosen fruit, the next scene and a 0 or 1 flag per scene in Prefs, and loads
 * the templates that belong to a fruit. Fruit and next scene are stored as enum names and checked
 * on each read, with a fallback name when the stored text matches none. The loaders turn a family
 * and a fruit into a resource path and pass it to one shared routine, which gives the template to
 * the caller's callback.
 */
#include "frame/data_ctr.h"

#include "platform/content/fields.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

using namespace zs;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

namespace {
constexpr int kFruitCount = EnumCount<Fruit_Name>();

// A damaged store must not crash the game or feed garbage into paths: warn and use the default.
void WarnDamaged(const std::string& key, const std::string& stored, const std::string& used) {
  Log::Warning("Stored \"" + key + "\" holds \"" + stored + "\", which is not a known name; using \"" + used + "\"");
}

// The fallback is returned without a check, so `def` must itself be a Fruit_Name: GetNameFruitEnum
// dereferences the parsed result. The damaged value stays in the store, so the warning comes again
// on each read until a fruit is saved.
std::string ReadFruitName(const std::string& def) {
  std::string s = Prefs::GetString(DataCtr::NameFruit, def);
  if (EnumParse<Fruit_Name>(s)) return s;
  WarnDamaged(DataCtr::NameFruit, s, def);
  return def;
}
}  // namespace

DataCtr* DataCtr::ST_Instance() {
  if (DataCtr* live = m_Instance.get()) return live;
  DataCtr* hub = nullptr;
  // An object already named "DataManager" is reused, and given the component if it lacks one,
  // before a new object is created.
  if (GameObject* go = Find("DataManager")) {
    hub = go->GetComponent<DataCtr>();
    if (!hub) hub = go->AddComponent<DataCtr>();
  } else {
    hub = GameObject::Create("DataManager")->AddComponent<DataCtr>();
  }
  m_Instance = hub;
  return hub;
}

void DataCtr::Awake() {
  if (!ClaimSingleton(m_Instance, this, Lifetime::Persistent)) return;
  m_NameFruit = GetNameFruit();
}

void DataCtr::SaveNameFruit(Fruit_Name _Name) {
  m_NameFruit = EnumName(_Name);
  Prefs::SetString(NameFruit, m_NameFruit);
}

std::string DataCtr::GetNameFruit() const { return ReadFruitName("Apple"); }

// The fallback is local to this getter: with nothing stored it answers Banana, while GetNameFruit
// answers "Apple".
Fruit_Name DataCtr::GetNameFruitEnum() const { return *EnumParse<Fruit_Name>(ReadFruitName("Banana")); }

// Gives the neighbour of the stored fruit, wrapping at both ends: stepping on from the last index
// gives 0, and stepping back from 0 gives -1, which becomes the last. Nothing is saved here, and
// m_NameFruit holds the current fruit, not the returned one, until SaveNameFruit runs.
Fruit_Name DataCtr::GetNameFruitNext(bool _IsNext) {
  m_NameFruit = GetNameFruit();
  int i = int(*EnumParse<Fruit_Name>(m_NameFruit)) + (_IsNext ? 1 : -1);
  if (i > kFruitCount - 1) i = 0;
  if (i < 0) i = kFruitCount - 1;
  return Fruit_Name(i);
}

void DataCtr::SaveFruitNext() { SaveNameFruit(GetNameFruitNext(true)); }
void DataCtr::SaveFruitBack() { SaveNameFruit(GetNameFruitNext(false)); }

// Wraps by a single step and is no modulo: kFruitCount + 3 gives 0, not 3.
int DataCtr::CheckIndexFruit(int _Index) const {
  if (_Index < 0) return kFruitCount - 1;
  if (_Index >= kFruitCount) return 0;
  return _Index;
}

void DataCtr::SaveSceneNext(FRUIT_SCENE _Name) { Prefs::SetString(SceneLoadNext, EnumName(_Name)); }

std::string DataCtr::GetSceneNext() const {
  const std::string def = EnumName(FRUIT_SCENE::Zestrels_Menu);
  std::string s = Prefs::GetString(SceneLoadNext, def);
  if (EnumParse<FRUIT_SCENE>(s)) return s;
  WarnDamaged(SceneLoadNext, s, def);
  return def;
}

// Accepts the full scene name or the part after "Zestrels_", so "Menu" finds Zestrels_Menu on the
// second try. A name that fails both gives Logo.
DataCtr::FRUIT_SCENE DataCtr::ConvertSceneNameEnum(const std::string& _Name) const {
  if (auto e = EnumParse<FRUIT_SCENE>(_Name)) return *e;
  if (auto e = EnumParse<FRUIT_SCENE>("Zestrels_" + _Name)) return *e;
  return FRUIT_SCENE::Logo;
}

// The scene's full enum name is the Prefs key, so GetStatus needs that exact text; a key never
// written reads as 0.
void DataCtr::SaveStatus(FRUIT_SCENE _Name) { Prefs::SetInt(EnumName(_Name), 1); }
int DataCtr::GetStatus(const std::string& _Name) const { return Prefs::GetInt(_Name, 0); }

// Clears these three flags alone; one saved for another scene stays 1.
void DataCtr::ResetStatus() {
  Prefs::SetInt(EnumName(FRUIT_SCENE::Zestrels_MenuCooking), 0);
  Prefs::SetInt(EnumName(FRUIT_SCENE::Zestrels_Takecare), 0);
  Prefs::SetInt(EnumName(FRUIT_SCENE::Zestrels_Storyboard), 0);
}

void DataCtr::FreeMemory() {
  // Only the registered hub clears the reference, so freeing a duplicate leaves the live one in
  // place.
  if (m_Instance.get() == this) m_Instance.reset();
  Destroy(gameObject());
  Resources::UnloadUnusedAssets();  // what the hub held goes at the end of the frame
}

// ---- template loaders ----

void DataCtr::LoadAndExcute(const std::string& path, const TemplateCallback& callback) {
  std::shared_ptr<Prefab> tpl = Resources::Load(path);
  if (tpl && callback) callback(tpl);
}

// Static so that nothing of the hub is touched after the first step: the routine may outlive it.
Routine DataCtr::LoadRoutine(std::string path, TemplateCallback callback) {
  if (std::shared_ptr<Prefab> tpl = Resources::Load(path); tpl && callback) callback(tpl);
  co_await EndOfFrame{};
}

std::string DataCtr::FruitTemplatePath(FruitTemplate family, const std::string& fruit) {
  switch (family) {
// The "/" and the prefix join as adjacent literals, so each prefix in the list must be a string
// literal. A folder "F" with prefix "P_" and fruit "Apple" gives "F/P_Apple".
#define ZS_FRUIT_TEMPLATE_PATH_(f, folder, prefix, loader) \
  case FruitTemplate::f:                                   \
    return folder + "/" prefix + fruit;
    ZS_FRUIT_TEMPLATE_LIST(ZS_FRUIT_TEMPLATE_PATH_)
#undef ZS_FRUIT_TEMPLATE_PATH_
  }
  return {};
}

const char* DataCtr::FruitTemplateLoader(FruitTemplate family) {
  switch (family) {
// The loader's name is turned into text from the list entry, so it has to be kept in step when a
// loader method is renamed.
#define ZS_FRUIT_TEMPLATE_LOADER_(f, folder, prefix, loader) \
  case FruitTemplate::f:                                     \
    return #loader;
    ZS_FRUIT_TEMPLATE_LIST(ZS_FRUIT_TEMPLATE_LOADER_)
#undef ZS_FRUIT_TEMPLATE_LOADER_
  }
  return "";
}

// This and the loaders below are plain functions that build the path at the call and return the
// shared routine. The name is not checked against Fruit_Name.
Routine DataCtr::LoadGameObjCooking(std::string Name, TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::Cooking, Name), std::move(callback));
}
Routine DataCtr::LoadGameObjBaking(std::string Name, TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::Baking, Name), std::move(callback));
}
Routine DataCtr::LoadGameObjCakeDecor(std::string Name, TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::CakeDecor, Name), std::move(callback));
}
Routine DataCtr::LoadGameObjPopsiclesDecor(std::string Name, TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::PopsiclesDecor, Name), std::move(callback));
}
Routine DataCtr::LoadGameObjMenuCooking(std::string Name, TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::MenuCooking, Name), std::move(callback));
}
Routine DataCtr::LoadGameObjectTree(std::string Name, TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::Tree, Name), std::move(callback));
}
// The stored fruit is read at the call, so a fruit saved afterwards does not change what this
// routine loads.
Routine DataCtr::LoadGameObjEffectFruitJump(TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::EffectFruitJump, GetNameFruit()), std::move(callback));
}
Routine DataCtr::LoadGameObjSTB(TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::STB, GetNameFruit()), std::move(callback));
}
// Takes the fruit from the caller and ignores the stored one, unlike the overload above.
Routine DataCtr::LoadGameObjSTB(Fruit_Name fruit, TemplateCallback callback) {
  return LoadRoutine(FruitTemplatePath(FruitTemplate::STB, EnumName(fruit)), std::move(callback));
}

Ref<GameObject> DataCtr::LoadGameObjUI() { return {}; }

ZS_COMPONENT(DataCtr)
