/*
 * Guards an action with a small sum or product that must be answered by picking the right number.
 * Activating the object drives the start: OnEnable resets the gate, writes a question and slides
 * the panel in, with the answers locked until it arrives. A tap reaches VerifyAnswer, which
 * compares the label's number with m_CurMathResult. A right answer runs the OnSuccess stored by
 * ShowVerify; a wrong one shakes the panel and asks anew, until the error limit slides it out.
 */
#include "menus/gate_dialog_verify.h"

#include <algorithm>
#include <charconv>

#include "audio/audio_manager.h"
#include "menus/dialog_host.h"
#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
[[maybe_unused]] const bool kRegistered =
    Messages::Register<UIDialogVerify>("VerifyAnswer", &UIDialogVerify::VerifyAnswer) &&
    Messages::Register<UIDialogVerify>("OnClickClose", &UIDialogVerify::OnClickClose);

// Slide-in, shake and slide-out of the panel.
constexpr Vec3 kSlideInPunch{0, -500, 0};
constexpr float kSlideInSeconds = 1.5f;
constexpr int kSlideInVibrato = 2;
constexpr Vec3 kShakePunch{-75, 0, 0};
constexpr float kShakeSeconds = 0.75f;
constexpr int kShakeVibrato = 12;
constexpr float kSlideOutY = -1200, kSlideOutSeconds = 0.5f;
constexpr float kTintSeconds = 0.5f;

void PlayServiceSound(const std::string& clip) {
  if (AudioManager* am = AudioManager::Instance()) am->PlayNewSoundV1(clip, 1, false, false, nullptr);
}

// Replaces the first occurrence of each placeholder: a form such as "{0} + {1}" with 7 and 5
// becomes "7 + 5". A missing placeholder is skipped.
std::string Format(std::string form, int a, int b) {
  auto put = [&form](const std::string& key, int v) {
    if (size_t at = form.find(key); at != std::string::npos) form.replace(at, key.size(), std::to_string(v));
  };
  put("{0}", a);
  put("{1}", b);
  return form;
}

// Only the question label and a non-empty answer list are required. Single answer entries may
// still be null, so callers test each one.
bool LabelsReady(const Ref<Text>& question, const std::vector<Ref<Text>>& answers) {
  return question && !answers.empty();
}
}  // namespace

void UIDialogVerify::Fields(FieldList<UIDialogVerify>& f) {
  f.add("p_NotInteractableColor", &UIDialogVerify::p_NotInteractableColor)
      .add("p_QuestionTM", &UIDialogVerify::p_QuestionTM)
      .add("p_AnswerTMList", &UIDialogVerify::p_AnswerTMList)
      .add("p_AnswerBtnList", &UIDialogVerify::p_AnswerBtnList)
      .add("p_AnswerBtnImgList", &UIDialogVerify::p_AnswerBtnImgList)
      .add("p_DialogPanel", &UIDialogVerify::p_DialogPanel)
      .add("p_hideOnStart", &UIDialogVerify::p_hideOnStart)
      .add("m_MaxIncorrectChoices", &UIDialogVerify::m_MaxIncorrectChoices)
      .add("namePanel", &UIDialogVerify::namePanel);
}

void UIDialogVerify::Start() {
  if (p_hideOnStart) gameObject()->SetActive(false);
}

// The order matters: ResetGate kills every running tween, so the slide-in has to start after it or
// it would be killed too.
void UIDialogVerify::OnEnable() {
  ResetGate();
  AskQuestion();
  SlideIn();
}

void UIDialogVerify::ShowVerify(Action callBack) {
  gameObject()->SetActive(true);
  if (OnShow) OnShow();
  // The dialog closes before the caller's callback runs, so the callback finds the gate already
  // inactive. An empty callback just closes it.
  OnSuccess = Bind(this, [this, callBack] {
    CloseDialog();
    if (callBack) callBack();
  });
}

void UIDialogVerify::ResetGate() {
  m_NumOfIncorrectChoices = 0;
  // The slide-out leaves the panel at y -1200, and the slide-in punch starts from the current
  // place, so y must return to 0 first.
  if (Transform* panel = p_DialogPanel.get()) {
    Vec3 p = panel->localPosition();
    panel->localPosition({p.x, 0, p.z});
  }
  m_GeneratedValueList.clear();
  // Colours are recorded once, before the first tint. Recording on each reset could pick up the
  // locked tint as the default. A null image still adds a white entry, which keeps the indices in
  // step with p_AnswerBtnImgList.
  if (!m_ColorsRecorded) {
    m_ColorsRecorded = true;
    m_DefaultAnswerBtnColorList.clear();
    for (const Ref<Image>& img : p_AnswerBtnImgList)
      m_DefaultAnswerBtnColorList.push_back(img ? img->color() : Color::White());
  }
  // The gate takes the whole screen: nothing else of the game keeps moving behind it.
  Tweens::KillAll(false);
}

