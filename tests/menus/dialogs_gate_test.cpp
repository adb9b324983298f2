// The parental gate and the message box from their templates, opened through the dialog host,
// answered through the real input path: questions, wrong answers, the slide-out, the close button.
#include <gtest/gtest.h>

#include <set>

#include "menus/dialog_host.h"
#include "menus/dialog_notification.h"
#include "menus/gate_dialog_verify.h"
#include "menus/menus_support.h"
#include "platform/content/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

using namespace zs;
using menus_test::CountTrace;
using menus_test::SoundLine;

namespace {

// The TV scene gives a camera, a canvas and the sound service; the host and both dialogs are
// placed on its canvas the way the menu places them.
struct Dialogs {
  // The world is declared first so that it is destroyed last; the raw pointers below point at
  // objects living in it and own nothing.
  test::TestWorld tw;
  UIFruitsManager* host = nullptr;
  UIDialogVerify* gate = nullptr;
  UIDialogNotification* box = nullptr;
  int passed = 0;

  // Leaves host, gate and box null when the scene fails to load, which is why each test asserts
  // one of them before using the fixture.
  explicit Dialogs(uint64_t seed = 0) : tw("", Config(seed)) {
    if (!tw->LoadSceneNow("Zestrels_TV")) return;
    GameObject* canvas = Find("TVCanvas");
    GameObject* hostGO = World::Get().CreateObject("DialogHost", canvas->transform(), true);
    host = hostGO->AddComponent<UIFruitsManager>();
    GameObject* g = Instantiate(Resources::Load("Dialogs/ParentGate"), hostGO->transform());
    GameObject* m = Instantiate(Resources::Load("Dialogs/UIDialogMessage"), hostGO->transform());
    // Registration is what lets the host find a dialog: OnGetPanel and the Show calls work from
    // its list, so the templates are added before anything is opened.
    host->AddPanel(g);
    host->AddPanel(m);
    gate = g->GetComponent<UIDialogVerify>();
    box = m->GetComponent<UIDialogNotification>();
    tw.StepSeconds(1.2f);  // past the scene's opening cover
  }
  static WorldConfig Config(uint64_t seed) {
    WorldConfig c;
    c.seed = seed;
    return c;
  }
  // Opens the gate through the host and waits until the answers accept taps. About one second
  // after opening the buttons are still off; by 1.6 s they are on, so a shorter wait would lose
  // the next tap. The bound action counts in passed how often the gate let someone through.
  void Open() {
    host->ShowDialogParentGate(Bind(host, [this] { ++passed; }));
    tw.StepSeconds(1.6f);  // the slide-in
  }
  int LabelValue(size_t i) const { return std::stoi(gate->p_AnswerTMList[i]->text()); }
  void TapAnswer(bool right) { EXPECT_TRUE(menus_test::TapGateAnswer(tw, *gate, right)); }
  // True only when every answer button is on, so a single disabled one gives false. An empty list
  // would also give true.
  bool ButtonsInteractable() const {
    for (const Ref<Button>& b : gate->p_AnswerBtnList)
      if (!b->interactable()) return false;
    return true;
  }
};

// Works out the answer from the displayed text, independently of the gate's own result: "3 + 4 =
// ?" gives 7, and "3 x 4 = ?" gives 12, since an operator other than '+' multiplies. Text that
// does not yield two numbers and an operator gives -1, which is outside the 0 to 99 allowed on the
// buttons and so cannot match a label.
int Solve(const std::string& q) {
  int a = 0, b = 0;
  char op = 0;
  if (std::sscanf(q.c_str(), "%d %c %d = ?", &a, &op, &b) != 3) return -1;
  return op == '+' ? a + b : a * b;
}

}  // namespace

