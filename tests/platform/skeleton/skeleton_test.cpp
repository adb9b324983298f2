// Skeleton data, atlas, world transforms, curves, skins and bad files.
#include "platform/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_draw.h"

using namespace zs;
using zs::test::Load;

namespace {

// Wraps a comma-separated list of bone objects into a complete skeleton. A parent must stand
// before its children in the list, since the reader refuses a bone whose parent has not been read
// yet.
std::string OneBoneChain(const std::string& bones, const std::string& version = "4.2.40") {
  return R"({"skeleton":{"spine":")" + version + R"("},"bones":[)" + bones + "]}";
}

// One bone chain with the world matrix expected for its last bone. Columns (a, c) and (b, d) are
// the world directions of the local x and y axes, so a local point maps to (a*x + b*y + worldX,
// c*x + d*y + worldY).
struct TransformCase {
  const char* what;
  std::string bones;
  float skelScaleX, skelScaleY;
  float a, b, c, d, x, y;  // expected world values of the last bone
};

}  // namespace

// Each case isolates one rule of composing a bone with its parent. In the first, a root at (5, 0)
// turned by 90 has the matrix 0, -1, 1, 0, so the child's offset (10, 0) becomes (0, 10) and lands
// at (5, 10). In the three-bone chain the middle bone sits at (0, 10) with its rotation cancelled
// to 0 and scaleY 3, so the offset (4, 1) ends at (4, 13). With onlyTranslation the offset still
// goes through the parent's rotation and scale, (5, 0) to (0, 10), while the axes stay unrotated
// and unscaled.
TEST(SkeletonTransform, WorldValuesMatchHandComputedCases) {
  // This is cos 30 and also sin 120, about 0.866. A shearY of 30 puts the y axis at 120 degrees,
  // which gives b = -0.5 and d = h; a shearX of 30 puts the x axis at 30 degrees, which gives a =
  // h and c = 0.5.
  const float h = std::sqrt(3.f) / 2;
  const TransformCase cases[] = {
      {"rotation carries the child's offset", R"({"name":"r","x":5,"rotation":90},{"name":"c","parent":"r","x":10})", 1,
       1, 0, -1, 1, 0, 5, 10},
      {"parent scale stretches offset and axes", R"({"name":"r","scaleX":2},{"name":"c","parent":"r","x":10,"y":3})", 1,
       1, 2, 0, 0, 1, 20, 3},
      {"shearY tilts the y axis", R"({"name":"r","shearY":30})", 1, 1, 1, -0.5f, 0, h, 0, 0},
      {"shearX tilts the x axis", R"({"name":"r","shearX":30})", 1, 1, h, 0, 0.5f, 1, 0, 0},
      {"skeleton flip mirrors the root", R"({"name":"r","x":10,"y":2})", -1, 1, -1, 0, 0, 1, -10, 2},
      {"three-bone chain", R"({"name":"r","rotation":90},{"name":"m","parent":"r","x":10,"rotation":-90,"scaleY":3},
                              {"name":"c","parent":"m","x":4,"y":1})",
       1, 1, 1, 0, 0, 3, 4 - 0.f, 10 + 3.f},
      {"onlyTranslation drops rotation and scale",
       R"({"name":"r","rotation":90,"scaleX":2,"scaleY":2},{"name":"c","parent":"r","x":5,"transform":"onlyTranslation"})",
       1, 1, 1, 0, 0, 1, 0, 10},
      {"noScale keeps rotation only",
       R"({"name":"r","rotation":90,"scaleX":2,"scaleY":2},{"name":"c","parent":"r","inherit":"noScale"})", 1, 1, 0, -1,
       1, 0, 0, 0},
      {"noRotationOrReflection keeps scale only",
       R"({"name":"r","rotation":90,"scaleX":2,"scaleY":2},{"name":"c","parent":"r","transform":"noRotationOrReflection"})",
       1, 1, 2, 0, 0, 2, 0, 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    auto data = Load(OneBoneChain(tc.bones));
    ASSERT_TRUE(data);
    Skeleton s(data);
    // The skeleton scale is set before the update because the world values are computed there. A
    // scaleX of -1 takes the root from x = 10 to -10 and turns its a from 1 to -1.
    s.scaleX = tc.skelScaleX;
    s.scaleY = tc.skelScaleY;
    s.UpdateWorldTransform();
    // The bone under test must be written last in its case, because only the last one is compared.
    const Bone& b = s.bones().back();
    EXPECT_NEAR(b.a, tc.a, 1e-4f);
    EXPECT_NEAR(b.b, tc.b, 1e-4f);
    EXPECT_NEAR(b.c, tc.c, 1e-4f);
    EXPECT_NEAR(b.d, tc.d, 1e-4f);
    EXPECT_NEAR(b.worldX, tc.x, 1e-4f);
    EXPECT_NEAR(b.worldY, tc.y, 1e-4f);
  }
}