void UIDialogVerify::AskQuestion() {
  if (!LabelsReady(p_QuestionTM, p_AnswerTMList)) return;
  float v = Random::value();
  // The upper bound is exclusive, so both operands are 0 to 9. With 7 and 5, a draw above 0.5 asks
  // for 12, otherwise for 35; sums reach 18 and products 81.
  int a = Random::Range(0, 10), b = Random::Range(0, 10);
  bool sum = v > 0.5f;
  m_CurMathResult = sum ? a + b : a * b;
  p_QuestionTM->text(Format(sum ? QuestionSum : QuestionProduct, a, b));
  m_GeneratedValueList.clear();
  // Listing the result first keeps the wrong answers from repeating it.
  m_GeneratedValueList.push_back(m_CurMathResult);

  m_CorrectIndex = Random::Range(0, int(p_AnswerTMList.size()));
  if (Text* right = p_AnswerTMList[size_t(m_CorrectIndex)].get()) right->text(std::to_string(m_CurMathResult));
  for (size_t i = 0; i < p_AnswerTMList.size(); ++i) {
    if (int(i) == m_CorrectIndex) continue;
    // Draws again while the number is already taken: with 12 as the result, a drawn 12 is rejected
    // and a following 40 is accepted. The cap keeps the loop finite.
    for (int draw = 0; draw < kMaxDraws; ++draw) {
      int value = Random::Range(0, 100);
      if (std::find(m_GeneratedValueList.begin(), m_GeneratedValueList.end(), value) != m_GeneratedValueList.end())
        continue;
      m_GeneratedValueList.push_back(value);
      if (Text* label = p_AnswerTMList[i].get()) label->text(std::to_string(value));
      break;
    }
  }
}

std::string UIDialogVerify::QuestionText() const { return p_QuestionTM ? p_QuestionTM->text() : std::string(); }

void UIDialogVerify::SlideIn() {
  // Locked for the whole slide, so no tap is judged while the panel is moving.
  EnableAnswerButtons(false);
  if (Transform* panel = p_DialogPanel.get()) {
    Tweens::DOPunchPosition(panel, kSlideInPunch, kSlideInSeconds, kSlideInVibrato, 1).OnComplete(Bind(this, [this] {
      EnableAnswerButtons(true);
    }));
  } else {
    EnableAnswerButtons(true);
  }
}

void UIDialogVerify::EnableAnswerButtons(bool enable) {
  for (const Ref<Button>& b : p_AnswerBtnList)
    if (Button* btn = b.get()) btn->interactable(enable);
  for (size_t i = 0; i < p_AnswerBtnImgList.size(); ++i) {
    Image* img = p_AnswerBtnImgList[i].get();
    if (!img) continue;
    // Locked buttons fade to the shared tint, unlocked ones back to their recorded colour, or to
    // white where none was recorded.
    Color to = !enable                                  ? p_NotInteractableColor
               : i < m_DefaultAnswerBtnColorList.size() ? m_DefaultAnswerBtnColorList[i]
                                                        : Color::White();
    Tweens::DOColor(img, to, kTintSeconds);
  }
}

void UIDialogVerify::VerifyAnswer(int answerIndex) {
  if (!LabelsReady(p_QuestionTM, p_AnswerTMList)) return;
  if (answerIndex < 0 || size_t(answerIndex) >= p_AnswerTMList.size()) return;
  const Text* label = p_AnswerTMList[size_t(answerIndex)].get();
  if (!label) return;
  const std::string& shown = label->text();
  int value = -1;
  auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
  // The whole label must parse as a number: "12" can match, "12 " can't. A failed parse is never
  // right, whatever the result. The label's text decides, not m_CorrectIndex.
  bool right = ec == std::errc() && end == shown.data() + shown.size() && value == m_CurMathResult;

  if (right) {
    if (OnSuccess) OnSuccess();
    PlayServiceSound(ClipRight);
    return;
  }
  // With a limit of 3, the first two mistakes shake the panel and bring a new question, and the
  // third slides it out. Only ResetGate sets the count back.
  ++m_NumOfIncorrectChoices;
  if (m_NumOfIncorrectChoices >= m_MaxIncorrectChoices) {
    SlideOut();
    return;
  }
  // Locked during the shake so a second tap can't count against the same question, which stays up
  // until the shake ends.
  EnableAnswerButtons(false);
  if (Transform* panel = p_DialogPanel.get()) {
    Tweens::DOPunchPosition(panel, kShakePunch, kShakeSeconds, kShakeVibrato, 1).OnComplete(Bind(this, [this] {
      EnableAnswerButtons(true);
      AskQuestion();
    }));
  } else {
    EnableAnswerButtons(true);
    AskQuestion();
  }
}

void UIDialogVerify::SlideOut() {
  EnableAnswerButtons(false);
  // Runs once the panel is off screen, or at once without a panel. It doesn't go through
  // CloseDialog, so neither OnClose nor OnSuccess is called; the menu takes touches again.
  auto close = Bind(this, [this] {
    ResetGate();
    UIFruitsManager::SetMenuBlockTouch(false);
    gameObject()->SetActive(false);
  });
  if (Transform* panel = p_DialogPanel.get())
    Tweens::DOLocalMoveY(panel, kSlideOutY, kSlideOutSeconds).SetEase(Ease::InOutFlash).OnComplete(close);
  else
    close();
}

// Unlocks the menu itself, because CloseDialog also serves the right answer and leaves the touch
// lock alone.
void UIDialogVerify::OnClickClose() {
  PlayServiceSound(ClipClose);
  UIFruitsManager::SetMenuBlockTouch(false);
  CloseDialog();
}

void UIDialogVerify::CloseDialog() {
  // OnClose runs while the gate is still active.
  if (OnClose) OnClose();
  gameObject()->SetActive(false);
}

ZS_COMPONENT(UIDialogVerify)