TEST(ParentGate, EveryQuestionShowsItsAnswerOnceAmongDistinctNumbers) {
  // Over several seeds and questions: the label text is the question's own answer, on exactly
  // one button, and no two buttons agree.
  for (uint64_t seed : {0u, 1u, 7u, 42u}) {
    Dialogs d(seed);
    ASSERT_NE(d.gate, nullptr);
    d.Open();
    // Two rounds are the limit here: each ends with a wrong answer, and a third one would close
    // the gate instead of bringing another question.
    for (int question = 0; question < 2; ++question) {
      std::string q = d.gate->QuestionText();
      ASSERT_TRUE(q.find(" + ") != std::string::npos || q.find(" x ") != std::string::npos) << q;
      EXPECT_EQ(Solve(q), d.gate->m_CurMathResult) << q;
      // The set drops duplicates, so its size equals the number of labels only when all of them
      // differ.
      std::set<int> shown;
      int right = 0;
      for (size_t i = 0; i < d.gate->p_AnswerTMList.size(); ++i) {
        int v = d.LabelValue(i);
        EXPECT_TRUE(v >= 0 && v <= 99) << v;
        shown.insert(v);
        right += v == d.gate->m_CurMathResult;
      }
      EXPECT_EQ(right, 1) << q;
      EXPECT_EQ(shown.size(), d.gate->p_AnswerTMList.size()) << q;
      d.TapAnswer(false);
      d.tw.StepSeconds(1.f);  // the shake, then the next question
    }
  }
}

TEST(ParentGate, OpeningSlidesInWithButtonsOffAndStopsEveryTween) {
  Dialogs d;
  ASSERT_NE(d.gate, nullptr);
  Transform* spinner = World::Get().CreateObject("Spinner", nullptr, false)->transform();
  // An endless loop never finishes by itself, so finding it inactive later means that opening the
  // gate stopped it.
  Tween loop = Tweens::DOLocalRotate(spinner, {0, 0, 360}, 1.f).SetLoops(-1);
  d.tw.Step(2);
  ASSERT_TRUE(loop.IsActive());

  // Calls the host directly because Open() would step past the slide-in, and the locked buttons
  // could not be observed.
  d.host->ShowDialogParentGate(Bind(d.host, [&d] { ++d.passed; }));
  d.tw.Step(2);
  EXPECT_TRUE(d.gate->gameObject()->activeSelf());
  EXPECT_FALSE(loop.IsActive()) << "the menu's endless animations stop behind the gate";
  EXPECT_FALSE(d.ButtonsInteractable());
  d.tw.StepSeconds(1.f);
  EXPECT_FALSE(d.ButtonsInteractable()) << "still sliding in";
  // Together with the two frames and the full second before it, this passes 1.6 s, the same wait
  // Open() uses.
  d.tw.StepSeconds(0.6f);
  EXPECT_TRUE(d.ButtonsInteractable());
  EXPECT_NEAR(d.gate->p_DialogPanel->localPosition().y, 0, 1e-3);
  // The disabled tint went back to each button's own colour.
  d.tw.StepSeconds(0.6f);
  for (size_t i = 0; i < d.gate->p_AnswerBtnImgList.size(); ++i)
    EXPECT_EQ(d.gate->p_AnswerBtnImgList[i]->color(), d.gate->m_DefaultAnswerBtnColorList[i]);
  EXPECT_EQ(d.passed, 0);
}

TEST(ParentGate, TwoWrongAnswersThenTheRightOneRunTheAction) {
  Dialogs d;
  ASSERT_NE(d.gate, nullptr);
  d.Open();
  // Stops at two because the gate stays open for these; the counter reads 1 after the first miss
  // and 2 after the second.
  for (int wrong = 0; wrong < 2; ++wrong) {
    std::string before = d.gate->QuestionText();
    d.TapAnswer(false);
    // TapAnswer returns right after the release frame, so the shake has only just begun and still
    // holds the buttons off.
    EXPECT_FALSE(d.ButtonsInteractable()) << "shaking";
    d.tw.StepSeconds(1.f);
    EXPECT_TRUE(d.ButtonsInteractable());
    EXPECT_EQ(d.gate->m_NumOfIncorrectChoices, wrong + 1);
  }
  // Cleared so that the sound count below covers the right answer alone.
  d.tw.ClearTrace();
  d.TapAnswer(true);
  d.tw.Step(2);
  EXPECT_EQ(d.passed, 1);
  EXPECT_FALSE(d.gate->gameObject()->activeSelf());
  EXPECT_EQ(CountTrace(d.tw, SoundLine(UIDialogVerify::ClipRight)), 1);
}

