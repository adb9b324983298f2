// Stencil masks: values per level, what clipped renderers are stamped with, handing a subtree
// over when a mask is switched off, the mask's own shape, and the steam effect.
#include <gtest/gtest.h>

#include "components/sprite_mask_cus.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/draw.h"
#include "platform/trace/trace.h"

using namespace zs;

namespace {
class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteMaskCus::stencilIds.fill(false);
    Log::Clear();
  }
  void TearDown() override { SpriteMaskCus::stencilIds.fill(false); }

  SpriteMaskCus* Mask(const std::string& name, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    return go->AddComponent<SpriteMaskCus>();
  }
  SpriteRenderer* Sprite(const std::string& name, GameObject* parent) {
    auto* go = GameObject::Create(name, parent->transform());
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sharedMaterial(Material::Default());
    return r;
  }
  static int Stencil(Renderer* r) { return r->sharedMaterial()->GetInt(SpriteMaskCus::STR_STENCIL); }
  static StencilComp Comp(Renderer* r) {
    return StencilComp(r->sharedMaterial()->GetInt(SpriteMaskCus::STR_STENCIL_COMPARISON));
  }
  static bool Logged(LogLevel level, const std::string& text) {
    for (auto& l : Log::Lines())
      if (l.level == level && l.msg.find(text) != std::string::npos) return true;
    return false;
  }
  World w;
};
}  // namespace

TEST_F(MaskTest, EachLevelTakesItsValuesQueuesAndComparisons) {
  auto* root = Mask("Root");
  auto* second = Mask("Second");
  auto* child = Mask("Child", root->gameObject());
  auto* grandchild = Mask("Grandchild", child->gameObject());
  auto* s0 = Sprite("S0", root->gameObject());
  auto* s1 = Sprite("S1", child->gameObject());
  auto* s2 = Sprite("S2", grandchild->gameObject());
  w.Step(1.f / 60);

  struct Row {
    SpriteMaskCus* mask;
    SpriteRenderer* sprite;
    int id, queue, readMask;
    StencilComp comp;
  } rows[] = {
      {root, s0, 128, 3000, 255, StencilComp::Always},
      {child, s1, 64, 3002, 255, StencilComp::Less},
      {grandchild, s2, 32, 3004, 127, StencilComp::Less},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.mask->gameObject()->name());
    EXPECT_EQ(r.mask->stencilId(), r.id);
    MaterialPtr m = r.mask->maskMaterial();
    EXPECT_EQ(m->shaderName(), SpriteMaskCus::SHADER_MASK_ROOT);
    EXPECT_EQ(m->renderQueue(), r.queue);
    EXPECT_EQ(StencilComp(m->GetInt(SpriteMaskCus::STR_STENCIL_COMPARISON)), r.comp);
    EXPECT_EQ(m->GetInt(SpriteMaskCus::STR_STENCIL_READ_MASK), r.readMask);
    // The clipped sprite: only where the buffer holds exactly its mask's value, just after it.
    EXPECT_EQ(Stencil(r.sprite), r.id);
    EXPECT_EQ(Comp(r.sprite), StencilComp::Equal);
    EXPECT_EQ(r.sprite->sharedMaterial()->renderQueue(), r.queue + 1);
  }
  EXPECT_EQ(second->stencilId(), 129);
  EXPECT_EQ(second->maskIdPerLevel(), 129 & 31);

  // What the device gets: the mask writes its value and no colour; the sprite tests it.
  DrawList list;
  root->GetComponent<MeshRenderer>()->Submit(list);
  s0->sprite(Sprite::Create(std::make_shared<Texture>("t", 4, 4)));
  s0->Submit(list);
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_TRUE(list.items()[0].stencil.write);
  EXPECT_FALSE(list.items()[0].stencil.colorWrite);
  EXPECT_EQ(list.items()[1].stencil.comp, StencilComp::Equal);
  EXPECT_EQ(list.items()[1].stencil.ref, 128);
  EXPECT_FALSE(list.items()[1].stencil.write);
}

