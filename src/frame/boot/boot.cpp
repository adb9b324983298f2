#include "frame/boot/boot.h"

#include "frame/boot/global_define.h"
#include "frame/game_utils.h"
#include "platform/audio/source.h"
#include "platform/content/fields.h"
#include "platform/core/app_settings.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/trace/trace.h"

using namespace zs;

// ---- GameSettings ----

void GameSettings::SetupData() {
  SetVsyncMode();
  SetPowerSavingMode(false);
  SetSleepingMode();
}

// The window backend already swaps without vertical sync and keeps the screen awake; these
// record the settings so the trace and callers can see them.
void GameSettings::SetVsyncMode() {
  s_VSyncCount = 0;
  TraceEvent("settings").Int("vSyncCount", s_VSyncCount).Emit();
}

void GameSettings::SetPowerSavingMode(bool enable) {
  FrameRate::target(enable ? GlobalDefine::LOW_FPS_MODE : GlobalDefine::HIGH_FPS_MODE);
  TraceEvent("settings").Int("targetFrameRate", FrameRate::target()).Emit();
}

void GameSettings::SetSleepingMode() {
  s_NeverSleep = true;
  TraceEvent("settings").Bool("neverSleep", s_NeverSleep).Emit();
}

void GameSettings::SetSoundMode(bool enable) { AudioListener::pause(!enable); }

void GameSettings::SetNewsMode(bool) {}
void GameSettings::SetNotificationMode(bool) {}

// ---- Logo ----

void Logo::Start() {
  SkeletonAnimation* anim = skeAnim.get();
  if (!anim || !anim->state()) return;
  AnimationListeners l;
  l.complete = Bind<TrackEntry&>(this, [this](TrackEntry&) {
    // Later completions (a looping logo) must not ask again while the load is pending.
    if (m_Loading) return;
    m_Loading = true;
    GameUtils::LoadScene(GlobalDefine::ZESTRELS_INTRO);
  });
  anim->state()->AddListener(std::move(l));
}

void Logo::Fields(FieldList<Logo>& f) { f.add("skeAnim", &Logo::skeAnim); }

// ---- CTagLayerData ----

const CTagLayerData::LayerIds& CTagLayerData::Ids() {
  static const LayerIds ids{
      SortingLayers::NameToID(DEFAULT_SORTING_LAYER),     SortingLayers::NameToID(UI_SORTING_LAYER),
      SortingLayers::NameToID(BG_SORTING_LAYER),          SortingLayers::NameToID(ITEM_SORTING_LAYER),
      SortingLayers::NameToID(ITEM2_SORTING_LAYER),       SortingLayers::NameToID(PIECE_IDLE_SORTING_LAYER),
      SortingLayers::NameToID(PIECE_PICKUP_SORTING_LAYER)};
  return ids;
}

ZS_COMPONENT(GameSettings)
ZS_COMPONENT(Logo)