// Sends a point out to world space and back. Uneven scale together with shear makes the axes
// neither unit length nor perpendicular, so an inverse that merely transposed the matrix would
// fail here. UpdateWorldTransform is not called, so the bone's matrix has to be usable straight
// after the skeleton is constructed.
TEST(SkeletonTransform, WorldToLocalInvertsLocalToWorld) {
  auto data = Load(OneBoneChain(R"({"name":"r","x":3,"rotation":30,"scaleX":2,"shearY":10})"));
  Skeleton s(data);
  const Bone& b = s.bones()[0];
  Vec2 p = b.LocalToWorld({7, -2});
  Vec2 q = b.WorldToLocal(p);
  EXPECT_NEAR(q.x, 7, 1e-4f);
  EXPECT_NEAR(q.y, -2, 1e-4f);
}

// Fills a timeline by hand so that evaluation is tested apart from the reader. The curve type at a
// key governs the stretch from that key to the next: 0 to 1 is linear, 1 to 2 holds 10 until the
// key at 2 takes over, and 2 to 3 eases from 20 to 0. At t = 2.25 the ease has covered 3/16 - 2/64
// = 0.15625 of the way, giving 16.875. Past the last key the last value stays.
TEST(SkeletonCurve, LinearSteppedAndBezier) {
  CurveTimeline tl;
  tl.valueCount = 1;
  tl.times = {0, 1, 2, 3};
  tl.values = {0, 10, 20, 0};
  tl.curves = {CurveType::Linear, CurveType::Stepped, CurveType::Bezier, CurveType::Linear};
  // Handles (1/3, 0) and (2/3, 1) of the unit square make Bx(s) = s and By = 3s^2 - 2s^3.
  tl.bezier.assign(16, 0);
  // Handles are stored as absolute time and value pairs, not as fractions of the segment: (2 1/3,
  // 20) and (2 2/3, 0).
  const float bz[4] = {2 + 1.f / 3, 20, 2 + 2.f / 3, 0};
  // Each key owns four floats per value, so the handles of key 2 start at index 2 * 4 = 8. The
  // slots of the other keys stay zero and are not needed for linear or stepped stretches.
  std::copy(bz, bz + 4, tl.bezier.begin() + 8);
  struct {
    float t, want;
  } cases[] = {{0.25f, 2.5f}, {1.0f, 10}, {1.9f, 10}, {2.0f, 20}, {2.25f, 20 - 20 * 0.15625f},
               {2.5f, 10},    {3.0f, 0},  {7.0f, 0}};
  for (auto& c : cases) EXPECT_NEAR(tl.Evaluate(c.t, 0), c.want, 1e-3f) << "t=" << c.t;
}

