// The content check: one small fault per kind in an otherwise clean content pack is reported
// exactly once, with its file, object and field; the names of files the code asks for and the
// pending list; the game's own registry against the shipped content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "frame/data_ctr.h"
#include "platform/content/check.h"
#include "platform/content/contract.h"
#include "platform/content/value.h"
#include "platform/log/log.h"
#include "support/test_world.h"

using namespace zs;
namespace fs = std::filesystem;
using contract::Kind;

namespace {

// The small pack the tests break. It is used in place only for checks that change nothing; tests
// that edit files work on a Copy.
const char* kMini = "tests/tools/fixtures/mini";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A copy of `source` in a fresh temporary folder, removed with the fixture.
struct Copy {
  explicit Copy(const std::string& source) : dir(test::MakeTempDir("zs-check")) {
    // The target folder already exists, so the contents of `source` land directly in it and paths
    // such as "scenes/Logo.json" work relative to `dir`.
    fs::copy(test::SourcePath(source), dir, fs::copy_options::recursive);
  }
  ~Copy() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  /// Replaces the one occurrence of `from` in `file`; false when it does not occur once.
  bool Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = Read(dir + "/" + file);
    // The second search starts one character after the first hit, so overlapping occurrences count
    // as a repeat too. Refusing a repeat keeps a table entry from changing more places than it
    // means to.
    size_t at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return false;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a check reads it.
    std::ofstream(dir + "/" + file, std::ios::binary) << text;
    return true;
  }
  std::string dir;
};

ContentReport Check(const std::string& dir, CheckOptions opt = {}) {
  // Most checks here provoke problems on purpose, so the log is kept off stderr for the duration
  // of the call and switched on again afterwards. The problems themselves come back in the report.
  Log::SetStderrEnabled(false);
  ContentReport rep = CheckContent(dir, opt);
  Log::SetStderrEnabled(true);
  return rep;
}

// Puts each problem on its own line, for the message of a failed assertion.
std::string Lines(const ContentReport& rep) {
  std::string s;
  for (const std::string& p : rep.problems) s += "\n  " + p;
  return s;
}

}  // namespace

TEST(ContentCheck, TheSmallPackIsClean) {
  // The baseline for the faults below: they expect exactly one problem, which only works when the
  // untouched pack has none.
  ContentReport rep = Check(test::SourcePath(kMini));
  EXPECT_EQ(rep.files, 4);  // 2 scenes, 1 template, 1 configuration
  EXPECT_TRUE(rep.ok()) << Lines(rep);
}

// ---- one fault per kind ----

struct Fault {
  // Also becomes the name of the generated test, so it must be unique and made of letters, digits
  // and underscores.
  const char* label;
  const char* file;  // the file changed
  // Unused when the file is removed, so such an entry can leave it empty.
  const char* from;  // its text that changes (occurs once)
  const char* to;    // nullptr: the file is removed
  // The one problem expected:
  const char* kind;
  // Where the problem is reported, which need not be the file changed: a renamed animation in
  // skeletons/title.json is reported against scenes/Intro.json, whose component needs it.
  const char* inFile;
  // Object path, then component and field, as in "Logo:SkeletonAnimation.animationName". It is
  // compared whole, so a list index or state name in it must match too.
  const char* where;
  // Looked for as a substring. An empty text matches any message, which the Syntax entry uses to
  // leave the parser's wording open.
  const char* what;  // a part of the message
};

// gtest finds this overload by argument lookup and prints the label for a parameter instead of the
// raw bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.label; }

class OneFault : public testing::TestWithParam<Fault> {};

// Makes one change in a private copy of the pack, checks it and compares the single problem with
// the entry. Kind, file and place must be equal; the message only has to contain the given part.
TEST_P(OneFault, IsReportedOnceWithFileObjectAndField) {
  const Fault& f = GetParam();
  Copy pack(kMini);
  if (f.to)
    ASSERT_TRUE(pack.Edit(f.file, f.from, f.to)) << f.file << " does not hold " << f.from << " once";
  else
    ASSERT_TRUE(fs::remove(pack.dir + "/" + f.file));

  ContentReport rep = Check(pack.dir);
  // Exactly one item: a fault must neither go unseen nor set off follow-up problems. As an ASSERT
  // it also protects the access to front() below.
  ASSERT_EQ(rep.items.size(), 1u) << Lines(rep);
  const ContentProblem& p = rep.items.front();
  EXPECT_EQ(p.kind, f.kind);
  EXPECT_EQ(p.file, f.inFile);
  EXPECT_EQ(p.where, f.where);
  EXPECT_NE(p.what.find(f.what), std::string::npos) << p.what;
}

