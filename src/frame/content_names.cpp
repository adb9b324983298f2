// Names the frame's code asks the content for: every scene it can load, the configuration, the
// per-fruit templates of the data hub, the logo. And the one list of what is not built yet.
#include "frame/boot/global_define.h"
#include "frame/config_manager.h"
#include "frame/data_ctr.h"
#include "platform/content/contract.h"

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

// Names the code asks for whose content is later work go in a block of their own here, each as
// n.NotYet(kind, pattern, why): the entry keeps the checker quiet about what it matches, and the
// checker reports an entry that matches nothing missing any more, so such a list only shrinks.
// Every scene and per-fruit family has its content now, so there is none.