// Three spellings of one curve must give the same timeline. The 4.x array holds four numbers for x
// and then four for y, in seconds and units; the 3.8 fields and the 3.7 array hold a single set of
// fractions shared by both channels. The reader therefore has to scale the older handles by the
// segment, for example 0.3333333 * 0.4 s = 0.1333333 s.
TEST(SkeletonCurve, DialectsReadToTheSameCurve) {
  // The same smoothstep from 0 to 80 over 0.4 s in the 4.x absolute form and the 3.8 normalised form.
  auto v4 = Load(R"({"skeleton":{"spine":"4.1.00"},"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{
      "translate":[{"curve":[0.1333333,0,0.2666667,0, 0.1333333,0,0.2666667,80]},{"time":0.4,"y":80}]}}}}})");
  auto v3 = Load(R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{
      "translate":[{"curve":0.3333333,"c2":0,"c3":0.6666667,"c4":1},{"time":0.4,"y":80}]}}}}})");
  auto v37 = Load(R"({"skeleton":{"spine":"3.7.94"},"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{
      "translate":[{"curve":[0.3333333,0,0.6666667,1]},{"time":0.4,"y":80}]}}}}})");
  ASSERT_TRUE(v4 && v3 && v37);
  for (auto* d : {v4.get(), v3.get(), v37.get()}) {
    const CurveTimeline& c = d->animations[0]->bones[0].curve;
    // Channel 1 is y. A time of 0.1 is a quarter of the 0.4 s segment, where the smoothstep
    // reaches 0.15625, so y is 12.5; at 0.2 it is half way, at 40.
    EXPECT_NEAR(c.Evaluate(0.1f, 1), 80 * 0.15625f, 0.01f) << d->version;
    EXPECT_NEAR(c.Evaluate(0.2f, 1), 40, 0.01f) << d->version;
    // Channel 0 is x, which no key moves. It would pick up a value if the two channels were mixed
    // up.
    EXPECT_NEAR(c.Evaluate(0.2f, 0), 0, 0.01f) << d->version;
  }
}

// Guards against treating a zero in "curve" as if the field were absent. Both handles lie at (0,
// 1), so the value climbs steeply at the start and is near 9.9 at half time.
TEST(SkeletonCurve, CurveZeroIsAHandleNotLinear) {
  // "curve": 0 is a valid first handle in 3.8 (ease-in from c2 = 1 makes it rise early).
  auto d = Load(R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{
      "rotate":[{"angle":0,"curve":0,"c2":1,"c3":0,"c4":1},{"time":1,"angle":10}]}}}}})");
  ASSERT_TRUE(d);
  const CurveTimeline& c = d->animations[0]->bones[0].curve;
  EXPECT_EQ(c.curves[0], CurveType::Bezier);
  // A linear reading would give exactly 5 here, so the bound of 5.5 is enough to tell the two
  // apart.
  EXPECT_GT(c.Evaluate(0.5f, 0), 5.5f);
}

// The same two keys, 350 and 10, mean different motions by version. In 3.x the step of -340 is
// wrapped to +20, so the second key becomes 370 and half way is 360. In 4.x the numbers are used
// as written, so half way is (350 + 10) / 2 = 180.
TEST(SkeletonCurve, RotationShortWayIn3xRawIn4x) {
  // Each key carries both spellings, "angle" for 3.x and "value" for 4.x, so one string serves
  // both loads.
  const char* keys = R"([{"angle":350,"value":350},{"time":1,"angle":10,"value":10}])";
  auto v3 =
      Load(std::string(
               R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{"rotate":)") +
           keys + "}}}}}");
  auto v4 =
      Load(std::string(
               R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{"rotate":)") +
           keys + "}}}}}");
  ASSERT_TRUE(v3 && v4);
  EXPECT_NEAR(v3->animations[0]->bones[0].curve.Evaluate(0.5f, 0), 360, 1e-3f);
  EXPECT_NEAR(v4->animations[0]->bones[0].curve.Evaluate(0.5f, 0), 180, 1e-3f);
}

// Checks the counts, lookups and defaults that the other tests rely on when they use the shared
// fruit skeleton.
TEST(SkeletonData, ReadsFixture) {
  auto d = Load(zs::test::kFruit);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->bones.size(), 3u);
  // The default skin counts as an entry of the list, at index 0, ahead of the two boats.
  EXPECT_EQ(d->skins.size(), 3u);
  ASSERT_TRUE(d->FindAnimation("Jump"));
  // An animation lasts until its latest key. In Jump that is the translate key at 0.6, later than
  // the attachment key at 0.5 and the event at 0.3.
  EXPECT_FLOAT_EQ(d->FindAnimation("Jump")->duration, 0.6f);
  EXPECT_FLOAT_EQ(d->FindAnimation("Idle")->duration, 1.0f);
  const EventData* splash = d->FindEvent("Splash");
  ASSERT_TRUE(splash);
  EXPECT_FLOAT_EQ(splash->volume, 0.8f);
  EXPECT_EQ(splash->intValue, 3);
  // The slot colour is ff000080 in RGBA order, so alpha is 0x80 = 128 out of 255.
  EXPECT_FLOAT_EQ(d->slots[1].color.a, 128 / 255.f);
  // Skins in the older object shape read the same.
  auto old =
      Load(R"({"skeleton":{"spine":"3.6.53"},"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"r","attachment":"a"}],
      "skins":{"default":{"s":{"a":{"width":2,"height":2}}},"Boat_5":{"s":{"a":{"width":4,"height":4}}}}})");
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->FindSkin("Boat_5"));
  EXPECT_TRUE(old->defaultSkin);
}

