// Every skeleton the tables describe (assets/skeletons/skeletons.json and tables/*.json) is
// generated, committed and read by the game's loader: regions on the page, attachment keys that
// name attachments of their slot, and the fruit characters' shared parts, faces and animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/content/value.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "support/test_world.h"

using namespace zs;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Row names of every table file, in file order.
std::vector<std::string> TableRows() {
  fs::path dir = test::SourcePath("assets/skeletons");
  std::vector<fs::path> files{dir / "skeletons.json"};
  std::vector<fs::path> extra;
  for (auto& e : fs::directory_iterator(dir / "tables"))
    if (e.path().extension() == ".json") extra.push_back(e.path());
  std::sort(extra.begin(), extra.end());
  files.insert(files.end(), extra.begin(), extra.end());
  std::vector<std::string> names;
  for (auto& f : files) {
    std::string error;
    auto doc = ParseJson(Read(f), &error);
    EXPECT_TRUE(doc) << f << ": " << error;
    if (!doc) continue;
    const Value* rows = doc->find("skeletons");
    EXPECT_TRUE(rows && rows->isArray()) << f;
    if (!rows) continue;
    for (auto& row : rows->items()) names.push_back(row.find("name")->asString());
  }
  return names;
}

const char* kFruits[] = {"apple",  "banana",    "cherries",   "grape",     "mango",
                         "orange", "pineapple", "strawberry", "watermelon"};

}  // namespace

TEST(SkeletonTables, EveryRowIsGeneratedAndLoads) {
  zs::test::TestWorld tw;
  ClearSkeletonDataCache();
  auto rows = TableRows();
  ASSERT_FALSE(rows.empty());
  fs::path dir = test::SourcePath("assets/skeletons");
  for (auto& name : rows) {
    SCOPED_TRACE(name);
    for (const char* ext : {".json", ".atlas", ".png"}) EXPECT_TRUE(fs::exists(dir / (name + ext))) << ext;
    auto data = LoadSkeletonData("skeletons/" + name);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->animations.empty());
    for (auto& a : data->animations) EXPECT_GT(a->duration, 0.f) << a->name;

    // The page is the size the atlas says, every region lies on it (a turned one spans its
    // height across), and no two regions share a pixel.
    ASSERT_EQ(data->atlas->pages.size(), 1u);
    const AtlasPage& page = data->atlas->pages[0];
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngSize(page.imagePath, &w, &h)) << page.imagePath;
    EXPECT_EQ(w, page.width);
    EXPECT_EQ(h, page.height);
    auto spanX = [](const AtlasRegion& r) { return r.rotate ? r.height : r.width; };
    auto spanY = [](const AtlasRegion& r) { return r.rotate ? r.width : r.height; };
    const auto& regions = data->atlas->regions;
    for (size_t i = 0; i < regions.size(); ++i) {
      const AtlasRegion& r = regions[i];
      EXPECT_GT(r.width, 0) << r.name;
      EXPECT_LE(r.x + spanX(r), w) << r.name;
      EXPECT_LE(r.y + spanY(r), h) << r.name;
      for (size_t j = 0; j < i; ++j) {
        const AtlasRegion& o = regions[j];
        bool apart = r.x >= o.x + spanX(o) || o.x >= r.x + spanX(r) || r.y >= o.y + spanY(o) || o.y >= r.y + spanY(r);
        EXPECT_TRUE(apart) << r.name << " overlaps " << o.name;
      }
    }
    // Every attachment of every skin has its region; every attachment key an animation sets
    // names an attachment of that slot (a misspelt alt would show nothing).
    for (auto& skin : data->skins)
      for (auto& [key, att] : skin->attachments) EXPECT_TRUE(att->region) << skin->name << "/" << att->name;
    for (auto& a : data->animations)
      for (auto& tl : a->attachments)
        for (int key : tl.keys) {
          if (key < 0) continue;
          bool found = false;
          for (auto& skin : data->skins) found = found || skin->Get(tl.slot, key);
          EXPECT_TRUE(found) << a->name << ": slot " << data->slots[tl.slot].name << " key " << data->keys[key];
        }
  }
  EXPECT_TRUE(tw.Errors().empty());
  EXPECT_TRUE(tw.Warnings().empty());
}

TEST(SkeletonTables, NoGeneratedFileWithoutARow) {
  auto rows = TableRows();
  std::set<std::string> names(rows.begin(), rows.end());
  EXPECT_EQ(names.size(), rows.size()) << "a name defined twice";
  for (auto& e : fs::directory_iterator(test::SourcePath("assets/skeletons"))) {
    auto ext = e.path().extension();
    if (ext != ".atlas" && ext != ".png") continue;
    EXPECT_TRUE(names.count(e.path().stem().string())) << e.path().filename() << " has no table row (stale)";
  }
}

