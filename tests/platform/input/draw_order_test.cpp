// Which of several overlapping touchable objects takes a press: the one drawn on top (sorting
// layer, order in layer, z, creation), for world colliders and UI graphics alike.
#include <functional>

#include "platform/render/sprite.h"
#include "platform/ui/ui_fixture.h"
#include "pointer_fixture.h"

using namespace zs;
using namespace zs::testing;

namespace {

class DrawOrder : public PointerWorld {
 protected:
  /// A touchable box with a sprite renderer of the given sorting.
  PointerRecorder* Sprite(const std::string& name, Sorting s) {
    PointerRecorder* r = Box(name, {0, 0, s.z});
    auto* sr = r->gameObject()->AddComponent<SpriteRenderer>();
    sr->sortingLayerName(s.layer);
    sr->sortingOrder(s.order);
    return r;
  }
  /// Name of the object that took a tap at the world origin ("" for none).
  std::string Tap() {
    g_events.clear();
    Frame(PointerOp::Down, {0, 0});
    Frame(PointerOp::Up, {0, 0});
    if (g_events.empty()) return "";
    std::string first = g_events.front();
    return first.substr(0, first.find('.'));
  }
};

}  // namespace

TEST_F(DrawOrder, PressGoesToTheBoxDrawnOnTop) {
  for (const SortingCase& c : kSortingCases) {
    SCOPED_TRACE(c.name);
    auto* a = Sprite("First", c.first);
    auto* b = Sprite("Second", c.second);
    EXPECT_EQ(Tap(), c.top);
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    Step();
  }
}

TEST_F(DrawOrder, RaisingACarriedPieceMakesItTakeTheNextTouch) {
  auto* piece = Sprite("Piece", {"Default", 6});
  Sprite("Cover", {"Default", 6});  // created later, same sorting: on top
  EXPECT_EQ(Tap(), "Cover");
  piece->GetComponent<SpriteRenderer>()->sortingOrder(13);
  EXPECT_EQ(Tap(), "Piece");
  piece->GetComponent<SpriteRenderer>()->sortingOrder(6);
  EXPECT_EQ(Tap(), "Cover");
}

TEST_F(DrawOrder, ObjectsWithoutARendererTakeTheSortingOfTheirPicture) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> setup;  // on the first box, made without a renderer
    const char* winner;                      // against a later box with a renderer of order 0
  };
  auto sprite = [](GameObject* go, int order) { go->AddComponent<SpriteRenderer>()->sortingOrder(order); };
  const Case cases[] = {
      {"no renderer anywhere: Default, order 0", [](GameObject*) {}, "Other"},
      {"picture on a child", [&](GameObject* go) { sprite(GameObject::Create("Pic", go->transform()), 5); }, "Touch"},
      {"topmost of several children",
       [&](GameObject* go) {
         sprite(GameObject::Create("Low", go->transform()), -3);
         auto* mid = GameObject::Create("Mid", go->transform());
         sprite(GameObject::Create("Deep", mid->transform()), 4);
       },
       "Touch"},
      {"inactive child is not drawn",
       [&](GameObject* go) {
         auto* pic = GameObject::Create("Pic", go->transform());
         sprite(pic, 5);
         pic->SetActive(false);
       },
       "Other"},
      {"picture on a parent",
       [&](GameObject* go) {
         auto* parent = GameObject::Create("Parent");
         sprite(parent, 5);
         go->transform()->SetParent(parent->transform());
       },
       "Touch"},
      {"own renderer decides over children",
       [&](GameObject* go) {
         sprite(go, 0);
         sprite(GameObject::Create("Pic", go->transform()), 9);
       },
       "Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* touch = Box("Touch", {0, 0, 0});
    c.setup(touch->gameObject());
    auto* other = Sprite("Other", {"Default", 0});
    EXPECT_EQ(Tap(), c.winner);
    GameObject* root = touch->gameObject();
    while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
    Destroy(root);
    Destroy(other->gameObject());
    Step();
  }
}

TEST_F(DrawOrder, UiCanvasesRankByDrawingOrderAndStayAboveTheWorld) {
  using namespace zs::uitest;
  Sprite("World", {"Item", 9000});  // the world never covers UI
  Camera* cam = camera->GetComponent<Camera>();
  auto button = [](const char* name, Transform* parent) {
    Image* img = MakeImage(name, parent);
    img->gameObject()->AddComponent<PointerRecorder>();
    return img;
  };
  Canvas* first = MakeCanvas(cam, 0, "FirstCanvas");
  // Deep in the first canvas, shallow in the second: depth within a tree says nothing
  // about two different canvases.
  button("Deep", MakeRect("B", MakeRect("A", first->transform())->transform())->transform());
  Canvas* second = MakeCanvas(cam, 0, "SecondCanvas");
  button("Shallow", second->transform());

  struct Case {
    const char* name;
    std::function<void()> setup;
    const char* winner;
  };
  const Case cases[] = {
      {"equal sorting: the canvas drawn later", [] {}, "Shallow"},
      {"higher sorting order", [&] { first->sortingOrder(1); }, "Deep"},
      {"nearer plane at equal sorting", [&] { first->planeDistance(50); }, "Deep"},
      {"later sorting layer",
       [&] {
         first->sortingLayerName("Item");
         second->sortingOrder(100);
       },
       "Deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Canvas* cv : {first, second}) {
      cv->sortingOrder(0);
      cv->sortingLayerName("Default");
      cv->planeDistance(100);
    }
    c.setup();
    EXPECT_EQ(Tap(), c.winner);
  }
}
