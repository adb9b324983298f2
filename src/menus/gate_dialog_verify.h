// UIDialogVerify: the parental gate. Before the game hands the child over to anything outside it
// (a store page), it asks a small sum or product with several answer buttons; only the right
// answer runs the requested action. Three wrong answers slide the gate away.
//
// Opening (each time the gate's object becomes active): the wrong-answer count is cleared, the
// panel goes back to local y 0, every running tween of the game is killed (without completing),
// a question is asked and the panel punches in from below (1.5 s) with the buttons disabled.
// A wrong answer shakes the panel (0.75 s) and asks a new question; the third one moves the panel
// to local y -1200 (0.5 s, InOutFlash) and closes the gate without running the action.
//
// Content sets: p_QuestionTM (the question label, drawn with the font), p_AnswerTMList (one label
// per answer; their number is the number of choices), p_AnswerBtnList (button i calls
// VerifyAnswer with argument i), p_AnswerBtnImgList (the buttons' images), p_DialogPanel (the
// panel that moves), p_hideOnStart, namePanel. Keep the gate's object inactive in the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menus/dialog_base.h"
#include "platform/core/callback.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

class UIDialogVerify : public UIBase {
 public:
  // Clips, through the sound service.
  static inline const std::string ClipClose = "Button-Game-Notification-Particle-Ping";
  static inline const std::string ClipRight = "Get-Item-1";
  // Question forms: {0} and {1} are the two numbers.
  static inline const std::string QuestionSum = "{0} + {1} = ?";
  static inline const std::string QuestionProduct = "{0} x {1} = ?";
  /// Draws made for one wrong-answer label before it keeps its old text.
  static constexpr int kMaxDraws = 1000;

  /// Tint of the answer buttons while disabled (210/255 grey).
  zs::Color p_NotInteractableColor{0.8235294f, 0.8235294f, 0.8235294f, 1};
  /// Runs on the right answer; ShowVerify replaces it.
  zs::Action OnSuccess;
  /// Optional hooks: on opening; on closing after a right answer or through the close button.
  zs::Action OnShow, OnClose;
  zs::Ref<zs::Text> p_QuestionTM;
  std::vector<zs::Ref<zs::Text>> p_AnswerTMList;
  std::vector<zs::Ref<zs::Button>> p_AnswerBtnList;
  std::vector<zs::Ref<zs::Image>> p_AnswerBtnImgList;
  zs::Ref<zs::Transform> p_DialogPanel;
  bool p_hideOnStart = true;
  UIEnum::PANEL_NAME namePanel = UIEnum::PANEL_NAME::DIALOG_VERIFY;

  /// Values shown in the current question, the answer first.
  std::vector<int32_t> m_GeneratedValueList;
  /// The buttons' own colours, recorded the first time the gate opens.
  std::vector<zs::Color> m_DefaultAnswerBtnColorList;
  int32_t m_CurMathResult = 0;
  int32_t m_MaxIncorrectChoices = 3;
  int32_t m_NumOfIncorrectChoices = 0;
  int32_t m_CorrectIndex = 0;

  /// Opens the gate; the right answer closes it and then runs `callBack`.
  void ShowVerify(zs::Action callBack);
  /// Checks the answer on label `answerIndex`.
  void VerifyAnswer(int answerIndex);
  /// The close button: sound, the main menu accepts touches again, the gate closes.
  void OnClickClose();
  /// OnClose (if set), then the gate's object is deactivated.
  void CloseDialog();

  /// The question label's text as asked ("3 + 4 = ?").
  std::string QuestionText() const;

  UIEnum::PANEL_NAME Name() const override { return namePanel; }
  zs::GameObject* Panel() const override { return gameObject(); }
  void OnEnable() override;
  void Start() override;
  static void Fields(zs::FieldList<UIDialogVerify>& f);

 private:
  void ResetGate();
  void AskQuestion();
  void SlideIn();
  void SlideOut();
  void EnableAnswerButtons(bool enable);
  bool m_ColorsRecorded = false;
};
