// The game's own services in the inspector of the window build: rows it reads, never writes.
#ifndef __EMSCRIPTEN__  // the browser build leaves the inspector out

#include "flow/scene_transition.h"
#include "platform/core/enum.h"
#include "platform/input/input.h"
#include "platform/inspector/inspector.h"

namespace {

const bool kTransitionRows = [] {
  zs::inspector::AddSection({"Transition", [] {
                               std::vector<std::pair<std::string, std::string>> rows;
                               // The static handle only: looking must not build the service.
                               CSceneTransitionManager* m = CSceneTransitionManager::m_Instance.get();
                               auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
                               rows.emplace_back("user input", yes(zs::EventSystem::IsEnabled()));
                               if (!m) {
                                 rows.emplace_back("service", "(not made yet)");
                                 return rows;
                               }
                               rows.emplace_back("transiting", yes(m->m_IsTransiting));
                               CSceneTransitionController* c = m->m_CurTransitionController.get();
                               rows.emplace_back("current", c ? zs::EnumName(c->TransitionType()) : "(none)");
                               rows.emplace_back("covering", yes(c && c->IsCovering()));
                               rows.emplace_back("opening first", yes(m->m_EnterMenuFirst));
                               return rows;
                             }});
  return true;
}();

}  // namespace

#endif  // __EMSCRIPTEN__
