// Names the frame's code asks the content for: every scene it can load, the configuration, the
// per-fruit templates of the data hub, the logo. And the one list of what is not built yet.
#include "frame/boot/global_define.h"
#include "frame/config_manager.h"
#include "frame/data_ctr.h"
#include "platform/content/contract.h"

using zs::contract::Kind;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  for (std::string_view scene : zs::EnumTraits<DataCtr::FRUIT_SCENE>::names)
    n.Scene(std::string(scene), "DataCtr::FRUIT_SCENE");
  n.Scene(GlobalDefine::ZESTRELS_TV, "GlobalDefine::ZESTRELS_TV");
  n.Text(CConfigManager::GENERAL_GAME_CONFIG_PATH, "CConfigManager");

  for (DataCtr::FruitTemplate family : DataCtr::FruitTemplates)
    for (std::string_view fruit : zs::EnumTraits<Fruit_Name>::names)
      n.Template(DataCtr::FruitTemplatePath(family, std::string(fruit)),
                 std::string("DataCtr::") + DataCtr::FruitTemplateLoader(family));

  // The logo waits for its animation to complete before it loads the intro.
  n.Required("Logo", "skeAnim");
});

// ---- names the code asks for whose content is later work ----
// The one place for them: each entry keeps the checker quiet about what it matches, and the
// checker reports an entry that matches nothing missing any more, so this list only shrinks.
ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  // Kept for the next scene to come (the list may be empty).
  [[maybe_unused]] auto scene = [&](DataCtr::FRUIT_SCENE s, const char* why) {
    n.NotYet(Kind::Scene, zs::EnumName(s), why);
  };
  using S [[maybe_unused]] = DataCtr::FRUIT_SCENE;

  // Kept for the next family of per-fruit templates to come (the list may be empty).
  using F [[maybe_unused]] = DataCtr::FruitTemplate;
  [[maybe_unused]] auto family = [&](F f, const char* why) {
    n.NotYet(Kind::Template, DataCtr::FruitTemplatePath(f, "*"), why);
  };
});
