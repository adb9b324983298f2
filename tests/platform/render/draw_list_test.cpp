/*
 * Tests the path from sprites and materials to a sorted, batched list of draw items. Quads and
 * meshes are added with a sort key, Sort() orders the items and lays out their indices, and
 * Batches() then groups neighbours that can share one draw. The lower-level tests fill a DrawList
 * by hand, while the sprite tests let RenderSystem::BuildFrame() fill it from the objects of a
 * world. Sorting layers, material copies, stencil state and colour packing are checked as well,
 * since they feed the keys and vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace zs {
namespace {

// The corners run counter-clockwise from the origin with y upwards. Tests that need another size
// overwrite corners 1 to 3.
DrawList::Quad UnitQuad(Color c = Color::White()) {
  DrawList::Quad q;
  q.p[0] = {0, 0};
  q.p[1] = {1, 0};
  q.p[2] = {1, 1};
  q.p[3] = {0, 1};
  q.color = c;
  return q;
}

TEST(DrawList, SortsByQueueThenLayerThenOrderThenSubmission) {
  struct In {
    int queue, layer, order;
  };
  // Submission order is the index; expected draw order listed below.
  std::vector<In> in = {
      {3000, 0, 5},    // 0
      {3000, 0, -2},   // 1
      {2000, 9, 100},  // 2: lower queue draws first whatever its layer
      {3000, -1, 50},  // 3: lower layer before higher
      {3000, 0, 5},    // 4: ties keep submission order
      {3001, -5, -5},  // 5
  };
  DrawList list;
  for (size_t i = 0; i < in.size(); ++i) {
    DrawKey k;
    k.renderQueue = in[i].queue;
    k.layerOrder = in[i].layer;
    k.orderInLayer = in[i].order;
    list.AddQuad(k, nullptr, nullptr, UnitQuad());
  }
  list.Sort();
  std::vector<uint32_t> order;
  // seq is the submission number, so the collected values say which input ended up at each place.
  for (auto& it : list.items()) order.push_back(it.seq);
  // Item 2 has the lowest queue. Within queue 3000, item 3 has the lowest layer, then item 1 has
  // order -2, and 0 and 4 tie at 5. Item 5 comes last by its queue, despite its low layer and
  // order.
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 3, 1, 0, 4, 5}));
  // Indices follow the draw order, each item one contiguous range.
  uint32_t next = 0;
  // Because ranges join without gaps, neighbouring items can be drawn with a single index range.
  for (auto& it : list.items()) {
    EXPECT_EQ(it.firstIndex, next);
    next += it.indexCount;
  }
}

TEST(DrawList, BatchesSpanTexturesAndBreakOnStateOrFullUnits) {
  std::vector<TexturePtr> t;
  for (int i = 0; i < 10; ++i) t.push_back(std::make_shared<Texture>("t" + std::to_string(i), 2, 2));
  auto masked = std::make_shared<Material>("SpriteMask/Default");
  masked->SetFloat("_Stencil", 128);
  masked->SetFloat("_StencilComp", 3);
  auto tinted = std::make_shared<Material>();
  tinted->color = Color(1, 0, 0, 1);
  using Subs = std::vector<std::pair<TexturePtr, MaterialPtr>>;
  // Repeats the first textures in turn: cycle(3, 5) gives t0, t1, t2, t0, t1, with no material.
  auto cycle = [&](int textures, int n) {
    Subs s;
    for (int i = 0; i < n; ++i) s.push_back({t[size_t(i % textures)], nullptr});
    return s;
  };
  // batchOf and unitOf hold, for each submitted item, the draw it should land in and the texture
  // unit it should use there.
  struct Case {
    const char* name;
    Subs subs;
    int maxTextures;
    std::vector<int> batchOf, unitOf;
    std::vector<uint8_t> alone = {};  // items that take no other texture into their draw
  };
  // Units are numbered anew in each draw. With two units and t0, t1, t2, t0, t1, the first two
  // fill draw 0, t2 opens draw 1 as unit 0, t0 joins it as unit 1, and t1 must open draw 2. An
  // item marked alone also opens a draw when its texture is already bound beside another, as the
  // last case shows.
  std::vector<Case> cases = {
      {"same texture", {{t[0], nullptr}, {t[0], nullptr}, {t[0], nullptr}}, 8, {0, 0, 0}, {0, 0, 0}},
      {"alternating textures share a draw",
       {{t[0], nullptr}, {t[1], nullptr}, {t[0], nullptr}},
       8,
       {0, 0, 0},
       {0, 1, 0}},
      {"stencil material splits",
       {{t[0], nullptr}, {t[1], masked}, {t[0], masked}, {t[0], nullptr}},
       8,
       {0, 1, 1, 2},
       {0, 0, 1, 0}},
      {"default material equals none", {{t[0], nullptr}, {t[1], Material::Default()}}, 8, {0, 0}, {0, 1}},
      {"a tinted material after none splits",
       {{t[0], nullptr}, {t[0], tinted}, {t[1], tinted}},
       8,
       {0, 1, 1},
       {0, 0, 1}},
      {"ninth texture starts a draw", cycle(9, 10), 8, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1}},
      {"fewer units where GL has fewer", cycle(3, 5), 2, {0, 0, 1, 1, 2}, {0, 1, 0, 1, 0}},
      {"one unit: one draw per switch", cycle(2, 3), 1, {0, 1, 2}, {0, 0, 0}},
      {"an item alone shares only its own texture",
       {{t[0], nullptr}, {t[1], nullptr}, {t[1], nullptr}, {t[1], nullptr}, {t[2], nullptr}, {t[0], nullptr}},
       8,
       {0, 0, 1, 1, 2, 2},
       {0, 1, 0, 0, 0, 1},
       {0, 0, 1, 0, 0, 0}},
      {"an item alone after one of its texture among others", cycle(2, 3), 8, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    // The keys are equal, so sorting keeps the submission order and item i is still entry i of the
    // case.
    for (auto& [tex, m] : c.subs) list.AddQuad({}, m, tex, UnitQuad());
    list.Sort();
    std::vector<DrawList::Batch> batches;
    std::vector<uint8_t> units;
    list.Batches(c.maxTextures, batches, units, c.alone.empty() ? nullptr : &c.alone);
    // An item that no batch covers keeps -1 and fails the comparison below.
    std::vector<int> batchOf(c.subs.size(), -1), unitOf(units.begin(), units.end());
    for (size_t b = 0; b < batches.size(); ++b)
      for (size_t i = batches[b].begin; i < batches[b].end; ++i) {
        batchOf[i] = int(b);
        // Each item's unit holds its own texture.
        EXPECT_EQ(batches[b].textures[units[i]], list.items()[i].texture) << "item " << i;
      }
    EXPECT_EQ(batchOf, c.batchOf);
    EXPECT_EQ(unitOf, c.unitOf);
    // BatchCount() takes no unit limit and no alone flags, so it is compared just where the case
    // uses the full number of units and no flags.
    if (c.maxTextures == DrawList::kBatchTextures && c.alone.empty()) {
      EXPECT_EQ(list.BatchCount(), batches.size());
    }
  }
}

TEST(DrawList, ItemPixelsCountWorldItemsAtTheGivenScale) {
  DrawList list;
  DrawList::Quad q = UnitQuad();
  q.p[1] = {2, 0};
  q.p[2] = {2, 3};
  q.p[3] = {0, 3};
  list.AddQuad({}, nullptr, nullptr, q);  // 2 x 3 world units
  DrawKey screen;
  screen.space = DrawSpace::Screen;
  list.AddQuad(screen, nullptr, nullptr, q);  // 2 x 3 pixels
  std::vector<float> px;
  // At 10 pixels per unit the world quad covers 20 x 30 = 600 pixels. The screen quad is measured
  // in pixels already, so the scale must not touch its 2 x 3 = 6.
  list.ItemPixels(10, px);
  ASSERT_EQ(px.size(), 2u);
  EXPECT_FLOAT_EQ(px[0], 600);
  EXPECT_FLOAT_EQ(px[1], 6);
}

TEST(DrawList, MeshDropsOutOfRangeIndicesAndPartialTriangles) {
  DrawList list;
  DrawVertex v[3] = {};
  // Read in threes this is (0, 1, 2), (0, 7, 1) and a lone 2. Vertex 7 does not exist among three,
  // so that triangle has to go as a whole to keep the count a multiple of 3.
  uint32_t idx[] = {0, 1, 2, 0, 7, 1, 2};  // second triangle points outside; trailing index
  list.AddMesh({}, nullptr, nullptr, v, 3, idx, 7);
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_EQ(list.items()[0].indexCount % 3, 0u);
  // The mesh is the first thing in the list, so its vertices start at 0 and the indices can be
  // compared with 3 directly.
  for (uint32_t i : list.indices()) EXPECT_LT(i, 3u);
}

TEST(SortingLayers, KnownNamesAndMissingLayer) {
  for (const char* n : {"Default", "UI", "BG", "Item", "Item2", "Piece_Idle", "Piece_Pickup"})
    EXPECT_NE(SortingLayers::NameToID(n), SortingLayers::kMissingLayer) << n;
  EXPECT_EQ(SortingLayers::NameToID("Nope"), SortingLayers::kMissingLayer);
  EXPECT_EQ(SortingLayers::NameToID("ui"), SortingLayers::kMissingLayer);  // case matters
  // Goes from name to ID to order, because the draw order is a property of its own and need not
  // follow the IDs.
  auto order = [](const char* n) { return SortingLayers::Order(SortingLayers::NameToID(n)); };
  EXPECT_LT(order("BG"), order("Default"));
  EXPECT_LT(order("Default"), order("Item"));
  EXPECT_LT(order("Piece_Idle"), order("Piece_Pickup"));
  EXPECT_LT(order("Piece_Pickup"), order("UI"));
  // An unknown layer still needs a place in the order, and it sorts together with Default.
  EXPECT_EQ(SortingLayers::Order(SortingLayers::kMissingLayer), order("Default"));
}

TEST(SpriteRenderer, SubmitsInLayerOrderAndHonoursSharedMaterials) {
  World w;
  auto tex = std::make_shared<Texture>("t", 4, 4);
  auto sprite = Sprite::Create(tex, {0.5f, 0.5f}, 4);
  auto make = [&](const char* name, const char* layer, int order) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->sprite(sprite);
    r->sortingLayerName(layer);
    r->sortingOrder(order);
    return r;
  };
  // Created as front, back, mid, which become seq 0, 1 and 2. The order values 0, 10 and 3 run
  // against the layers, so a sort that ignored the layer would fail.
  auto* front = make("front", "UI", 0);
  auto* back = make("back", "BG", 10);
  auto* mid = make("mid", "Default", 3);
  auto shared = std::make_shared<Material>("SpriteMask/Default");
  mid->sharedMaterial(shared);
  back->sharedMaterial(shared);
  shared->renderQueue(3000);
  auto* rs = w.Sys<RenderSystem>();
  rs->BuildFrame();
  ASSERT_EQ(rs->list().items().size(), 3u);
  // back (BG) < mid (Default) < front (UI)
  EXPECT_EQ(rs->list().items()[0].seq, 1u);
  EXPECT_EQ(rs->list().items()[1].seq, 2u);
  EXPECT_EQ(rs->list().items()[2].seq, 0u);
  // A change on the shared material reaches both renderers; an instance does not.
  shared->SetFloat("_Stencil", 77);
  EXPECT_EQ(mid->sharedMaterial()->GetFloat("_Stencil"), 77);
  EXPECT_EQ(back->sharedMaterial()->GetFloat("_Stencil"), 77);
  // material() gives this renderer a copy of its own. From then on its sharedMaterial() returns
  // that copy too, which is why mid reads 5 while back still reads 77.
  mid->material()->SetFloat("_Stencil", 5);
  EXPECT_EQ(back->sharedMaterial()->GetFloat("_Stencil"), 77);
  EXPECT_EQ(mid->sharedMaterial()->GetFloat("_Stencil"), 5);
  // Disabled objects submit nothing.
  front->gameObject()->SetActive(false);
  // Building again starts from an empty list: two items are left, not the earlier three plus two.
  rs->BuildFrame();
  EXPECT_EQ(rs->list().items().size(), 2u);
}

// Own copy, then a shared material set again: the copy is given up, so the next own material
// is cloned from the shared one and changing it leaves the shared one alone.
TEST(SpriteRenderer, SettingASharedMaterialGivesUpTheOwnCopy) {
  World w;
  auto* r = GameObject::Create("R")->AddComponent<SpriteRenderer>();
  auto* other = GameObject::Create("Other")->AddComponent<SpriteRenderer>();
  // Taking the material first makes the renderer own a copy, which the sharedMaterial() call below
  // has to discard.
  MaterialPtr own = r->material();
  auto shared = std::make_shared<Material>("SpriteMask/Default");
  shared->SetFloat("_Stencil", 9);
  r->sharedMaterial(shared);
  other->sharedMaterial(shared);
  EXPECT_EQ(r->sharedMaterial(), shared);

  // Must be cloned from the material set last. Returning the old copy would lose the 9, and
  // returning the shared one would let the next change reach the other renderer.
  MaterialPtr again = r->material();
  EXPECT_NE(again, shared) << "a fresh copy, not the shared material";
  EXPECT_NE(again, own);
  EXPECT_EQ(again->GetFloat("_Stencil"), 9) << "copied from the shared one";
  again->SetFloat("_Stencil", 1);
  EXPECT_EQ(other->sharedMaterial()->GetFloat("_Stencil"), 9);
  EXPECT_EQ(r->material(), again) << "then kept";
}

TEST(Material, StencilPropertiesAndShaderDefaults) {
  Material sprite("Sprites/Default");
  EXPECT_FALSE(sprite.HasProperty("_Stencil"));
  EXPECT_EQ(sprite.Stencil().comp, StencilComp::Disabled);
  Material masked("SpriteMask/Default");
  // Checked before any value is set, so these properties must come from the shader's own defaults.
  EXPECT_TRUE(masked.HasProperty("_Stencil"));
  EXPECT_TRUE(masked.HasProperty("_StencilComp"));
  EXPECT_TRUE(masked.HasProperty("_StencilReadMask"));
  masked.SetFloat("_Stencil", 64);
  masked.SetFloat("_StencilComp", 3);
  StencilState s = masked.Stencil();
  EXPECT_EQ(s.comp, StencilComp::Equal);
  EXPECT_EQ(s.ref, 64);
  EXPECT_FALSE(s.write);
  // The shader decides what the stencil does: this one writes the stencil and no colour, whereas
  // SpriteMask/Default above just tests against it.
  Material mask("SpriteMask/Mask");
  mask.SetFloat("_Stencil", 32);
  mask.SetFloat("_StencilComp", 2);
  mask.SetFloat("_StencilReadMask", 127);
  s = mask.Stencil();
  EXPECT_TRUE(s.write);
  EXPECT_FALSE(s.colorWrite);
  EXPECT_EQ(s.comp, StencilComp::Less);
  EXPECT_EQ(s.readMask, 127);
}

// The order found in one frame is reused while the keys repeat; whatever the keys do from frame
// to frame, a kept list must sort exactly like a fresh one.
TEST(DrawList, KeptListSortsLikeAFreshOneFrameAfterFrame) {
  std::vector<std::vector<int>> frames = {
      {2, 0, 1, 0},
      {2, 0, 1, 0},  // repeated keys: order reused
      {0, 0, 1, 2},
      {0, 0, 1, 2},      // already in order
      {1, 0, 1, 0},      // same count, new keys
      {1, 0},            // fewer items
      {1, 0, 2, 2, -1},  // more items
      {},
      {3},
  };
  auto fill = [](DrawList& l, const std::vector<int>& orders) {
    l.Clear();
    for (size_t i = 0; i < orders.size(); ++i) {
      DrawKey k;
      k.orderInLayer = orders[i];
      l.AddQuad(k, nullptr, nullptr, UnitQuad(Color(float(i) / 8, 0, 0, 1)));
    }
  };
  auto seqs = [](const DrawList& l) {
    std::vector<uint32_t> out;
    for (auto& it : l.items()) out.push_back(it.seq);
    return out;
  };
  // Lives through all the frames, so it carries an order over from one to the next. The fresh list
  // in the loop has no past and serves as the reference.
  DrawList kept;
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    DrawList fresh;
    fill(kept, frames[f]);
    fill(fresh, frames[f]);
    kept.Sort();
    fresh.Sort();
    EXPECT_EQ(seqs(kept), seqs(fresh));
    EXPECT_EQ(kept.indices(), fresh.indices());
    for (auto& it : kept.items()) {  // each item's range still points at its own corners
      ASSERT_EQ(it.indexCount, 6u);
      // A quad adds four vertices in submission order, and its first index is its first corner.
      // For orders {2, 0, 1, 0} the items come out as seq 1, 3, 2, 0, so their first indices are
      // 4, 12, 8 and 0.
      EXPECT_EQ(kept.indices()[it.firstIndex], it.seq * 4);
    }
    kept.Sort();  // sorting a sorted list changes nothing
    EXPECT_EQ(seqs(kept), seqs(fresh));
    EXPECT_EQ(kept.indices(), fresh.indices());
  }
}

TEST(DrawList, PackColorRoundsLikeLround) {
  // Every 1/8 step between the bytes, the exact halves, and out-of-range values.
  for (int i = -64; i <= 255 * 8 + 64; ++i) {
    float v = float(i) / (255 * 8);
    // The neighbouring floats on either side are tried as well, because near a half the smallest
    // difference decides which byte comes out.
    for (float x : {v, std::nextafter(v, -1.f), std::nextafter(v, 2.f)}) {
      uint32_t want = uint32_t(std::lround(std::clamp(x, 0.f, 1.f) * 255.f));
      ASSERT_EQ(PackColor({x, 0, 0, 0}), want) << x;
      ASSERT_EQ(PackColor({0, 0, 0, x}), want << 24) << x;
    }
  }
  // Red is the lowest byte and alpha the highest. Green is 0.5 * 255 = 127.5, which rounds up to
  // 128, or 0x80.
  EXPECT_EQ(PackColor({1, 0.5f, 0, 1}), 0xff0080ffu);
}

TEST(SpriteRenderer, TurningAndTurningBackGivesTheSameCorners) {
  World w;
  w.Sys<RenderSystem>()->alwaysBuild = true;
  auto tex = std::make_shared<Texture>("t", 4, 2);
  auto* go = GameObject::Create("S");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite(Sprite::Create(tex, {0.5f, 0.5f}, 1));
  go->transform()->localPosition({10, 20, 0});
  // Builds a new frame on each call and reads the positions in the order of the quad's corners, so
  // corner 0 can be followed through the turns.
  auto corners = [&] {
    w.Sys<RenderSystem>()->BuildFrame();
    const auto& v = w.Sys<RenderSystem>()->list().vertices();
    std::vector<Vec2> out;
    for (auto& x : v) out.push_back({x.x, x.y});
    return out;
  };
  auto flat = corners();
  // The 4 x 2 texture at one pixel per unit reaches 2 and 1 units from its centre, which sits at
  // (10, 20).
  EXPECT_EQ(flat, (std::vector<Vec2>{{8, 19}, {12, 19}, {12, 21}, {8, 21}}));
  go->transform()->localEulerAngles({0, 0, 90});
  auto turned = corners();
  ASSERT_EQ(turned.size(), 4u);
  EXPECT_NEAR(turned[0].x, 11, 1e-4);  // (-2, -1) turned a quarter: (1, -2)
  EXPECT_NEAR(turned[0].y, 18, 1e-4);
  go->transform()->localEulerAngles({0, 0, 0});
  // Compared without the tolerance used for the turned corners, so no rounding left over from the
  // quarter turn may remain.
  EXPECT_EQ(corners(), flat);
  // A turned parent moves the child with it.
  auto* parent = GameObject::Create("P");
  // With false the child keeps its local position (10, 20). Half a turn of the parent then takes
  // the corner (8, 19) to (-8, -19).
  go->transform()->SetParent(parent->transform(), false);
  parent->transform()->localEulerAngles({0, 0, 180});
  auto flipped = corners();
  EXPECT_NEAR(flipped[0].x, -8, 1e-4);
  EXPECT_NEAR(flipped[0].y, -19, 1e-4);
}

}  // namespace
}  // namespace zs