// A skin maps a slot's attachment key to an actual attachment, so the key "fruit" gives "boat1" or
// "boat2" depending on the skin. Changing skin by name must swap what the slots show at once and
// leave the bones' pose alone.
TEST(SkeletonSkin, ChangeByNameSwapsAttachmentsAndKeepsBones) {
  auto d = Load(zs::test::kFruit);
  Skeleton s(d);
  Slot* body = s.FindSlot("body");
  ASSERT_TRUE(body && body->attachment);
  EXPECT_EQ(body->attachment->name, "fruit");
  // A value unlike the setup rotation of 90 serves as a marker: as long as it reads 33, nothing
  // has reset the bones.
  s.FindBone("body")->rotation = 33;

  ASSERT_TRUE(s.SetSkin("Boat_1"));
  EXPECT_EQ(body->attachment->name, "boat1");
  EXPECT_EQ(s.FindSlot("eyes")->attachment->name, "eyes-open");  // from the default skin
  EXPECT_FLOAT_EQ(s.FindBone("body")->rotation, 33);
  ASSERT_TRUE(s.SetSkin("Boat_2"));
  EXPECT_EQ(body->attachment->name, "boat2");
  // The setup pose names the key "fruit", which is looked up in the current skin. The slot
  // therefore stays on "boat2" and does not fall back to the default skin's attachment.
  s.SetSlotsToSetupPose();
  EXPECT_EQ(body->attachment->name, "boat2");
  EXPECT_FLOAT_EQ(s.FindBone("body")->rotation, 33);

  // By index: the caller resets bones and slots afterwards.
  ASSERT_TRUE(s.SetSkin(1));
  // Unlike the slots-only reset above, this one covers bones too, so the marker of 33 gives way to
  // 90. Index 1 is Boat_1 because the default skin holds index 0.
  s.SetToSetupPose();
  EXPECT_EQ(body->attachment->name, "boat1");
  EXPECT_FLOAT_EQ(s.FindBone("body")->rotation, 90);
}

// A failed change, by name or by index, must leave the current skin and the attachments as they
// were. Index 7 is past the end of the three skins.
TEST(SkeletonSkin, UnknownSkinLogsOnceAndChangesNothing) {
  auto d = Load(zs::test::kFruit);
  Skeleton s(d);
  s.SetSkin("Boat_1");
  // Cleared after the valid change and before the failing ones, so that the count below covers
  // just those two calls.
  Log::Clear();
  EXPECT_FALSE(s.SetSkin("Boat_9"));
  EXPECT_FALSE(s.SetSkin(7));
  EXPECT_EQ(s.skin()->name, "Boat_1");
  EXPECT_EQ(s.FindSlot("body")->attachment->name, "boat1");
  int errors = 0;
  // The comparison adds 1 for an error line and 0 for any other.
  for (auto& l : Log::Lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 2);
  // The message has to name the skeleton as well as the skin. "fruit" is the name that Load gives
  // to the data.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "fruit"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Boat_9"));
}