TEST(ParentGate, ThirdWrongAnswerSlidesTheGateOutAndTheNextOpeningStartsAfresh) {
  Dialogs d;
  ASSERT_NE(d.gate, nullptr);
  d.Open();
  for (int wrong = 0; wrong < 2; ++wrong) {
    d.TapAnswer(false);
    d.tw.StepSeconds(1.f);
  }
  d.TapAnswer(false);
  // A quarter of a second lands in the middle of the slide-out: the panel has left its resting
  // height of 0 downwards, but the object is still active. After 0.65 s in total it is inactive.
  d.tw.StepSeconds(0.25f);
  EXPECT_TRUE(d.gate->gameObject()->activeSelf()) << "sliding out";
  EXPECT_LT(d.gate->p_DialogPanel->localPosition().y, -1.f);
  d.tw.StepSeconds(0.4f);
  EXPECT_FALSE(d.gate->gameObject()->activeSelf());
  EXPECT_EQ(d.passed, 0);
  // The counter is back at 0 already on closing, not just on the next opening; otherwise the first
  // miss of a new visit could close the gate.
  EXPECT_EQ(d.gate->m_NumOfIncorrectChoices, 0);

  // This binds a fresh action. Nothing has run so far, so the final count of 1 belongs to this
  // opening alone.
  d.Open();
  EXPECT_TRUE(d.gate->gameObject()->activeSelf());
  EXPECT_NEAR(d.gate->p_DialogPanel->localPosition().y, 0, 1e-3);
  EXPECT_EQ(d.gate->m_NumOfIncorrectChoices, 0);
  d.TapAnswer(true);
  d.tw.Step(2);
  EXPECT_EQ(d.passed, 1);
}