// Each entry makes one small change, mostly a misspelt name, to an otherwise valid pack. An entry
// must hit a text that occurs once in its file, which is why some include neighbouring characters:
// "Part" comes with its line end, and {"name": "Close" with its opening brace. The changed text
// should break just one rule, since a second problem fails the test.
const Fault kFaults[] = {
    // Names written in content fields.
    {"AnimationInAField", "scenes/Logo.json", R"("animationName": "Logo")", R"("animationName": "Lgo")", "animation",
     "scenes/Logo.json", "Logo:SkeletonAnimation.animationName", R"(has no animation "Lgo" (it has: Logo))"},
    {"SkinInAField", "Resources/Transition.json", R"("Boat_1")", R"("Boat_9")", "skin", "Resources/Transition.json",
     "Transition/LoadingState/MainChar/Marlowin:SkeletonGraphic.initialSkinName", R"(has no skin "Boat_9")"},
    {"BoneOfABinding", "scenes/Intro.json", R"("p_NameBone": "Board")", R"("p_NameBone": "Bord")", "bone",
     "scenes/Intro.json", "Title:MyBoneCtroll.p_ListDataBone[0].p_NameBone", R"(has no bone "Bord")"},
    {"TrimmedClipNotInTheList", "scenes/Intro.json", R"(["Pippora fruits"])", R"(["Pipora fruits"])", "clip",
     "scenes/Intro.json", "AudioClipData:AudioClipData.m_ListNameAudioClipTrim[0]", "names no clip of m_ListAudioClip"},
    {"NextStateOfAnAnimator", "scenes/Intro.json", R"("next": "Rest")", R"("next": "Rst")", "state",
     "scenes/Intro.json", "Canvas/Badge:Animator.states[Pop].next", R"(names no state "Rst")"},
    {"MethodOfAnAnimationEvent", "scenes/Intro.json", R"("OnHideThreat")", R"("OnHideThret")", "event",
     "scenes/Intro.json", "Canvas/Badge:Animator.states[Pop].events[0]", R"(calls "OnHideThret")"},
    {"ReceiverOfAnAnimationEvent", "scenes/Intro.json", R"({"type": "CSceneTransitionEvent"})",
     R"({"type": "CanvasGroup"})", "event", "scenes/Intro.json", "Canvas/Badge:Animator.states[Pop].events[0]",
     R"(calls "OnHideThreat", which no component of its object has)"},
    {"ReceiverOfAClick", "scenes/Intro.json", R"("target": "IntroManager")", R"("target": "Title")", "event",
     "scenes/Intro.json", "Canvas/BtnPlay:Button.onClick[0]", R"(calls "ClickBtnPlay" on "Title")"},
    {"ObjectOfAnAnimatorTrack", "scenes/Intro.json", R"("path": "Star")", R"("path": "Sta")", "object",
     "scenes/Intro.json", "Canvas/Badge:Animator.states[Pop].tracks[0]", R"(animates "Sta")"},
    {"MethodOfAButton", "scenes/Intro.json", R"("ClickBtnPlay")", R"("ClickBtnPlai")", "event", "scenes/Intro.json",
     "Canvas/BtnPlay:Button.onClick[0]", R"(click handler "ClickBtnPlai" is not a registered method)"},
    // Paths of assets and templates.
    {"SkeletonPath", "scenes/Intro.json", R"("skeletons/title")", R"("skeletons/titel")", "skeleton",
     "scenes/Intro.json", "Title:SkeletonAnimation.skeletonDataAsset", R"(no skeleton "skeletons/titel")"},
    {"AtlasBesideTheSkeleton", "skeletons/logo.atlas", "", nullptr, "skeleton", "scenes/Logo.json",
     "Logo:SkeletonAnimation.skeletonDataAsset", "has no atlas skeletons/logo.atlas"},
    {"RegionOfTheAtlas", "skeletons/logo.atlas", "Part\n", "Parts\n", "skeleton", "scenes/Logo.json",
     "Logo:SkeletonAnimation.skeletonDataAsset", "does not load"},
    {"ImagePath", "scenes/Intro.json", R"("skeletons/parts")", R"("skeletons/part")", "image", "scenes/Intro.json",
     "Canvas/BtnPlay:Image.sprite", R"(no image "skeletons/part")"},
    {"ClipFile", "scenes/Intro.json", R"("audio/Slide")", R"("audio/Slid")", "clip", "scenes/Intro.json",
     "AudioClipData:AudioClipData.m_ListAudioClip[3]", R"(no clip "audio/Slid")"},
    {"ClipThatDoesNotDecode", "audio/Slide.wav", "RIFF", "RIFX", "clip", "scenes/Intro.json",
     "AudioClipData:AudioClipData.m_ListAudioClip[3]", R"(clip "audio/Slide" does not decode)"},
    {"Template", "scenes/Intro.json", R"({"template": "Transition"})", R"({"template": "Transitoin"})", "template",
     "scenes/Intro.json", "(root)", R"(template "Transitoin")"},
    // Names the code asks for where its component is placed.
    {"AnimationTheCodePlays", "skeletons/title.json", R"("Zestrels_Intro_Loop")", R"("Zestrels_Intro_Lop")",
     "animation", "scenes/Intro.json", "IntroManager:IntroFruitsManager.m_SpineCtr",
     R"(skeleton "skeletons/title" has no animation "Zestrels_Intro_Loop")"},
    {"SkinTheCodePicks", "skeletons/loading_boat.json", R"({"name": "Boat_5"})", R"({"name": "Boat_6"})", "skin",
     "Resources/Transition.json", "Transition/LoadingState/MainChar:CLoadingCharController", R"(has no skin "Boat_5")"},
    {"SlotTheCodeTints", "skeletons/loading_boat.json", R"("Loading_Quelo/Effect_Nuoc2")", R"("Effect_Nuoc2")", "slot",
     "Resources/Transition.json", "Transition:CSceneTransitionManager", R"(has no slot "Loading_Quelo/Effect_Nuoc2")"},
    {"StateTheCodePlays", "Resources/Transition.json", R"({"name": "Close")", R"({"name": "Closed")", "state",
     "Resources/Transition.json", "Transition/Fade:CSceneTransitionController",
     R"(the animator of "Transition/Fade/Layers" has no state "Close")"},
    {"EventTheCodeWaitsFor", "Resources/Transition.json", R"("function": "OnCompleteTransition")",
     R"("function": "OnShowThreat")", "event", "Resources/Transition.json",
     "Transition/Fade:CSceneTransitionController",
     R"(state "Expand" of the animator of "Transition/Fade/Layers" has no event calling "OnCompleteTransition")"},
    {"ChildTheCodeLooksUp", "Resources/Transition.json", R"("name": "MainChar")", R"("name": "MainCharacter")",
     "object", "Resources/Transition.json", "Transition:CSceneTransitionManager",
     R"(no child "LoadingState/MainChar" below it)"},
    {"ClipTheCodePlays", "scenes/Intro.json", R"("audio/Bonus-Item", )", "", "clip", "scenes/Intro.json",
     "IntroManager:IntroFruitsManager",
     R"(no clip list of AudioMN (AudioClipData.m_ListAudioClip) holds "Bonus-Item")"},
    {"ReferenceTheCodeNeeds", "scenes/Intro.json", R"(, "m_BtnPlay": "Canvas/BtnPlay")", "", "reference",
     "scenes/Intro.json", "IntroManager:IntroFruitsManager.m_BtnPlay", "is not set"},
    // What the loader finds.
    {"DanglingReference", "scenes/Intro.json", R"("m_SpineCtr": "Title")", R"("m_SpineCtr": "Titel")", "reference",
     "scenes/Intro.json", "IntroManager:IntroFruitsManager.m_SpineCtr", R"(reference "Titel" names no object)"},
    {"ComponentType", "scenes/Intro.json", R"({"type": "SpriteRenderer")", R"({"type": "SpriteRender")", "type",
     "scenes/Intro.json", "Decor", R"(unknown component type "SpriteRender")"},
    {"FieldInAPlacedTemplate", "Resources/Transition.json", R"("m_TransitionType")", R"("m_TransitionTyp")", "field",
     "Resources/Transition.json", "Transition/Fade:CSceneTransitionController.m_TransitionTyp",
     R"(unknown field "m_TransitionTyp")"},
    {"Syntax", "scenes/Logo.json", R"("objects": [)", R"("objects": [[)", "parse", "scenes/Logo.json", "", ""},
};