// A slash is an ordinary character in a slot name, so only the whole name finds the slot and its
// last part alone does not. Setting an attachment that cannot be found returns false and keeps the
// one already shown.
TEST(SkeletonSlots, FindBySlashedNameAndAttachments) {
  auto d = Load(zs::test::kFruit);
  Skeleton s(d);
  Slot* wave = s.FindSlot("Loading_Quelo/Effect_Nuoc2");
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->attachment->name, "wave");
  EXPECT_FALSE(s.FindSlot("Effect_Nuoc2"));
  EXPECT_TRUE(s.SetAttachment("eyes", "eyes-closed"));
  EXPECT_EQ(s.FindSlot("eyes")->attachment->name, "eyes-closed");
  EXPECT_FALSE(s.SetAttachment("eyes", "nope"));
  EXPECT_EQ(s.FindSlot("eyes")->attachment->name, "eyes-closed");
  EXPECT_TRUE(s.SetAttachment("eyes", ""));
  EXPECT_FALSE(s.FindSlot("eyes")->attachment);
}

// An offset moves a slot relative to its setup position: A goes from 0 to 0 + 2 = 2 and D from 3
// to 3 - 3 = 0. The slots without an offset, B and C, fill the free positions 1 and 3 in their
// setup order. Each entry of the result is the setup index of the slot drawn at that position.
TEST(SkeletonData, DrawOrderOffsetsBuildThePermutation) {
  auto d = Load(R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"r"}],
      "slots":[{"name":"A","bone":"r"},{"name":"B","bone":"r"},{"name":"C","bone":"r"},{"name":"D","bone":"r"}],
      "animations":{"a":{"drawOrder":[{"time":0.5,"offsets":[{"slot":"A","offset":2},{"slot":"D","offset":-3}]},{"time":1}]}}})");
  ASSERT_TRUE(d);
  const auto& o = d->animations[0]->drawOrder.orders;
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[0], (std::vector<int>{3, 1, 0, 2}));  // D, B, A, C
  EXPECT_TRUE(o[1].empty());                        // back to setup
}

// Covers the two ways a packed region differs from the full image: transparent edges cut off, and
// the image stored turned on the page.
TEST(SkeletonGeometry, RegionCornersHonourTrimmingAndRotatedUvs) {
  std::string err;
  auto atlas = Atlas::Parse(
      "fruit.png\n\tsize: 256, 128\nfruit\n\tbounds: 2, 2, 120, 118\n\toffsets: 0, 1, 120, 120\n"
      "eyes\n\tbounds: 124, 2, 60, 24\n\trotate: 90\n",
      "a.atlas", &err);
  ASSERT_TRUE(atlas) << err;
  auto d = Load(R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"r","x":100}],
      "slots":[{"name":"s","bone":"r","attachment":"fruit"},{"name":"e","bone":"r","attachment":"eyes"}],
      "skins":[{"name":"default","attachments":{"s":{"fruit":{"width":120,"height":120}},"e":{"eyes":{"width":60,"height":24}}}}]})",
                atlas);
  ASSERT_TRUE(d);
  Skeleton s(d);
  std::vector<float> v;
  ComputeWorldVertices(s, s.slots()[0], *s.slots()[0].attachment, v);
  // The full image is 120 x 120 and centred on the bone at x = 100, so x runs from 40 to 160. The
  // packed part is 118 high and starts 1 above the bottom edge, so y runs from -60 + 1 = -59 to
  // -59 + 118 = 59.
  const float want[8] = {40, -59, 40, 59, 160, 59, 160, -59};  // BL, TL, TR, BR
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(v[size_t(i)], want[i], 1e-4f) << i;
  const Attachment& eyes = *s.slots()[1].attachment;
  // Rotated: the region spans 24 x 60 page pixels; BL takes (u1, v1), TR takes (u0, v0).
  EXPECT_NEAR(eyes.regionUvs[0], (124 + 24) / 256.f, 1e-6f);
  EXPECT_NEAR(eyes.regionUvs[1], (2 + 60) / 128.f, 1e-6f);
  // Corners are stored as u, v pairs in the same order as the vertices, so index 4 is the third
  // corner, TR.
  EXPECT_NEAR(eyes.regionUvs[4], 124 / 256.f, 1e-6f);
  EXPECT_NEAR(eyes.regionUvs[5], 2 / 128.f, 1e-6f);
}