TEST(SkeletonTables, FruitsShareParts) {
  zs::test::TestWorld tw;
  ClearSkeletonDataCache();
  for (const char* f : kFruits) {
    std::string asset = std::string("skeletons/fruit_") + f;
    SCOPED_TRACE(asset);
    auto data = LoadSkeletonData(asset);
    ASSERT_TRUE(data);
    for (const char* s : {"Body", "Eyes", "Mouth", "HandL", "HandR"}) EXPECT_TRUE(data->FindSlot(s)) << s;
    for (const char* a : {"Idle", "Blink", "Happy", "Talk"}) EXPECT_TRUE(data->FindAnimation(a)) << a;
    struct Alt {
      const char *slot, *key;
    } alts[] = {{"Eyes", "Closed"}, {"Eyes", "Happy"}, {"Mouth", "Open"}, {"Mouth", "O"}};
    for (auto& alt : alts) {
      int key = data->FindKey(alt.key);
      ASSERT_GE(key, 0) << alt.key;
      EXPECT_TRUE(data->defaultSkin->Get(data->FindSlotIndex(alt.slot), key)) << alt.slot << "/" << alt.key;
    }
    // The face parts sit on the body, so they move with it.
    EXPECT_EQ(data->bones[data->FindBone("Eyes")->parent].name, "Body");
    EXPECT_EQ(data->bones[data->FindBone("HandR")->parent].name, "Body");
  }
}

// A UI image shows a skeleton's whole page ("sprite": "skeletons/<name>"), so the picture must be
// that page's one region, upright and in its top left corner: packing may never turn or move it.
TEST(SkeletonTables, PicturesShownAsSpritesAreTheirPageUpright) {
  std::set<std::string> sprites;
  const std::regex ref("\"sprite\": *\"skeletons/([A-Za-z0-9_]+)\"");
  for (const char* folder : {"assets/scenes", "assets/Resources"})
    for (auto& e : fs::recursive_directory_iterator(test::SourcePath(folder))) {
      if (e.path().extension() != ".json") continue;
      std::string text = Read(e.path());
      for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it) sprites.insert((*it)[1]);
    }
  ASSERT_TRUE(sprites.count("transition_badge")) << "the search finds the sprites content shows";
  for (auto& name : sprites) {
    SCOPED_TRACE(name);
    std::string error;
    auto atlas = Atlas::Load(test::SourcePath("assets/skeletons/" + name + ".atlas"), &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->regions.size(), 1u);
    const AtlasRegion& r = atlas->regions[0];
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_FALSE(r.rotate);
  }
}

// What a child sees during each animation: the face the animation shows at a given time.
TEST(SkeletonTables, FruitFacesFollowTheirAnimations) {
  struct Case {
    const char* animation;
    bool loop;
    float at;
    const char *eyes, *mouth;
  } cases[] = {
      {"Idle", true, 1.0f, "Eyes", "Mouth"},   {"Idle", true, 3.35f, "Closed", "Mouth"},
      {"Idle", true, 4.5f, "Eyes", "Mouth"},   {"Blink", false, 0.05f, "Closed", "Mouth"},
      {"Blink", false, 0.5f, "Eyes", "Mouth"}, {"Happy", false, 0.5f, "Happy", "Open"},
      {"Happy", false, 1.3f, "Eyes", "Mouth"}, {"Talk", true, 0.1f, "Eyes", "Open"},
      {"Talk", true, 0.5f, "Eyes", "O"},
  };
  for (const char* f : {"apple", "cherries", "watermelon"}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(f) + " " + c.animation + " at " + std::to_string(c.at));
      zs::test::TestWorld tw;
      auto* go = GameObject::Create("Fruit");
      auto* sa = go->AddComponent<SkeletonAnimation>();
      sa->skeletonDataAsset = std::string("skeletons/fruit_") + f;
      sa->animationName = c.animation;
      sa->loop = c.loop;
      ASSERT_TRUE(sa->Initialize());
      tw.StepSeconds(c.at);
      const SkeletonData& data = sa->skeleton()->data();
      auto shown = [&](const char* slot) {
        auto* s = sa->skeleton()->FindSlot(slot);
        return s && s->attachment ? data.keys[s->attachmentKey] : std::string("(none)");
      };
      EXPECT_EQ(shown("Eyes"), c.eyes);
      EXPECT_EQ(shown("Mouth"), c.mouth);
    }
  }
}