TEST_F(MaskTest, SwitchingAMaskOffFreesItsValueAndHandsItsSpritesOver) {
  auto* root = Mask("Root");
  auto* child = Mask("Child", root->gameObject());
  auto* rootSprite = Sprite("RootSprite", root->gameObject());
  auto* childSprite = Sprite("ChildSprite", child->gameObject());
  w.Step(1.f / 60);
  ASSERT_EQ(child->stencilId(), 64);

  // A level-1 mask switched off: its sprites are clipped by the parent only.
  child->enabled(false);
  EXPECT_EQ(child->stencilId(), 0);
  EXPECT_FALSE(SpriteMaskCus::stencilIds[64]);
  EXPECT_FALSE(child->GetComponent<MeshRenderer>()->enabled());
  EXPECT_EQ(Comp(childSprite), StencilComp::Equal);
  EXPECT_EQ(Stencil(childSprite), 128);

  // On again: it takes a value anew and clips its sprites again.
  child->enabled(true);
  EXPECT_EQ(child->stencilId(), 64);
  EXPECT_EQ(Stencil(childSprite), 64);
  EXPECT_TRUE(child->GetComponent<MeshRenderer>()->enabled());

  // A root switched off: its sprites are unmasked (Always, 0); the mask below it becomes a
  // root and takes the freed first value.
  root->enabled(false);
  EXPECT_EQ(Comp(rootSprite), StencilComp::Always);
  EXPECT_EQ(Stencil(rootSprite), 0);
  EXPECT_EQ(child->level(), 0);
  EXPECT_EQ(child->stencilId(), 128);
  EXPECT_FALSE(SpriteMaskCus::stencilIds[64]);
  auto* other = Mask("Other");
  w.Step(1.f / 60);
  EXPECT_EQ(other->stencilId(), 129);

  // A whole object switched off frees its value too (nothing re-stamped: nothing is drawn).
  other->gameObject()->SetActive(false);
  EXPECT_FALSE(SpriteMaskCus::stencilIds[129]);
}

// Every stamping is one trace line: the mask's value and level, then the comparison, value and
// number of renderers it gave its sprites. Nothing is traced while nothing changes.
TEST_F(MaskTest, EachStampingIsTracedOnceWithWhatItGave) {
  Trace::CaptureInMemory(true);
  Trace::ClearLines();
  auto masks = [] {
    std::vector<std::string> out;
    for (const std::string& l : Trace::Lines())
      if (auto at = l.find("\"ev\":\"mask\""); at != std::string::npos) out.push_back(l.substr(at));
    return out;
  };
  auto* root = Mask("Root");
  Sprite("A", root->gameObject());
  Sprite("B", root->gameObject());
  auto* child = Mask("Child", root->gameObject());
  Sprite("C", child->gameObject());
  w.Step(1.f / 60);
  const std::string rootLine = R"("ev":"mask","obj":"Root","stencil":128,"level":0,"comp":3,"ref":128,"sprites":2})";
  const std::string childLine = R"("ev":"mask","obj":"Child","stencil":64,"level":1,"comp":3,"ref":64,"sprites":1})";
  // The root meets the child on its way down and has it stamp its own subtree (before the
  // child's first run has given it a value); the child's own first run stamps again.
  const auto first = masks();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].rfind(R"("ev":"mask","obj":"Child",)", 0), 0u);
  EXPECT_EQ(first[1], rootLine);
  EXPECT_EQ(first[2], childLine);

  Trace::ClearLines();
  for (int i = 0; i < 10; ++i) w.Step(1.f / 60);
  EXPECT_TRUE(masks().empty()) << "no stamping per frame";

  child->enabled(false);  // hands its sprite to the root's value
  EXPECT_EQ(masks(), std::vector<std::string>{
                         R"("ev":"mask","obj":"Child","stencil":0,"level":1,"comp":3,"ref":128,"sprites":1})"});
  Trace::CaptureInMemory(false);
  Trace::ClearLines();
}

TEST_F(MaskTest, ClippedRenderersWithoutAStencilGetTheMasksOwnMaterial) {
  auto* root = Mask("Root");
  auto* plain = Sprite("Plain", root->gameObject());
  auto capable = std::make_shared<Material>("SpriteMask/Default", "shared masked");
  capable->SetInt(SpriteMaskCus::STR_STENCIL, 0);
  auto* keeps = Sprite("Keeps", root->gameObject());
  keeps->sharedMaterial(capable);
  w.Step(1.f / 60);
  EXPECT_EQ(plain->sharedMaterial(), root->defaultSpriteMaterial());
  EXPECT_EQ(plain->sharedMaterial()->shaderName(), SpriteMaskCus::SHADER_SPRITE_DEFAULT);
  EXPECT_EQ(plain->sharedMaterial()->name(), "SpriteMask/Default OWNER_ID:" + root->instanceIdText());
  EXPECT_EQ(keeps->sharedMaterial(), capable) << "a material that takes a stencil is kept and stamped";
  EXPECT_EQ(capable->GetInt(SpriteMaskCus::STR_STENCIL), 128);
  EXPECT_EQ(Material::Default()->HasProperty(SpriteMaskCus::STR_STENCIL), false) << "the shared default is untouched";
}

TEST_F(MaskTest, AMaskCopiedWithItsSpritesDropsTheOriginalsMaterials) {
  auto* root = Mask("Root");
  auto* s = Sprite("S", root->gameObject());
  w.Step(1.f / 60);
  ASSERT_NE(s->sharedMaterial()->name().find("OWNER_ID"), std::string::npos);
  // A second mask made over a sprite that still carries the first one's material.
  auto* copyRoot = GameObject::Create("Copy");
  auto* copySprite = GameObject::Create("S", copyRoot->transform())->AddComponent<SpriteRenderer>();
  copySprite->sharedMaterial(s->sharedMaterial());
  auto* copy = copyRoot->AddComponent<SpriteMaskCus>();
  EXPECT_NE(copySprite->sharedMaterial(), s->sharedMaterial());
  w.Step(1.f / 60);
  EXPECT_EQ(copySprite->sharedMaterial(), copy->defaultSpriteMaterial());
  EXPECT_EQ(Stencil(s), 128) << "the original keeps its own";
}