// A weighted vertex is a bone count followed by bone index, x, y and weight for each bone. The
// first vertex is 0.5 * (10, 0) + 0.5 * (0, 20) = (5, 10), the second is (1, 1) on bone a at (11,
// 1), and the third sits on the origin of bone b.
TEST(SkeletonGeometry, WeightedMeshBlendsBonesAndBoxHitTest) {
  auto d = Load(
      R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"r"},{"name":"a","parent":"r","x":10},{"name":"b","parent":"r","y":20}],
      "slots":[{"name":"m","bone":"r","attachment":"m"},{"name":"box","bone":"r","attachment":"box"}],
      "skins":[{"name":"default","attachments":{
        "m":{"m":{"type":"mesh","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],
                  "vertices":[2, 1,0,0,0.5, 2,0,0,0.5,  1, 1,1,1,1,  1, 2,0,0,1]}},
        "box":{"box":{"type":"boundingbox","vertexCount":4,"vertices":[0,0, 10,0, 10,10, 0,10]}}}}]})");
  ASSERT_TRUE(d);
  Skeleton s(d);
  std::vector<float> v;
  ComputeWorldVertices(s, s.slots()[0], *s.slots()[0].attachment, v);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[0], 5, 1e-4f);  // halfway between (10,0) and (0,20)
  EXPECT_NEAR(v[1], 10, 1e-4f);
  EXPECT_NEAR(v[2], 11, 1e-4f);
  EXPECT_NEAR(v[3], 1, 1e-4f);
  EXPECT_NEAR(v[4], 0, 1e-4f);
  EXPECT_NEAR(v[5], 20, 1e-4f);
  const Slot& box = s.slots()[1];
  // The box is the square from (0, 0) to (10, 10) on an unmoved root, so world and local
  // coordinates agree. The second point misses on x alone.
  EXPECT_TRUE(ContainsPoint(s, box, *box.attachment, {5, 5}));
  EXPECT_FALSE(ContainsPoint(s, box, *box.attachment, {15, 5}));
}

// The newer form packs position and size into "bounds" and trimming into "offsets", where the
// older one has separate xy, size, orig and offset lines. Both must end as equal regions, so the
// same checks run on each text.
TEST(SkeletonAtlas, BothDialectsReadTheSameRegion) {
  const char* v4 =
      "fruit.png\n\tsize: 256, 128\n\tfilter: Linear, Linear\n\tpma: true\nfruit\n\tbounds: 2, 2, 120, 118\n"
      "\toffsets: 0, 1, 120, 120\neyes\n\tbounds: 124, 28, 60, 24\n\trotate: 90\n";
  const char* v3 =
      "\nfruit.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nfruit\n  rotate: false\n"
      "  xy: 2, 2\n  size: 120, 118\n  orig: 120, 120\n  offset: 0, 1\n  index: -1\neyes\n  rotate: true\n"
      "  xy: 124, 28\n  size: 60, 24\n  orig: 60, 24\n  offset: 0, 0\n  index: -1\n";
  std::string err;
  for (const char* text : {v4, v3}) {
    auto a = Atlas::Parse(text, "a.atlas", &err);
    ASSERT_TRUE(a) << err;
    ASSERT_EQ(a->pages.size(), 1u);
    EXPECT_EQ(a->pages[0].width, 256);
    EXPECT_TRUE(a->pages[0].linear);
    const AtlasRegion* f = a->FindRegion("fruit");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->height, 118);
    EXPECT_EQ(f->offsetY, 1);
    EXPECT_EQ(f->originalHeight, 120);
    const AtlasRegion* e = a->FindRegion("eyes");
    ASSERT_TRUE(e);
    // A rotation written as 90 and one written as true both set the flag.
    EXPECT_TRUE(e->rotate);
    // The newer text gives no offsets for this region, so its original size has to come from the
    // bounds. It keeps the upright width of 60 even though the region is stored turned.
    EXPECT_EQ(e->originalWidth, 60);
  }
  // A blank line ends a page, and the next line names a new image. Regions then refer to their
  // page by index, so r2 belongs to page 1.
  auto two =
      Atlas::Parse("a.png\nsize: 8,8\nr1\nbounds: 0,0,2,2\n\nb.png\nsize: 8,8\nr2\nbounds: 0,0,2,2\n", "a.atlas", &err);
  ASSERT_TRUE(two) << err;
  ASSERT_EQ(two->pages.size(), 2u);
  EXPECT_EQ(two->FindRegion("r2")->page, 1);
}

