/*
 * Checks the UI from layout to draw output: where anchored rects land on screen, which graphics a
 * point hits and in what order, how nested canvas groups combine, and where text vertices fall.
 * Each test builds its own World and then its objects through the fixture's builders. Layout is
 * checked by mapping rects back to screen pixels, hits through the UI queries, and drawing by
 * submitting canvases into a DrawList and reading its items and vertices, so no GPU is needed.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "ui_fixture.h"

using namespace zs;
using namespace zs::uitest;

namespace {

// The tolerance is a hundredth of a pixel, which absorbs float rounding but not a misplaced edge.
// The label names the failing case, since many cases share these four checks.
void ExpectRect(Rect got, Rect want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

struct LayoutCase {
  const char* name;
  RectSpec layout;
  Rect at1024x768;    // screen rect, match width
  Rect at2048Height;  // 2048x768, match height: canvas 2048x768 units
  Rect at2048Width;   // 2048x768, match width: scale factor 2, canvas 1024x384 units
};

// The offset and size are in canvas units, and the scale factor applies last. For the top-right
// corner at 1024x768, the right edge is 1024 - 10 = 1014 and the left 1014 - 100 = 914. At scale 2
// the canvas is 1024x384, so the left edge is 914 * 2 = 1828 and the bottom (384 - 10 - 50) * 2 =
// 648. Where anchors span a range, the size is added to that span: -20 leaves 1024 - 20 = 1004.
const LayoutCase kLayout[] = {
    {"top-right corner",
     {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
     {914, 708, 100, 50},
     {1938, 708, 100, 50},
     {1828, 648, 200, 100}},
    {"stretch with margins",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
     {10, 10, 1004, 748},
     {10, 10, 2028, 748},
     {20, 20, 2008, 728}},
    {"bottom-left pivot", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}}, {5, 5, 40, 30}, {5, 5, 40, 30}, {10, 10, 80, 60}},
    {"centre anchor, top-left pivot",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}},
     {512, 284, 100, 100},
     {1024, 284, 100, 100},
     {1024, 184, 200, 200}},
    {"top bar stretched across",
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 60}},
     {20, 708, 984, 60},
     {20, 708, 2008, 60},
     {40, 648, 1968, 120}},
};

}  // namespace

TEST(CanvasLayout, AnchoredRectsFollowTheScreenAndTheScaler) {
  // At 1024x768 both match values give scale 1, so they share one expected rect. They part only
  // once the screen widens.
  for (float match : {0.f, 1.f}) {
    World w;
    Camera* cam = MakeCamera();
    Canvas* canvas = MakeCanvas(cam, match);
    std::vector<GameObject*> items;
    for (auto& c : kLayout) items.push_back(MakeRect(c.name, canvas->transform(), c.layout));
    for (size_t i = 0; i < items.size(); ++i)
      ExpectRect(ScreenRect(canvas, items[i]), kLayout[i].at1024x768, std::string(kLayout[i].name) + " at 1024x768");
    // The same objects after the screen widens: anchors re-lay them out.
    SetScreen(w, 2048, 768);
    for (size_t i = 0; i < items.size(); ++i) {
      // Matching height keeps the scale at 768 / 768 = 1, and matching width makes it 2048 / 1024
      // = 2.
      Rect want = match == 1 ? kLayout[i].at2048Height : kLayout[i].at2048Width;
      ExpectRect(ScreenRect(canvas, items[i]), want,
                 std::string(kLayout[i].name) + " at 2048x768, match " + std::to_string(match));
    }
  }
}

TEST(CanvasLayout, CanvasUnitsMapOntoTheCameraView) {
  World w;
  Camera* cam = MakeCamera({0, 0, -10}, 384);
  Canvas* canvas = MakeCanvas(cam);
  // Anchor and pivot are both the top-right corner with no offset, so the transform's position is
  // the canvas corner itself.
  auto* corner = MakeRect("Corner", canvas->transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
  // 1024x768 at camera size 384: one canvas unit is one world unit, centred on the camera.
  Vec3 p = corner->transform()->position();
  EXPECT_NEAR(p.x, 512, 1e-3);
  EXPECT_NEAR(p.y, 384, 1e-3);
  EXPECT_NEAR(p.z, 90, 1e-3);  // camera z + planeDistance

  // Zoomed out and moved: the UI stays put on screen, its world position follows the camera.
  cam->orthographicSize(768);
  cam->transform()->localPosition({500, 100, -10});
  // The canvas catches up with the changed camera during the step, so the positions are read only
  // after it.
  w.Step(1.f / 60);
  p = corner->transform()->position();
  // The orthographic size is half the view height: 768 up, and 768 * 1024 / 768 = 1024 to the
  // right of the camera.
  EXPECT_NEAR(p.x, 500 + 1024, 1e-2);
  EXPECT_NEAR(p.y, 100 + 768, 1e-2);
  ExpectRect(ScreenRect(canvas, corner), {1014, 758, 10, 10}, "after zoom");

  // Re-pointed at another camera.
  auto* other = GameObject::Create("Other");
  other->transform()->localPosition({-3000, 0, -10});
  auto* cam2 = other->AddComponent<Camera>();
  cam2->orthographicSize(384);
  canvas->worldCamera(cam2);
  // Read without a step in between: switching the camera has to move the canvas at once.
  EXPECT_NEAR(corner->transform()->position().x, -3000 + 512, 1e-2);
  Vec2 sp;
  ASSERT_TRUE(UI::ScreenPointOf(corner, sp));
  EXPECT_NEAR(sp.x, 1024, 1e-2);
  EXPECT_NEAR(sp.y, 768, 1e-2);
}

TEST(CanvasLayout, OverlayCanvasIsInScreenPixels) {
  World w;
  Canvas* canvas = MakeCanvas(nullptr);
  auto* item = MakeRect("Item", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}});
  EXPECT_EQ(canvas->space(), DrawSpace::Screen);
  ExpectRect(ScreenRect(canvas, item), {10, 20, 30, 40}, "overlay");
  // With no camera, one world unit is one pixel, measured from the bottom-left corner of the
  // screen.
  Vec3 p = item->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-3);
  EXPECT_NEAR(p.y, 20, 1e-3);
}

// ---- raycasts ----

TEST(UIRaycast, TopmostBySortingThenHierarchy) {
  World w;
  Camera* cam = MakeCamera();
  Canvas* low = MakeCanvas(cam, 0, "Low");
  Canvas* high = MakeCanvas(cam, 0, "High");
  high->sortingOrder(5);
  low->sortingOrder(0);
  // Created after `high`, but `high` sorts above every image of `low`.
  Image* back = MakeImage("Back", low->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  Image* child = MakeImage("BackChild", back->transform());
  Image* front = MakeImage("Front", low->transform());
  Image* top = MakeImage("Top", high->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
  Image* ghost = MakeImage("Ghost", low->transform());
  // Ghost is a later sibling than Front and covers the same square, so it would head the list if
  // this flag were ignored.
  ghost->raycastTarget = false;
  Image* hidden = MakeImage("Hidden", low->transform());
  hidden->gameObject()->SetActive(false);

  // Keeps the order UI::GraphicsAt returns, topmost first, so the comparisons below check order as
  // well as membership.
  auto names = [](Vec2 p) {
    std::vector<std::string> out;
    for (Graphic* g : UI::GraphicsAt(p)) out.push_back(g->gameObject()->name());
    return out;
  };
  EXPECT_EQ(names({512, 384}), (std::vector<std::string>{"Top", "Front", "BackChild", "Back"}));
  // Top is 20 wide and ends at x = 522, so x = 542 misses it but still falls inside the 100-wide
  // images, which reach 562.
  EXPECT_EQ(names({512 + 30, 384}), (std::vector<std::string>{"Front", "BackChild", "Back"}));
  EXPECT_EQ(names({10, 10}), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(names({-5, 10}).empty());

  // Later siblings win inside one canvas; moving one changes the answer.
  front->transform()->SetAsFirstSibling();
  // A child draws after its parent, and Front now comes before both, so the hit order is that
  // sequence reversed.
  EXPECT_EQ(names({512 + 30, 384}), (std::vector<std::string>{"BackChild", "Back", "Front"}));

  // The input system asks the UI first.
  auto hits = w.Sys<InputSystem>()->Raycast({512, 384});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].object.get(), top->gameObject());

  // A disabled canvas is not hit at all.
  high->enabled(false);
  // With Top out of play the answer comes from the low canvas, where Front was moved to the bottom
  // above.
  EXPECT_EQ(names({512, 384})[0], "BackChild");
  (void)child;
}

TEST(UIRaycast, CanvasGroupsGateRaycasts) {
  World w;
  Canvas* canvas = MakeCanvas(MakeCamera());
  MakeImage("Back", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  auto* panel = MakeRect("Panel", canvas->transform());
  auto* group = panel->AddComponent<CanvasGroup>();
  // The plain rect in between makes sure a group reaches deeper descendants, not just its direct
  // children.
  MakeImage("Inner", MakeRect("Nest", panel->transform())->transform());

  // Calling front() needs at least one hit. Back fills the screen outside the group, so there is
  // one even when the panel lets rays through.
  auto first = [] { return UI::GraphicsAt({512, 384}).front()->gameObject()->name(); };
  EXPECT_EQ(first(), "Inner");
  group->blocksRaycasts = false;
  EXPECT_EQ(first(), "Back");  // falls through to what is below
  group->blocksRaycasts = true;
  group->alpha = 0;  // invisible still blocks, as in the usual engines
  EXPECT_EQ(first(), "Inner");
}

TEST(UIRaycast, PointerOverUILayerCountsOnlyTheUILayer) {
  World w;
  Canvas* canvas = MakeCanvas(MakeCamera());
  Image* img = MakeImage("Img", canvas->transform());
  EXPECT_TRUE(UI::IsPointerOverUILayer({512, 384}));
  EXPECT_FALSE(UI::IsPointerOverUILayer({10, 10}));
  // Only the image changes layer and the canvas stays on UI, so the check has to look at the
  // object that was hit.
  img->gameObject()->layer(Layers::NameToLayer("Default"));
  EXPECT_FALSE(UI::IsPointerOverUILayer({512, 384}));
  EXPECT_EQ(UI::RaycastAll({512, 384}).size(), 1u);  // still a UI hit, just not on the layer
}

// Two canvases of equal sorting on one camera, each filled by one image: the one that takes
// presses is the one drawn on top, whichever plane is nearer and whichever came first.
TEST(UIRaycast, EqualCanvasesDrawInTheOrderPressesFindThem) {
  struct Case {
    float planeA, planeB;
    const char* top;
  };
  const Case cases[] = {
      {50, 100, "A"},   // nearer first in the list
      {100, 50, "B"},   // nearer last
      {100, 100, "B"},  // same plane: the later canvas
  };
  for (const Case& c : cases) {
    World w;
    Camera* cam = MakeCamera();
    const RectSpec fill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
    Canvas* a = MakeCanvas(cam, 0, "CanvasA");
    a->planeDistance(c.planeA);
    // Pure red here and pure blue on the other canvas let a vertex colour tell which image an item
    // came from.
    MakeImage("A", a->transform(), fill)->color({1, 0, 0, 1});
    Canvas* b = MakeCanvas(cam, 0, "CanvasB");
    b->planeDistance(c.planeB);
    MakeImage("B", b->transform(), fill)->color({0, 0, 1, 1});

    EXPECT_EQ(UI::GraphicsAt({512, 384}).front()->gameObject()->name(), c.top) << c.planeA << "/" << c.planeB;
    DrawList list;
    for (Canvas* canvas : Canvas::All()) canvas->Submit(list);
    list.Sort();
    ASSERT_EQ(list.items().size(), 2u);
    // Items draw in sorted order and the images cover the same area, so the last one is what the
    // player sees.
    const DrawItem& last = list.items().back();
    // Red sits in the low byte of the packed colour, so it reads 0xff for image A and 0 for image
    // B.
    const bool red = (list.vertices()[list.indices()[last.firstIndex]].rgba & 0xff) == 0xff;
    EXPECT_EQ(red ? "A" : "B", std::string(c.top)) << c.planeA << "/" << c.planeB;
  }
}

// ---- canvas groups and drawing ----

namespace {
// Reads the item's first vertex through the index buffer, as one list holds the vertices of
// several items. Alpha is the top byte of the packed colour. The item must exist and have at least
// one index.
uint8_t AlphaOfItem(const DrawList& list, size_t item) {
  const DrawItem& it = list.items()[item];
  uint32_t v = list.indices()[it.firstIndex];
  return uint8_t(list.vertices()[v].rgba >> 24);
}
}  // namespace

TEST(CanvasGroup, AlphaMultipliesDownNestedGroups) {
  World w;
  Canvas* canvas = MakeCanvas(MakeCamera());
  auto* outer = MakeRect("Outer", canvas->transform());
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* inner = MakeRect("Inner", outer->transform());
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  Image* img = MakeImage("Img", inner->transform());
  img->color({1, 1, 1, 0.8f});
  Image* plain = MakeImage("Plain", canvas->transform());

  // This is the product of the groups alone, 0.5 * 0.5. The image's own 0.8 comes in only when it
  // is drawn, giving 0.2 * 255 = 51.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(img->gameObject()), 0.25f);
  DrawList list;
  canvas->Submit(list);
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_EQ(AlphaOfItem(list, 0), 51);   // 0.8 * 0.5 * 0.5
  EXPECT_EQ(AlphaOfItem(list, 1), 255);  // outside the groups
  EXPECT_EQ(list.items()[0].key.orderInLayer, canvas->sortingOrder());

  innerGroup->ignoreParentGroups = true;
  // The outer group no longer counts, so only the inner 0.5 is left.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(img->gameObject()), 0.5f);
  innerGroup->alpha = 0;
  // Submit appends, so without clearing, the items of the first pass would still be counted.
  list.Clear();
  canvas->Submit(list);
  EXPECT_EQ(list.items().size(), 1u);  // fully transparent subtrees submit nothing
  (void)plain;
}

TEST(CanvasGroup, InteractableAndBlocksCombineUntilIgnoreParents) {
  World w;
  Canvas* canvas = MakeCanvas(nullptr);
  auto* a = MakeRect("A", canvas->transform());
  auto* ga = a->AddComponent<CanvasGroup>();
  auto* b = MakeRect("B", a->transform());
  auto* gb = b->AddComponent<CanvasGroup>();
  auto* leaf = MakeRect("Leaf", b->transform());
  ga->interactable = false;
  EXPECT_FALSE(CanvasGroup::InteractableOf(leaf));
  // This cuts the walk up the parents at B, so the refusal set on A no longer reaches the leaf.
  gb->ignoreParentGroups = true;
  EXPECT_TRUE(CanvasGroup::InteractableOf(leaf));
  gb->ignoreParentGroups = false;
  ga->enabled(false);  // a disabled group has no say
  EXPECT_TRUE(CanvasGroup::InteractableOf(leaf));
  gb->blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsOf(leaf));
}

TEST(CanvasGroup, ColourTweensDriveGroupsAndGraphics) {
  World w;
  Canvas* canvas = MakeCanvas(nullptr);
  auto* panel = MakeRect("Panel", canvas->transform());
  auto* group = panel->AddComponent<CanvasGroup>();
  Image* img = MakeImage("Img", panel->transform());
  Tweens::DOFade(group, 0, 1).SetEase(Ease::Linear);
  Tweens::DOColor(img, {1, 0, 0, 1}, 1).SetEase(Ease::Linear);
  for (int i = 0; i < 30; ++i) w.Step(1.f / 60);
  // Thirty frames are half of the one-second linear fade. One frame moves the value by about
  // 0.017, so the tolerance allows the tween to be one frame early or late.
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  EXPECT_NEAR(img->color().g, 0.5f, 0.02f);
  EXPECT_NEAR(img->color().a, 1, 1e-5);
  // This makes 70 frames in all, past the 60 the tween needs, so the end value must be reached
  // exactly.
  for (int i = 0; i < 40; ++i) w.Step(1.f / 60);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST(Text, DrawsInsideItsRectByAlignment) {
  World w;
  if (!Text2D::HasFont("DejaVuSans")) GTEST_SKIP() << "no DejaVuSans font on this machine";
  Canvas* canvas = MakeCanvas(nullptr);
  auto* go = MakeRect("Label", canvas->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200}});
  auto* text = go->AddComponent<Text>();
  text->text("Hello");
  text->fontSize = 40;
  struct Case {
    TextAnchor a;
    bool left, top;
  };
  for (Case c : {Case{TextAnchor::UpperLeft, true, true}, Case{TextAnchor::LowerRight, false, false}}) {
    text->alignment = c.a;
    DrawList list;
    canvas->Submit(list);
    ASSERT_EQ(list.items().size(), 1u);
    const auto& v = list.vertices();
    // The bounds start inside out, so the first vertex replaces all four.
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (auto& p : v) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    // The label's rect spans 312..712 x 284..484 on screen.
    EXPECT_GE(minX, 312 - 0.5f);
    EXPECT_LE(maxX, 712 + 0.5f);
    // The text has to be narrower than the rect, or touching the left edge and touching the right
    // edge could not be told apart.
    EXPECT_LT(maxX - minX, 400);
    if (c.left)
      EXPECT_NEAR(minX, 312, 0.5f);
    else
      EXPECT_NEAR(maxX, 712, 0.5f);
    // Screen y grows upwards, so the top edge is the larger value, 484.
    if (c.top)
      EXPECT_NEAR(maxY, 484, 0.5f);
    else
      EXPECT_NEAR(minY, 284, 0.5f);
  }
  text->text("");
  DrawList list;
  canvas->Submit(list);
  EXPECT_TRUE(list.items().empty());
}
