// Helpers shared by the menu tests: trace counting and taps through the real input path.
#pragma once

#include <algorithm>
#include <string>

#include "menus/gate_dialog_verify.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

namespace menus_test {

inline int CountTrace(zs::test::TestWorld& tw, const std::string& needle) {
  return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

inline std::string SoundLine(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }
inline std::string StopLine(const std::string& clip) { return "\"ev\":\"sound_stop\",\"clip\":\"" + clip + "\""; }

/// Presses and releases at the UI object's screen point (one frame apart). False when the
/// object is not under a canvas.
inline bool Tap(zs::test::TestWorld& tw, zs::GameObject* go) {
  zs::Vec2 p;
  if (!go || !zs::UI::ScreenPointOf(go, p)) return false;
  auto* in = tw->Sys<zs::InputSystem>();
  in->PushPointer(zs::PointerOp::Down, 0, p);
  tw.Step(1);
  in->PushPointer(zs::PointerOp::Up, 0, p);
  tw.Step(1);
  return true;
}

/// Taps the first answer button of the open gate whose label shows (`right`) or does not show
/// the question's answer. False when the gate has no such button.
inline bool TapGateAnswer(zs::test::TestWorld& tw, const UIDialogVerify& gate, bool right) {
  const std::string answer = std::to_string(gate.m_CurMathResult);
  for (size_t i = 0; i < gate.p_AnswerTMList.size() && i < gate.p_AnswerBtnList.size(); ++i)
    if ((gate.p_AnswerTMList[i]->text() == answer) == right) return Tap(tw, gate.p_AnswerBtnList[i]->gameObject());
  return false;
}

}  // namespace menus_test