// Runs the test once per entry and names it by label, so a failure reads as the fault, not as an
// index.
INSTANTIATE_TEST_SUITE_P(ContentCheck, OneFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.label); });

// ---- names of files, and what is not built yet ----

TEST(ContentCheck, FileNamesAndPendingEntries) {
  // A registry made for this test, mixing names the small pack satisfies with names it does not.
  // Only the unsatisfied ones may appear in the report.
  contract::Names n;
  // Names the source of the entries that follow; the report gives it as the file of a stale
  // pending entry.
  n.origin("tests/tools/content_check_test.cpp");
  // The pack has no Menu scene, but the pending entry covers the gap, so neither of the two is
  // reported.
  n.Scene("Intro", "test").Scene("Menu", "test").NotYet(Kind::Scene, "Menu", "the menu comes later");
  n.Template("Transition", "test", "CSceneTransitionManager").Template("Nope", "test");
  // Both names are looked up inside the same configuration file. TRANSITION passes together with
  // its required component, while EMPTY is reported with the file and the key.
  n.ConfigTemplate("Config/Game", "TRANSITION", "test", "CSceneTransitionManager");
  n.ConfigTemplate("Config/Game", "EMPTY", "test");
  n.Object("scenes/Intro", "BtnPlay", "test", "Button").Object("scenes/Intro", "Canvas/Missing", "test");
  // Nothing in this registry asks for a template under Old/, so the entry itself is the problem
  // and is reported as "pending".
  n.NotYet(Kind::Template, "Old/*", "was built long ago");
  CheckOptions opt;
  // The options hold only a pointer, so the registry has to outlive the check.
  opt.names = &n;
  opt.fileNames = true;

  ContentReport rep = Check(test::SourcePath(kMini), opt);
  std::vector<std::string> got;
  for (const ContentProblem& p : rep.items) got.push_back(p.kind + " | " + p.file + " | " + p.where);
  // The whole list is compared, so the order of the problems counts as well as their number.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "template | Resources/Nope.json | ",
                     "template | Resources/Config/Game.json | EMPTY",
                     "object | scenes/Intro.json | Canvas/Missing",
                     "pending | tests/tools/content_check_test.cpp | template \"Old/*\"",
                 }))
      << Lines(rep);
}