TEST_F(MaskTest, LimitsAreLoggedAndTheMaskStillWorks) {
  // Four levels deep: the deepest acts as level 2.
  auto* a = Mask("A");
  auto* b = Mask("B", a->gameObject());
  auto* c = Mask("C", b->gameObject());
  auto* d = Mask("D", c->gameObject());
  w.Step(1.f / 60);
  EXPECT_TRUE(Logged(LogLevel::Error, "Maximum number of mask levels has been exceeded: max=2 current=3"));
  EXPECT_EQ(d->level(), 2);
  EXPECT_EQ(d->stencilId(), 33);

  // 31 more roots fill level 0 (A holds 128); the 32nd root gets value 0.
  std::vector<SpriteMaskCus*> roots;
  for (int i = 0; i < 31; ++i) roots.push_back(Mask("R" + std::to_string(i)));
  w.Step(1.f / 60);
  EXPECT_EQ(roots[29]->stencilId(), 158);
  EXPECT_EQ(roots[30]->stencilId(), 0);
  EXPECT_TRUE(Logged(LogLevel::Error, "Maximum number of mask per levels has been exceeded: 31"));
}

TEST_F(MaskTest, TheShapeOfEachKind) {
  auto* rect = Mask("Rect");
  rect->_size = {200, 100};
  rect->_pivot = {0.25f, 0};
  w.Step(1.f / 60);
  auto* mr = rect->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mr && mr->mesh);
  EXPECT_EQ(mr->mesh->vertices, (std::vector<Vec3>{{-50, 100, 0}, {150, 100, 0}, {150, 0, 0}, {-50, 0, 0}}));
  EXPECT_EQ(mr->mesh->uv, (std::vector<Vec2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
  rect->size({10, 10});
  EXPECT_EQ(mr->mesh->vertices[1], Vec3(7.5f, 10, 0));

  auto tex = std::make_shared<Texture>("star", 8, 8);
  auto* sprite = Mask("SpriteMask");
  sprite->_type = SpriteMaskCus::Type::Sprite;
  sprite->_sprite = Sprite::Create(tex, {0.5f, 0.5f}, 1);
  w.Step(1.f / 60);
  auto* sr = sprite->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr);
  EXPECT_EQ(sr->sharedMaterial(), sprite->maskMaterial());
  EXPECT_EQ(sprite->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(sprite->size(), Vec2(8, 8));
  EXPECT_EQ(sprite->pivot(), Vec2(0.5f, 0.5f));
  sprite->size({100, 100});
  EXPECT_TRUE(Logged(LogLevel::Warning, "Size change not supported on mask type: Sprite"));
  EXPECT_EQ(sprite->size(), Vec2(8, 8)) << "the sprite keeps its shape";
  rect->sprite(sprite->_sprite);
  EXPECT_TRUE(Logged(LogLevel::Warning, "Sprite change not supported on mask type: Rectangle"));
  EXPECT_EQ(rect->sprite(), nullptr);

  // Changing kind: a rectangle becomes a textured quad showing the texture through its material.
  rect->_texture = tex;
  rect->type(SpriteMaskCus::Type::Texture);
  EXPECT_EQ(rect->maskMaterial()->mainTexture, tex);
  rect->texture(nullptr);
  EXPECT_EQ(rect->maskMaterial()->mainTexture, nullptr);
}

TEST_F(MaskTest, SteamSlidesThePivotDownAndFadesThenStartsAgain) {
  auto* mask = Mask("Steam");
  auto* fx = mask->gameObject()->AddComponent<PivotSpritemask>();
  fx->m_runOnStart = false;
  auto* puff = Sprite("Puff", mask->gameObject());
  fx->p_Vaporize1 = puff;
  w.Step(1.f / 60);
  fx->StartAnimNow();
  EXPECT_EQ(puff->color().a, 0.5f);
  for (int i = 0; i < 100; ++i) w.Step(1.f / 60);
  EXPECT_NEAR(mask->pivot().y, 0.5f - 2.f, 0.03f);
  EXPECT_NEAR(puff->color().a, 0.25f, 0.01f);
  for (int i = 0; i < 99; ++i) w.Step(1.f / 60);
  EXPECT_NEAR(mask->pivot().y, 0.5f - 4.f, 0.03f);
  EXPECT_NEAR(puff->color().a, 0.f, 0.01f);
  w.Step(1.f / 60);
  w.Step(1.f / 60);
  EXPECT_GT(mask->pivot().y, 0.4f) << "the loop starts again from the first pivot";
  EXPECT_GT(puff->color().a, 0.45f);
}
