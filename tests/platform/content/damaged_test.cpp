// Damaged content: numbers that do not fit their field and paths that would leave the assets
// folder are refused at load, each with one error naming the file, the object and the field,
// and the field keeps its default. Each fixture in damaged_fixtures/ shows one such fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <typeinfo>

#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/audio/wav_fixture.h"
#include "platform/content/fields.h"
#include "platform/content/loader.h"
#include "platform/content/probe.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/ui/animator.h"
#include "support/test_world.h"

using namespace zs;
using zs::test::TestWorld;

namespace {
const char* kDamaged = "tests/platform/content/damaged_fixtures";

// Searches the root objects only, in root order, so a component on a child is not found. The
// result is null when no root carries a T, which is what the check for a scene refused whole
// relies on.
template <class T>
T* FirstOf(World& w) {
  for (GameObject* r : w.Roots())
    if (T* c = r->GetComponent<T>()) return c;
  return nullptr;
}

// True when every part occurs somewhere in the line. Order does not matter and parts may overlap,
// so a part must be distinctive enough not to match by chance; an empty list of parts matches any
// line.
bool Mentions(const std::string& line, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (line.find(p) == std::string::npos) return false;
  return true;
}
}  // namespace

// Each row loads one scene into a world of its own, steps it, matches the single logged error
// against the row's parts and then runs the row's check on what was kept. Another fault needs a
// fixture scene and a row here.
TEST(DamagedContent, EachFaultIsRefusedAtLoadWithOneNamedError) {
  struct Case {
    const char* scene;
    // An initializer_list does not own its strings. The array behind it lives as long as cases
    // because the rows are brace-initialised in place; a Case copied somewhere that outlives cases
    // would be left pointing at a dead array.
    std::initializer_list<const char*> error;  // every part appears in the one error line
    std::function<void(World&)> check;         // the field kept its default; the scene still runs
  };
  const Case cases[] = {
      {"AnimatorHugeDuration",
       {"Overlay:Animator.states[0]", "state \"Show\"", "\"duration\" 1e+39"},
       [](World& w) {
         Animator* a = FirstOf<Animator>(w);
         // A failed ASSERT returns from this lambda, not from the test, so the rows after this one
         // still run.
         ASSERT_NE(a, nullptr);
         ASSERT_EQ(a->states.size(), 1u);
         EXPECT_EQ(a->states[0].duration, 1.f) << "the default duration stays";
         EXPECT_EQ(a->currentStateName(), "Show");
         a->Play("Show");
         a->Advance(0.5f);
         // With the kept duration of 1, advancing 0.5 puts the state halfway, where the scale is
         // expected to be 1.5. This shows that the animator still computes with the default, not
         // just that the field holds it.
         EXPECT_NEAR(a->transform()->localScale().x, 1.5f, 1e-5);
       }},
      {"IntTooLarge",
       {"Box:Probe.m_Count", "1e+20", "whole number from -2147483648 to 2147483647"},
       [](World& w) { EXPECT_EQ(FirstOf<Probe>(w)->m_Count, 0); }},
      {"EnumTooLarge",
       {"Box:Probe.m_Mood", "1e+20", "not a value of this enumeration (0 Calm, 1 Happy, 2 Grumpy)"},
       [](World& w) { EXPECT_EQ(FirstOf<Probe>(w)->m_Mood, ProbeMood::Calm); }},
      {"EnumIndexOutOfRange",
       {"Box:Probe.m_Mood", "the number 3 is not a value of this enumeration"},
       [](World& w) { EXPECT_EQ(FirstOf<Probe>(w)->m_Mood, ProbeMood::Calm); }},
      {"EnumEmptyName",
       {"Box:Probe.m_Mood", "unknown value name \"\""},
       [](World& w) { EXPECT_EQ(FirstOf<Probe>(w)->m_Mood, ProbeMood::Calm); }},
      {"FloatHugeExponent",
       {"Box:Probe.m_Speed", "1e+39", "out of range"},
       [](World& w) { EXPECT_EQ(FirstOf<Probe>(w)->m_Speed, 0.f); }},
      {"NumberOverflow",
       {"NumberOverflow.json", "a number is too large"},
       [](World& w) { EXPECT_EQ(FirstOf<Probe>(w), nullptr) << "the whole file is refused"; }},
      {"CameraSizeZero",
       {"Main Camera:Camera.orthographicSize", "must be above 0 (is 0)"},
       [](World& w) { EXPECT_EQ(FirstOf<Camera>(w)->orthographicSize(), 5.f) << "the default size stays"; }},
      {"ClipParentPath",
       {"Speaker:AudioSource.clip", "\"../audio/Bonus-Item\" is not a path inside the assets folder"},
       [](World& w) {
         EXPECT_FALSE(FirstOf<AudioSource>(w)->clip());
         // The clip reference alone could be empty while the file had still been loaded, so the
         // clip store is asked as well.
         EXPECT_FALSE(AudioClips::Find("Bonus-Item")) << "nothing was read";
       }},
      {"SkeletonAbsolutePath",
       {"Fruit:SkeletonAnimation.skeletonDataAsset",
        "\"/assets/skeletons/title\" is not a path inside the assets folder"},
       [](World& w) {
         auto* s = FirstOf<SkeletonAnimation>(w);
         EXPECT_EQ(s->skeletonDataAsset, "");
         EXPECT_FALSE(s->valid());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Clips are held outside the world, so one left by an earlier test could answer the Find in
    // the ClipParentPath check and make it fail for the wrong reason.
    AudioClips::Clear();
    TestWorld tw(kDamaged);
    const bool loaded = tw->LoadSceneNow(c.scene);
    // A field that is refused leaves the load successful; only the number that breaks the whole
    // file makes it return false. The std::string makes this a comparison of text, where two const
    // char* would compare addresses.
    EXPECT_EQ(loaded, std::string(c.scene) != "NumberOverflow");
    tw.Step(3);  // Awake, Start and a few updates run on whatever was kept
    auto errors = tw.Errors();
    // ASSERT rather than EXPECT, because the next lines index errors[0]. It ends the whole test,
    // so rows after a failing one are not run.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(Mentions(errors[0], {c.scene})) << errors[0];
    EXPECT_TRUE(Mentions(errors[0], c.error)) << errors[0];
    c.check(tw.world());
  }
}

// ---- numbers in fields, at the codec ----

namespace {
enum class Gapped { Low = 0, High = 2 };  // a table with a gap: value 1 has an empty name
}  // namespace
template <>
struct zs::EnumTraits<Gapped> {
  // The position in the array is the enumeration's value: index 1 is the gap, index 2 is High, and
  // 3 lies past the end. The specialisation has to stand before the first use of these traits, or
  // the program is ill-formed.
  static constexpr std::array names{std::string_view("Low"), std::string_view(""), std::string_view("High")};
};

namespace {
// Reads `v` into a field of type T holding `start`: the value afterwards and the errors logged.
template <class T>
std::pair<T, int> ReadInto(const Value& v, T start) {
  // No world is needed, since plain numbers and enumerations refer to no objects. `start` is a
  // by-value parameter: Read writes into this copy, which is then returned, and the caller's own
  // value stays available for comparison.
  ReadContext ctx(nullptr, "numbers.json");
  ctx.where = "Box:Probe.m_X";
  // The errors here are expected, so they are kept off the console. The switch is global: an early
  // return added between the two calls would leave stderr logging off for the tests that follow.
  Log::SetStderrEnabled(false);
  FieldCodec<T>::Read(v, start, ctx);
  Log::SetStderrEnabled(true);
  // Every refusal, whatever the type, must open with the file and then the place taken from
  // ctx.where, so this is checked once here for all callers.
  if (ctx.errors) {
    EXPECT_NE(ctx.messages[0].find("numbers.json: Box:Probe.m_X: "), std::string::npos) << ctx.messages[0];
  }
  return {start, ctx.errors};
}

// The default start of 7 is neither zero nor the limit of any integer type, so a codec that
// cleared the field or clamped the number to its edge would fail the comparison just as one that
// wrapped it would.
template <class T>
void ExpectKept(double x, T start = T(7)) {
  auto [got, errors] = ReadInto<T>(Value(x), start);
  EXPECT_EQ(errors, 1) << x << " into " << typeid(T).name();
  EXPECT_EQ(got, start) << x << " into " << typeid(T).name();
}
template <class T>
void ExpectRead(double x) {
  // Starts from 7, which no caller passes as x, so a codec that reported no error but left the
  // field alone is caught too.
  auto [got, errors] = ReadInto<T>(Value(x), T(7));
  EXPECT_EQ(errors, 0) << x << " into " << typeid(T).name();
  EXPECT_EQ(got, T(x)) << x << " into " << typeid(T).name();
}
}  // namespace

TEST(DamagedContent, IntegerFieldsTakeOnlyWholeNumbersOfTheirWidth) {
  // The edges of every width, and the first number past each.
  ExpectRead<int8_t>(-128), ExpectRead<int8_t>(127), ExpectKept<int8_t>(-129), ExpectKept<int8_t>(128);
  ExpectRead<uint8_t>(0), ExpectRead<uint8_t>(255), ExpectKept<uint8_t>(-1), ExpectKept<uint8_t>(256);
  ExpectRead<int16_t>(-32768), ExpectRead<int16_t>(32767), ExpectKept<int16_t>(32768);
  ExpectRead<uint16_t>(65535), ExpectKept<uint16_t>(65536), ExpectKept<uint16_t>(-1);
  // The limits are written as doubles because 2147483648 does not fit an int, and Value carries
  // the number as a double anyway. A double holds every 32-bit integer exactly, so both neighbours
  // of each edge can be tested.
  ExpectRead<int>(-2147483648.0), ExpectRead<int>(2147483647), ExpectKept<int>(2147483648.0),
      ExpectKept<int>(-2147483649.0);
  ExpectRead<uint32_t>(4294967295.0), ExpectKept<uint32_t>(4294967296.0), ExpectKept<uint32_t>(-1);
  // The lowest int64_t is a power of two and exact as a double, but the highest, 2^63 - 1, is not:
  // it rounds up to 2^63, the value refused here. A range check written as x <= double(max) would
  // let it through and overflow in the cast.
  ExpectRead<int64_t>(-9223372036854775808.0), ExpectKept<int64_t>(9223372036854775808.0);
  // The same rounding applies to 2^64 - 1, which becomes 2^64 as a double, so the upper bound has
  // to be exclusive here as well.
  ExpectRead<uint64_t>(0), ExpectKept<uint64_t>(18446744073709551616.0), ExpectKept<uint64_t>(-1);
  // Two kinds of fault: too large for the width, and not whole. -0.5 matters for uint32_t, because
  // truncation would turn it into a valid 0 instead of refusing it.
  for (double bad : {1e20, -1e20, 2.5, -0.5, 1e300}) {
    ExpectKept<int>(bad);
    ExpectKept<uint32_t>(bad);
    ExpectKept<int64_t>(bad);
  }
}

TEST(DamagedContent, FloatFieldsTakeOnlyNumbersTheyCanHold) {
  // 3.4e38 lies just under the largest float, about 3.4028e38. 1e-40 is below the smallest normal
  // float yet still representable with less precision, so small numbers are rounded, not refused.
  ExpectRead<float>(3.4e38), ExpectRead<float>(-3.4e38), ExpectRead<float>(1e-40);
  ExpectKept<float>(1e39), ExpectKept<float>(-1e39), ExpectKept<float>(1e300);
  ExpectRead<double>(1e300);
  // Vectors and colours keep every component when one does not fit.
  Value big = Value::Array();
  // The first component fits and the second does not, so a codec that wrote as it went would leave
  // (1, 5) instead of (4, 5). The third number pushed later turns the same list into a colour.
  big.push(1.0);
  big.push(1e39);
  auto [v2, e2] = ReadInto<Vec2>(big, Vec2(4, 5));
  EXPECT_EQ(e2, 1);
  EXPECT_EQ(v2, Vec2(4, 5));
  big.push(1.0);
  auto [c, ec] = ReadInto<Color>(big, Color::White());
  EXPECT_EQ(ec, 1);
  EXPECT_EQ(c, Color::White());
  // Hex colours take exactly two hex digits per channel.
  for (const char* hex : {"#-1ffff", "# 1ffff", "#+1ffff", "#GG0000"}) {
    ReadContext ctx(nullptr, "numbers.json");
    Color out = Color::White();
    EXPECT_FALSE(FieldCodec<Color>::Read(Value(hex), out, ctx)) << hex;
    EXPECT_EQ(out, Color::White()) << hex;
  }
}

TEST(DamagedContent, EnumerationFieldsTakeOnlyTheirValues) {
  EXPECT_FALSE(EnumParse<Gapped>("")) << "the gap's empty name is no name";
  EXPECT_FALSE(EnumFromInt<Gapped>(1));
  EXPECT_EQ(EnumFromInt<Gapped>(2), Gapped::High);
  EXPECT_FALSE(EnumParse<ProbeMood>(""));

  struct Case {
    Value v;
    bool ok;
    Gapped want;
  } cases[] = {
      {Value("High"), true, Gapped::High},
      {Value(2), true, Gapped::High},
      {Value(0), true, Gapped::Low},
      {Value(""), false, {}},
      {Value(1), false, {}},
      {Value(3), false, {}},
      {Value(-1), false, {}},
      {Value(0.5), false, {}},
      {Value(1e20), false, {}},
      {Value("high"), false, {}},
  };
  for (const Case& k : cases) {
    // The field starts at Low, so its value cannot tell a 0 that was read from one that was
    // ignored, nor a refused 0.5 from one truncated to 0. The error count separates those cases.
    auto [got, errors] = ReadInto<Gapped>(k.v, Gapped::Low);
    EXPECT_EQ(errors, k.ok ? 0 : 1) << k.v.Dump();
    EXPECT_EQ(got, k.ok ? k.want : Gapped::Low) << k.v.Dump();
  }
}

TEST(DamagedContent, ACameraSizeMustBeAboveZero) {
  TestWorld tw;
  // The field is read through its registered description, so the rule is tested where a scene file
  // would meet it and not on the setter alone.
  const FieldDesc* size = ComponentRegistry::Get().Find("Camera")->Field("orthographicSize");
  ASSERT_NE(size, nullptr);
  Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  struct Case {
    double v;
    bool ok;
  } cases[] = {{0, false}, {-5, false}, {1e39, false}, {-0.0, false}, {384, true}};
  for (const Case& c : cases) {
    // Put back before every case, so that a refused number is compared with a known 5 and not with
    // what the case before it stored.
    cam->orthographicSize(5);
    ReadContext ctx(&tw.world(), "scene.json");
    ctx.where = "Cam:Camera.orthographicSize";
    // The reader answers true for a refused size as well. The refusal shows in ctx.errors, so the
    // return value alone does not say that the number was stored.
    EXPECT_TRUE(size->read(*cam, Value(c.v), ctx));
    EXPECT_EQ(ctx.errors, c.ok ? 0 : 1) << c.v;
    EXPECT_EQ(cam->orthographicSize(), c.ok ? float(c.v) : 5.f) << c.v;
  }
}

TEST(DamagedContent, ItemsOfAListAreNamedByIndex) {
  Value list = Value::Array();
  list.push(1.0);
  list.push(1e39);
  list.push(2.0);
  ReadContext ctx(nullptr, "numbers.json");
  ctx.where = "Box:Probe.m_Weights";
  std::vector<float> out;
  Log::SetStderrEnabled(false);
  EXPECT_TRUE(FieldCodec<std::vector<float>>::Read(list, out, ctx));
  Log::SetStderrEnabled(true);
  ASSERT_EQ(ctx.errors, 1);
  EXPECT_NE(ctx.messages[0].find("Box:Probe.m_Weights[1]: the number 1e+39 is out of range"), std::string::npos)
      << ctx.messages[0];
  // The refused item stays in the list as 0 instead of being dropped, so the items after it keep
  // their index: 2 is still at [2].
  EXPECT_EQ(out, (std::vector<float>{1, 0, 2}));
  // The [1] is added to the place only while that item is read. If it stayed, later errors from
  // the same context would name the wrong field.
  EXPECT_EQ(ctx.where, "Box:Probe.m_Weights");
}

TEST(DamagedContent, TransformNumbersOutOfRangeAreRefusedAndTheRestKept) {
  TestWorld tw;
  auto tree = ParseJson(R"({"name": "Box", "transform": {"pos": [1, 1e39], "rot": 1e39, "scale": [2, 3]}})");
  ASSERT_TRUE(tree);
  BuildResult r = BuildTree(tw.world(), *tree, "transform.json", nullptr);
  // ok means the tree was built, not that it was free of errors; the refused numbers are found in
  // messages.
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_NE(r.messages[0].find("transform.json: Box:transform.pos: the number 1e+39 is out of range"),
            std::string::npos)
      << r.messages[0];
  EXPECT_NE(r.messages[1].find("Box:transform.rot"), std::string::npos) << r.messages[1];
  Transform* t = r.roots[0]->transform();
  // The x of 1 was valid but is given up with its vector: the position stays (0, 0, 0), not (1, 0,
  // 0). The scale that follows has two numbers, and z keeps 1.
  EXPECT_EQ(t->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(t->localEulerAngles(), Vec3(0, 0, 0));
  EXPECT_EQ(t->localScale(), Vec3(2, 3, 1));
}

// ---- paths: every loader refuses paths that leave the assets folder, and reads nothing ----

namespace {
namespace fs = std::filesystem;

// <root>/assets is the assets folder; <root>/outside.* are real files a bad path would reach.
// Copies of them inside the assets folder ("inside") show the same reads succeed when allowed.
struct PathFixture {
  // Members are initialised in the order they are declared, and assets is built from root, so
  // these two lines must not be swapped.
  fs::path root = zs::test::MakeTempDir("zs-paths");
  fs::path assets = root / "assets";
  PathFixture() {
    fs::create_directories(assets);
    for (const fs::path& dir : {root, assets}) {
      const std::string base = (dir / (dir == root ? "outside" : "inside")).string();
      auto wav = zs::test::MakeWav({}, std::vector<float>(64, 0.25f));
      // The temporary stream is closed at the end of the statement, so the bytes are on disk
      // before a loader opens the file. The same holds for the two text files below.
      std::ofstream(base + ".wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), long(wav.size()));
      std::vector<uint8_t> px(8 * 8 * 4, 255);
      std::string err;
      EXPECT_TRUE(Textures::WritePng(base + ".png", 8, 8, px.data(), &err)) << err;
      // The atlas names page.png on its first line, so the page has to exist beside each copy of
      // the atlas for the skeleton to load.
      EXPECT_TRUE(Textures::WritePng((dir / "page.png").string(), 8, 8, px.data(), &err)) << err;
      std::ofstream(base + ".atlas") << "page.png\nsize: 8,8\nr\nbounds: 0,0,8,8\n";
      std::ofstream(base + ".json") << R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"root"}]})";
    }
  }
  ~PathFixture() { fs::remove_all(root); }
};
}  // namespace