TEST(ContentCheck, TheRootOfANamedTemplateCarriesItsComponent) {
  contract::Names n;
  // The template file exists and only the component asked for is wrong, so this reaches the check
  // of the root rather than the one for a missing file.
  n.Template("Transition", "test", "AudioMN");
  CheckOptions opt;
  opt.names = &n;
  opt.fileNames = true;
  ContentReport rep = Check(test::SourcePath(kMini), opt);
  ASSERT_EQ(rep.items.size(), 1u) << Lines(rep);
  // Compares the complete printed line, including who asked for the name, so a change of wording
  // in the report shows up here.
  EXPECT_EQ(rep.items[0].Line(), "Resources/Transition.json: Transition: the root has no AudioMN (asked for by test)");
}

TEST(ContentCheck, JsonReportHasOneObjectPerProblem) {
  Copy pack(kMini);
  ASSERT_TRUE(pack.Edit("scenes/Logo.json", R"("animationName": "Logo")", R"("animationName": "Lgo")"));
  ContentReport rep = Check(pack.dir);
  std::string err;
  // The report is parsed again instead of being compared as text, so spacing and key order do not
  // matter.
  auto doc = ParseJson(rep.Json(), &err);
  ASSERT_TRUE(doc) << err;
  EXPECT_EQ((*doc)["files"].asNumber(), 4);
  // Checked with ASSERT because the next line takes the first element.
  ASSERT_EQ((*doc)["problems"].size(), 1u);
  const Value& p = (*doc)["problems"][size_t(0)];
  EXPECT_EQ(p["file"].asString(), "scenes/Logo.json");
  EXPECT_EQ(p["where"].asString(), "Logo:SkeletonAnimation.animationName");
  EXPECT_EQ(p["kind"].asString(), "animation");
  // The quotes are part of the search: the bad name must still be quoted after being written to
  // JSON and read back.
  EXPECT_NE(p["what"].asString().find("\"Lgo\""), std::string::npos);
}

// ---- the game's registry and the shipped content ----

TEST(ContentCheck, GameRegistryNamesEveryFruitsTemplates) {
  std::set<std::string> templates;
  // Collects only template names that carry no file of their own.
  for (const contract::Name& n : contract::Game().names())
    if (n.kind == Kind::Template && n.file.empty()) templates.insert(n.name);
  // These paths are written out by hand, with their uneven spellings such as
  // "popsiclesdecor_Watermelon". The loop after them builds its paths with FruitTemplatePath, so
  // on its own it might not notice a spelling that changed in the registry and the hub alike.
  for (const char* path : {"C/CApple", "Baking/BakingCherries", "CakeDecor/CakeDecorGrape",
                           "Popsicles/popsiclesdecor_Watermelon", "MenuCooking/MenuCookingMango", "Tree/Tree_Banana",
                           "EffectFruitJump/EffectFruitJumpOrange", "STB/STBStrawberry", "STB/STBPineapple"})
    EXPECT_TRUE(templates.count(path)) << path;
  // Every family of the data hub, for every fruit (other templates may be named besides).
  for (DataCtr::FruitTemplate family : DataCtr::FruitTemplates)
    for (std::string_view fruit : EnumTraits<EnumCollectionFruit::Fruit_Name>::names)
      EXPECT_TRUE(templates.count(DataCtr::FruitTemplatePath(family, std::string(fruit))))
          << DataCtr::FruitTemplatePath(family, std::string(fruit));
}