// Each text breaks one rule, and the reason must point at that rule. For example, bounds of
// 6,6,4,4 reach 6 + 4 = 10 on a page 8 wide. The last case has a good first page, so the image
// name check has to run for later pages too.
TEST(SkeletonAtlas, MalformedAtlasesAreRefusedWithTheReason) {
  struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "no page"},
      {"p.png\nsize: 8,8\nr\nrotate: 45\nbounds: 0,0,1,1\n", "rotate"},
      {"p.png\nsize: 8,8\nr\noffsets: 0,0,1,1\n", "no bounds"},
      {"p.png\nsize: 8,8\nr\nbounds: 6,6,4,4\n", "outside page"},
      {"p.png\nsize: x,8\n", "bad page size"},
      {"p.png\nsize: 8,8\nr\nbounds: 0,0,-3,1\n", "bad bounds"},
      {"p.png\nsize: 8,8\nr\nbounds: 0,0,1\n", "bounds"},
      // Page images are read from beside the atlas: a name that leaves that folder is refused.
      {"../p.png\nsize: 8,8\n", "page image \"../p.png\" is not a file name beside the atlas"},
      {"/tmp/p.png\nsize: 8,8\n", "page image \"/tmp/p.png\""},
      {"a\\p.png\nsize: 8,8\n", "page image"},
      {"x.png\nsize: 8,8\nr\nbounds: 0,0,1,1\n\n./p.png\nsize: 8,8\n", "page image \"./p.png\""},
  };
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(Atlas::Parse(c.text, "bad.atlas", &err)) << c.text;
    // The message must also name the atlas, so that a bad file can be found among many.
    EXPECT_NE(err.find("bad.atlas"), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

// Each case is well formed except for one fault, so the reason shows which check refused it. Some
// faults are indexes past the end, such as triangle index 5 with three vertices or vertex bone 9
// with one bone; others are numbers too large for their type, such as 1e39 for a float.
TEST(SkeletonData, MalformedFilesAreRefusedWithTheReason) {
  // A valid start, left open after the bones. Each case adds its own sections and the closing
  // brace.
  const std::string head = R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"r"}],)";
  struct {
    std::string json;
    const char* reason;
  } cases[] = {
      {"{not json", "test.json"},
      {R"({"bones":[{"name":"r"}]})", "version"},
      {R"({"skeleton":{"spine":"4.2"},"bones":[]})", "no bones"},
      {R"({"skeleton":{"spine":"4.2"},"bones":[{"name":"c","parent":"p"},{"name":"p"}]})", "parent bone \"p\""},
      {head + R"("slots":[{"name":"s","bone":"nope"}]})", "bone \"nope\""},
      {head + R"("slots":[{"name":"s","bone":"r","color":"12345"}]})", "colour"},
      {head + R"("skins":[{"name":"default","attachments":{"ghost":{"a":{"width":1,"height":1}}}}]})",
       "slot \"ghost\""},
      {head + R"("slots":[{"name":"s","bone":"r"}],"skins":[{"name":"default","attachments":{"s":{"a":{"type":"mesh",
           "uvs":[0,0,1,0,0,1],"triangles":[0,1,5],"vertices":[0,0,1,0,0,1]}}}}]})",
       "triangle index"},
      {head + R"("slots":[{"name":"s","bone":"r"}],"skins":[{"name":"default","attachments":{"s":{"a":{"type":"mesh",
           "uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[1,9,0,0,1, 1,0,0,0,1, 1,0,0,0,1]}}}}]})",
       "bone index"},
      {head + R"("slots":[{"name":"s","bone":"r"}],"skins":[{"name":"default","attachments":{"s":{"a":{"type":"mesh",
           "uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[1,0,0,0]}}}}]})",
       "end early"},
      {head +
           R"("skins":[{"name":"default","attachments":{}}],"animations":{"a":{"bones":{"nope":{"rotate":[{"value":1}]}}}}})",
       "bone \"nope\""},
      {head + R"("animations":{"a":{"events":[{"time":0.1,"name":"Boom"}]}}})", "event \"Boom\""},
      {head + R"("animations":{"a":{"bones":{"r":{"rotate":[{"time":1},{"time":0.5}]}}}}})", "time order"},
      {head + R"("animations":{"a":{"bones":{"r":{"translate":[{"curve":[0.1,0,0.2]},{"time":1}]}}}}})", "curve"},
      {head + R"("animations":{"a":{"bones":{"r":{"rotate":[{"time":"soon"}]}}}}})", "not a number"},
      {head + R"("animations":{"a":{"bones":{"r":{"rotate":[{"time":1e300}]}}}}})", "out of range"},
      {head + R"("slots":[{"name":"A","bone":"r"},{"name":"B","bone":"r"}],
           "animations":{"a":{"drawOrder":[{"offsets":[{"slot":"A","offset":5}]}]}}})",
       "drawOrder"},
      {head +
           R"("slots":[{"name":"s","bone":"r"}],"skins":[{"name":"default","attachments":{"s":{"l":{"type":"linkedmesh","parent":"m"}}}}]})",
       "parent mesh"},
      // Numbers that do not fit where they go (a float, an int, an index) never reach a cast.
      {R"({"skeleton":{"spine":"4.2"},"bones":[{"name":"r","x":1e39}]})", "bone \"r\": \"x\" is out of range"},
      {head + R"("events":{"e":{"int":1e20}}})", "event \"e\": \"int\" is not a whole number"},
      {head + R"("events":{"e":{}},"animations":{"a":{"events":[{"name":"e","int":2.5}]}}})",
       "\"int\" is not a whole number"},
      {head + R"("slots":[{"name":"s","bone":"r"}],"skins":[{"name":"default","attachments":{"s":{"a":{"type":"mesh",
           "uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,1,0,0,1],"hull":1e20}}}}]})",
       "\"hull\""},
      {head + R"("slots":[{"name":"A","bone":"r"},{"name":"B","bone":"r"}],
           "animations":{"a":{"drawOrder":[{"offsets":[{"slot":"A","offset":1e20}]}]}}})",
       "drawOrder slot \"A\""},
      {R"({"skeleton":{"spine":"3.8"},"bones":[{"name":"r"}],
           "animations":{"a":{"bones":{"r":{"rotate":[{"angle":0,"curve":1e39},{"time":1,"angle":1}]}}}}})",
       "\"curve\" is out of range"},
  };
  for (auto& c : cases) {
    std::string err;
    // Calls the reader directly because Load would record the expected null as a test failure.
    EXPECT_FALSE(SkeletonJson::Read(c.json, nullptr, "test.json", &err)) << c.json;
    EXPECT_NE(err.find("test.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

// Once an atlas is given, every region the skeleton needs must be in it. The same fixture loads
// without an atlas in the tests above, so it is the lookup that fails here and not the JSON.
TEST(SkeletonData, MissingRegionIsRefused) {
  std::string err;
  auto atlas = Atlas::Parse("p.png\nsize: 8,8\nother\nbounds: 0,0,2,2\n", "a.atlas", &err);
  ASSERT_TRUE(atlas);
  EXPECT_FALSE(SkeletonJson::Read(zs::test::kFruit, atlas, "test.json", &err));
  EXPECT_NE(err.find("region \"fruit\""), std::string::npos) << err;
}

// The file uses three features that are skipped: an ik constraint, a deform timeline and an
// inherit timeline. It must still load, with one warning for the whole file instead of one for
// each feature.
TEST(SkeletonData, SkippedFeaturesWarnOnce) {
  // The warning is written while the file is being read, so the log has to be emptied before Load.
  Log::Clear();
  auto d = Load(R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"r"}],"ik":[{"name":"k"}],
      "animations":{"a":{"deform":{},"bones":{"r":{"inherit":[{"inherit":"noScale"}]}}}}})");
  ASSERT_TRUE(d);
  int warnings = 0;
  for (auto& l : Log::Lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "ik constraints"));
}