TEST(ParentGate, CloseButtonNeverRunsTheAction) {
  Dialogs d;
  ASSERT_NE(d.gate, nullptr);
  int closed = 0;
  // Set before opening, so the test also shows that showing the gate through the host keeps this
  // callback. The lambda holds a reference to the local counter, which has to be alive when the
  // gate closes.
  d.gate->OnClose = Unowned([&closed] { ++closed; });
  d.Open();
  d.tw.ClearTrace();
  // Tap returns false for a null object, so this assertion also covers the button not being found
  // by name.
  ASSERT_TRUE(menus_test::Tap(d.tw, Find("GateClose")));
  d.tw.Step(2);
  EXPECT_FALSE(d.gate->gameObject()->activeSelf());
  EXPECT_EQ(d.passed, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(CountTrace(d.tw, SoundLine(UIDialogVerify::ClipClose)), 1);
}

TEST(ParentGate, WithoutLabelsNoQuestionIsAskedAndNoAnswerCounts) {
  Dialogs d;
  ASSERT_NE(d.gate, nullptr);
  // The label has to go before Open(), because the question is made while the gate opens.
  d.gate->p_QuestionTM.reset();
  d.Open();
  EXPECT_TRUE(d.gate->m_GeneratedValueList.empty());
  // Called directly with an index that normally names a button, then one below and one far above
  // the range. With no generated values even index 0 has nothing to compare with, so neither a
  // miss nor a pass may be recorded.
  d.gate->VerifyAnswer(0);
  d.gate->VerifyAnswer(-1);
  d.gate->VerifyAnswer(99);
  d.tw.Step(2);
  EXPECT_EQ(d.gate->m_NumOfIncorrectChoices, 0);
  EXPECT_EQ(d.passed, 0);
}

TEST(DialogHost, PanelsByNameAndBothMessageForms) {
  Dialogs d;
  ASSERT_NE(d.box, nullptr);
  UIFruitsManager* h = d.host;
  GameObject* msg = h->OnGetPanel(UIFruitsManager::PanelMessage);
  // Lookup by name must return the very object that was added, not just one with an equal name.
  ASSERT_EQ(msg, d.box->gameObject());
  h->AddPanel(msg);  // listed once only
  EXPECT_EQ(h->panelList.size(), 2u);
  EXPECT_EQ(h->OnGetPanel("Nope"), nullptr);

  int confirmed = 0;
  // The form taking an action shows the confirm button and puts the text at the box's stored
  // position in size 80.
  h->ShowDialogNotification("Hello", Unowned([&confirmed] { ++confirmed; }));
  d.tw.Step(1);
  Text* label = d.box->p_txt.get();
  EXPECT_TRUE(msg->activeSelf());
  EXPECT_TRUE(d.box->p_button->gameObject()->activeSelf());
  EXPECT_EQ(label->text(), "Hello");
  EXPECT_EQ(label->fontSize, 80);
  EXPECT_EQ(label->transform()->localPosition(), d.box->textPosition);
  d.tw.ClearTrace();
  ASSERT_TRUE(menus_test::Tap(d.tw, d.box->p_button->gameObject()));
  // No further step is needed: the action has run and the box is hidden by the end of the tap's
  // release frame.
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(msg->activeSelf());
  EXPECT_EQ(CountTrace(d.tw, SoundLine(UIDialogNotification::ClipConfirm)), 1);

  // The form taking a number uses it as the font size, hides the button and centres the text. With
  // no button to tap, the caller closes the box through HideDialogNotification.
  h->ShowDialogNotification("Wait", 40.f);
  EXPECT_TRUE(msg->activeSelf());
  EXPECT_FALSE(d.box->p_button->gameObject()->activeSelf());
  EXPECT_EQ(label->fontSize, 40);
  EXPECT_EQ(label->transform()->localPosition(), (Vec3{0, 0, 0}));
  h->HideDialogNotification();
  EXPECT_FALSE(msg->activeSelf());

  h->OnShowPanel(UIFruitsManager::PanelMessage);
  EXPECT_TRUE(msg->activeSelf());
  h->OnHideAllPanel();
  EXPECT_FALSE(msg->activeSelf());
  // Removes one of the two panels, so the gate is still listed and RemoveAllPanel has something to
  // clear.
  h->RemovePanel(msg);
  EXPECT_EQ(h->OnGetPanel(UIFruitsManager::PanelMessage), nullptr);
  h->RemoveAllPanel();
  EXPECT_TRUE(h->panelList.empty());
}

TEST(DialogHost, TVButtonSlidesInAndASecondHostGoes) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_TV"));
  GameObject* canvas = Find("TVCanvas");
  GameObject* hostGO = World::Get().CreateObject("DialogHost", canvas->transform(), true);
  // The button must exist under the host, with this name, before the component is added, because
  // the host picks it up while being added.
  GameObject* tv = World::Get().CreateObject(UIFruitsManager::TVButtonName, hostGO->transform(), true);
  // Starts inactive so that finding it active afterwards proves the host switched it on.
  tv->SetActive(false);
  // The cast is unchecked; it relies on the object having been created with a RectTransform.
  auto* rect = static_cast<RectTransform*>(tv->transform());
  // Starts 300 to the side of its resting place. The y of -100 must survive, since the slide moves
  // x only.
  rect->anchoredPosition({300, -100});
  UIFruitsManager* host = hostGO->AddComponent<UIFruitsManager>();
  EXPECT_EQ(UIFruitsManager::Instance(), host);
  EXPECT_EQ(host->m_TVGO.get(), tv);
  EXPECT_TRUE(tv->activeSelf());
  // At 1.4 s the button has not moved at all, so the slide starts after a delay; by 2.6 s it has
  // arrived at x = 0.
  tw.StepSeconds(1.4f);
  EXPECT_EQ(rect->anchoredPosition().x, 300);
  tw.StepSeconds(1.2f);
  EXPECT_NEAR(rect->anchoredPosition().x, 0, 1e-3);
  EXPECT_EQ(rect->anchoredPosition().y, -100);

  // Held by a Ref: the copy destroys itself and is freed at the end of its frame.
  Ref<GameObject> second = World::Get().CreateObject("SecondHost", nullptr, true);
  second->AddComponent<UIFruitsManager>();
  tw.Step(1);
  // The Ref turns false once its object is freed, where a raw pointer would dangle. The first host
  // stays the instance.
  EXPECT_FALSE(second) << "the second host is gone";
  EXPECT_EQ(UIFruitsManager::Instance(), host);
}