// Two separate copies of the shipped content: one loses a scene that is needed, the other gains a
// template still listed as pending. Both differences must be noticed.
TEST(ContentCheck, ShippedContentCatchesANewMissingName) {
  CheckOptions whole;
  whole.fileNames = true;
  {
    Copy pack("assets");
    // The untouched copy has to pass first; only then can the one problem after the removal be put
    // down to the missing file.
    ASSERT_TRUE(Check(pack.dir, whole).ok());
    fs::remove(pack.dir + "/scenes/Logo.json");
    ContentReport rep = Check(pack.dir, whole);
    ASSERT_EQ(rep.items.size(), 1u) << Lines(rep);
    EXPECT_EQ(rep.items[0].kind, "scene");
    EXPECT_EQ(rep.items[0].file, "scenes/Logo.json");
  }
  {
    // Content for a pending template arrives (for every fruit, when the entry stands for all of
    // them): the checker says the entry must go. Whichever template is still pending is used.
    const auto& pending = contract::Game().pending();
    // Takes the first pending template, whichever it is, so the test need not change when a
    // particular template is finished.
    auto entry = std::find_if(pending.begin(), pending.end(),
                              [](const contract::Pending& p) { return p.kind == Kind::Template; });
    // GTEST_SKIP returns from the test, so only this second half is left out; the first has
    // already run.
    if (entry == pending.end()) GTEST_SKIP() << "no template is pending any more: nothing can arrive";
    Copy pack("assets");
    // Holds the paths in the form the report uses, relative to the pack and with forward slashes,
    // so they can be compared with item.file.
    std::set<std::string> made;
    for (const char* fruit :
         {"Apple", "Banana", "Cherries", "Grape", "Mango", "Orange", "Pineapple", "Strawberry", "Watermelon"}) {
      std::string path = entry->pattern;
      // Only the first star is replaced. A pattern "Tree/Tree_*" would give Tree/Tree_Apple,
      // Tree/Tree_Banana and so on, one file per fruit.
      if (size_t star = path.find('*'); star != std::string::npos) path.replace(star, 1, fruit);
      fs::path file = fs::path(pack.dir) / "Resources" / (path + ".json");
      // The family's folder may not exist in the shipped content yet; an existing one is left as
      // it is.
      fs::create_directories(file.parent_path());
      std::ofstream(file) << R"({"name": "Arrived"})";
      made.insert("Resources/" + path + ".json");
      // Without a star each fruit would give the same path, so one file is enough.
      if (entry->pattern.find('*') == std::string::npos) break;
    }
    ContentReport rep = Check(pack.dir, whole);
    int stale = 0;
    for (auto& item : rep.items) {
      if (item.kind == "pending") {
        ++stale;
        // The report is expected to name the source from "src/" onwards, so anything before that
        // in the origin is cut off.
        EXPECT_EQ(item.file, entry->origin.substr(entry->origin.find("src/")));
        EXPECT_EQ(item.where, "template \"" + entry->pattern + "\"");
      } else {
        // The stand-in files may lack what their family needs; nothing else may be reported.
        EXPECT_TRUE(made.count(item.file)) << item.file << ": " << item.what;
      }
    }
    // Up to nine files may have arrived for the pattern, yet the entry must be reported once, not
    // once per file.
    EXPECT_EQ(stale, 1) << Lines(rep);
  }
}

// The pattern has to cover the whole text, and a star may stand for nothing: "C/C*" matches "C/C".
// In "aXbYbZc" the stars can take "X" and "YbZ"; without the final "c" no split works. A pattern
// without a star is a plain comparison, so "Zestrels_Menu" does not match the longer
// "Zestrels_MenuCooking".
TEST(ContentCheck, PatternsMatchAnyRunOfCharacters) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {{"C/C*", "C/CApple", true},
               {"C/C*", "C/C", true},
               {"C/C*", "Baking/C", false},
               {"*_Apple", "Tree_Apple", true},
               {"a*b*c", "aXbYbZc", true},
               {"a*b*c", "aXbYbZ", false},
               {"Zestrels_Menu", "Zestrels_Menu", true},
               {"Zestrels_Menu", "Zestrels_MenuCooking", false}};
  for (const Case& c : cases) EXPECT_EQ(contract::Matches(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}