TEST(DamagedContent, ContentPathsThatLeaveTheAssetsFolderAreNeverRead) {
  PathFixture fx;
  struct Loader {
    const char* type;
    const char* field;
    std::function<Value(const std::string&)> entry;  // the component entry for a path
    std::function<bool(GameObject*)> read;           // did the component get something from the path?
  };
  auto plain = [](const char* type, const char* field) {
    // Captures by value, because this lambda is stored in the table and called after plain has
    // returned; a reference to type or field would dangle.
    return [type, field](const std::string& p) {
      Value c = Value::Object();
      c.set("type", type);
      c.set(field, p);
      if (std::string(type) == "AudioSource") c.set("playOnAwake", false);
      return c;
    };
  };
  const Loader loaders[] = {
      {"AudioSource", "clip", plain("AudioSource", "clip"),
       [](GameObject* go) { return bool(go->GetComponent<AudioSource>()->clip()); }},
      {"SpriteRenderer", "sprite", plain("SpriteRenderer", "sprite"),
       [](GameObject* go) { return bool(go->GetComponent<SpriteRenderer>()->sprite()); }},
      {"MeshRenderer", "texture", plain("MeshRenderer", "texture"),
       [](GameObject* go) { return bool(go->GetComponent<MeshRenderer>()->texture); }},
      {"SpriteRenderer", "material",
       [](const std::string& p) {
         // Here the path sits one level down, inside the material object. The error is still
         // expected to name the component's own field, "material".
         Value m = Value::Object();
         m.set("shader", "Sprites/Default");
         m.set("texture", p);
         Value c = Value::Object();
         c.set("type", "SpriteRenderer");
         c.set("material", m);
         return c;
       },
       [](GameObject* go) {
         auto m = go->GetComponent<SpriteRenderer>()->sharedMaterial();
         return m && m->mainTexture;
       }},
      {"SkeletonAnimation", "skeletonDataAsset", plain("SkeletonAnimation", "skeletonDataAsset"),
       [](GameObject* go) { return go->GetComponent<SkeletonAnimation>()->valid(); }},
  };
  const std::string outside = (fx.root / "outside").string();
  // The first five would reach the file outside: "a/../../outside" climbs from assets/a past
  // assets to the root. The last four stay inside the folder but are spelled with ".", an empty
  // segment or a trailing slash, and are refused as well.
  const std::string bad[] = {"../outside", outside,     outside + ".wav", "..\\outside", "a/../../outside",
                             "./inside",   "a//inside", "inside/",        "a/./inside"};
  for (const Loader& l : loaders) {
    for (const std::string& path : bad) {
      SCOPED_TRACE(std::string(l.type) + "." + l.field + " = " + path);
      // Clips, textures and skeletons each have their own cache. Without clearing them, something
      // loaded earlier could satisfy a read or hide an attempt to open a file.
      AudioClips::Clear();
      Textures::ClearCache();
      ClearSkeletonDataCache();
      TestWorld tw(fx.assets.string());
      Value obj = Value::Object();
      obj.set("name", "Thing");
      Value comps = Value::Array();
      comps.push(l.entry(path));
      obj.set("components", comps);
      BuildResult r = BuildTree(tw.world(), obj, "Paths.json", nullptr);
      ASSERT_TRUE(r.ok);
      tw.Step(2);
      auto errors = tw.Errors();
      ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
      EXPECT_TRUE(
          Mentions(errors[0], {"Paths.json", "Thing:", l.type, l.field, "is not a path inside the assets folder"}))
          << errors[0];
      // The path must be quoted exactly as the content spells it, not in a normalised form, so
      // that it can be searched for in the file.
      EXPECT_NE(errors[0].find("\"" + path + "\""), std::string::npos) << errors[0];
      EXPECT_FALSE(l.read(r.roots[0]));
      EXPECT_FALSE(AudioClips::Find("outside"));
      EXPECT_TRUE(tw.Warnings().empty()) << "no attempt to open a file: " << tw.Warnings()[0];
    }
    // The same entry with a path inside the assets folder reads the file.
    AudioClips::Clear();
    ClearSkeletonDataCache();
    TestWorld tw(fx.assets.string());
    Value obj = Value::Object();
    Value comps = Value::Array();
    comps.push(l.entry("inside"));
    obj.set("components", comps);
    BuildResult r = BuildTree(tw.world(), obj, "Paths.json", nullptr);
    tw.Step(2);
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors()[0];
    EXPECT_TRUE(l.read(r.roots[0])) << l.type << "." << l.field;
  }
}

TEST(DamagedContent, LoadersCalledWithBadPathsRefuseThemToo) {
  PathFixture fx;
  TestWorld tw(fx.assets.string());
  for (const char* path : {"../outside", "a/../../outside", "a//inside"}) {
    SCOPED_TRACE(path);
    // One world serves all three paths here, so the log is emptied for each, and the count of two
    // below is one error from each loader.
    Log::Clear();
    EXPECT_FALSE(AudioClips::Load(path));
    EXPECT_FALSE(LoadSkeletonData(path));
    EXPECT_EQ(tw.Errors().size(), 2u);
    for (auto& e : tw.Errors()) EXPECT_TRUE(Mentions(e, {path, "is not a path inside the assets folder"})) << e;
  }
  EXPECT_TRUE(AudioClips::Load("inside"));
  EXPECT_TRUE(LoadSkeletonData("inside"));
}
