// Start-up: process settings and the logo scene leading to the intro.
#include "frame/boot/boot.h"

#include <gtest/gtest.h>

#include "frame/boot/enum_collection.h"
#include "frame/boot/global_define.h"
#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/backend/backend.h"
#include "platform/skeleton/skeleton_animation.h"
#include "tests/support/test_world.h"

using namespace zs;

// Adding the component to an active object runs its creation at once, so the first three checks
// read what creation alone has set. SetupData then lifts the target from 30 to 60 although power
// saving was never switched off, and the last pair shows that switching it off gives 60 as well.
TEST(GameSettings, PowerSavingAndSetupChooseTheFrameRate) {
  test::TestWorld tw;
  auto* s = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
  EXPECT_EQ(FrameRate::target(), GlobalDefine::HIGH_FPS_MODE);
  EXPECT_EQ(GameSettings::vSyncCount(), 0);
  EXPECT_TRUE(GameSettings::neverSleep());
  s->SetPowerSavingMode(true);
  EXPECT_EQ(FrameRate::target(), 30);
  s->SetupData();
  EXPECT_EQ(FrameRate::target(), 60);
  s->SetPowerSavingMode(true);
  s->SetPowerSavingMode(false);
  EXPECT_EQ(FrameRate::target(), 60);
}

TEST(GameSettings, SoundModeFreezesAndResumesEverySound) {
  test::TestWorld tw;
  auto* s = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
  auto* src = GameObject::Create("Music")->AddComponent<AudioSource>();
  // 48000 * 10 samples at 48000 per second make a ten-second clip, so it can't run out during the
  // 1.5 seconds stepped here and isPlaying stays meaningful.
  src->clip(AudioClip::Create("Tone", 48000 * 10, 1, 48000));
  src->Play();
  tw.StepSeconds(0.5f);
  float before = src->time();
  EXPECT_GT(before, 0.3f);

  s->SetSoundMode(false);
  tw.StepSeconds(0.5f);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(src->isPlaying());  // silenced, not stopped
  // Half a second passed with the sound off, yet the position stays within 0.05 of before. Turning
  // down the volume alone would let it run on to about 1.0.
  EXPECT_NEAR(src->time(), before, 0.05f);

  s->SetSoundMode(true);
  tw.StepSeconds(0.5f);
  EXPECT_FALSE(AudioListener::pause());
  // Playback has to go on from where it froze. With before near 0.5 the position should reach
  // about 1.0; a restart from zero would give only about 0.5 and miss the bound of about 0.8.
  EXPECT_GT(src->time(), before + 0.3f);
}

namespace {
// Lets the world "load" a scene named `name` that has no file (nothing in it).
void PretendSceneExists(World& w, const std::string& name) {
  // The earlier hooks are copied before the fields are overwritten, and the new lambdas hold those
  // copies by value. A lambda that called w.sceneExists itself would call itself without end. The
  // capture also copies the string behind name, so the hooks stay valid after the caller's
  // argument is gone.
  auto exists = w.sceneExists;
  auto reader = w.sceneReader;
  w.sceneExists = [=](const World& world, const std::string& n) { return n == name || (exists && exists(world, n)); };
  w.sceneReader = [=](World& world, const std::string& n, std::string& why) -> World::SceneBuild {
    if (n == name) return [](World&) { return true; };
    return reader ? reader(world, n, why) : World::SceneBuild{};
  };
}
}  // namespace

TEST(Logo, FirstCompletionLoadsTheIntro) {
  test::TestWorld tw;
  PretendSceneExists(tw.world(), GlobalDefine::ZESTRELS_INTRO);
  ASSERT_TRUE(tw->LoadSceneNow("Logo"));
  ASSERT_NE(tw->FindObjectOfType<GameSettings>(), nullptr);
  auto* logo = tw->FindObjectOfType<Logo>();
  ASSERT_NE(logo, nullptr);
  ASSERT_NE(logo->skeAnim.get(), nullptr);
  // The two steps bracket the change: after 1.5 seconds the logo scene must still be active, and
  // after 2.5 seconds the intro must have replaced it.
  tw.StepSeconds(1.5f);
  EXPECT_EQ(tw->activeSceneName(), "Logo");
  tw.StepSeconds(1.f);
  EXPECT_EQ(tw->activeSceneName(), GlobalDefine::ZESTRELS_INTRO);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(Logo, LoopingLogoLoadsTheIntroOnce) {
  test::TestWorld tw;
  GameObject* go = GameObject::Create("Logo");
  // The object stays inactive while its parts are wired, so Logo finds skeAnim already set when
  // activation runs its creation.
  go->SetActive(false);
  auto* anim = go->AddComponent<SkeletonAnimation>();
  anim->skeletonDataAsset = "skeletons/logo";
  anim->animationName = "Logo";
  anim->loop = true;
  go->AddComponent<Logo>()->skeAnim = anim;
  // The Ref turns false once its object is destroyed, which the last check relies on. The raw
  // pointer go can't tell this and must not be used after the scene change.
  Ref<GameObject> logo = go;
  go->SetActive(true);
  tw.StepSeconds(7.f);  // a 2-second loop: the first completion already leaves
  EXPECT_TRUE(tw.Errors().empty());
  EXPECT_EQ(tw->activeSceneName(), "Zestrels_Intro");
  int loads = 0;
  // A second load of the same scene would leave the active name unchanged, so loads are counted in
  // the trace instead.
  for (auto& l : tw.Trace())
    if (l.find("\"ev\":\"scene\",\"name\":\"Zestrels_Intro\"") != std::string::npos) ++loads;
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(logo) << "the logo scene is gone";
}

// skeAnim is left unset here; three seconds must pass without a logged error.
TEST(Logo, WithoutAnimationItStays) {
  test::TestWorld tw;
  GameObject::Create("Logo")->AddComponent<Logo>();
  tw.StepSeconds(3.f);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(BootConstants, NamesAndValues) {
  EXPECT_EQ(GlobalDefine::GameType, GlobalDefine::Game_Type::GAME_TAKECARE_COOKING);
  EXPECT_EQ(int(GlobalDefine::Game_Type::GAME_TAKECARE), 2);
  EXPECT_EQ(EnumName(ENumCollection::SceneTransitionType::Fade), "Fade");
  EXPECT_EQ(int(ENumCollection::SceneTransitionType::Fade), 3);
  EXPECT_EQ(EnumName(ENumCollection::MarlowinAnim::Bot_Swim_Scare), "Bot_Swim_Scare");
  EXPECT_EQ(EnumName(UIEnum::PANEL_NAME::DIALOG_WAITING), "DIALOG_WAITING");
  EXPECT_EQ(EnumParse<UIEnum::PANEL_NAME>("DIALOG_WAITING"), UIEnum::PANEL_NAME::DIALOG_WAITING);
  EXPECT_EQ(int(UIEnum::PANEL_NAME::DIALOG_WAITING), 4);
  // Known sorting layers give their ids; "Default" is the first.
  EXPECT_EQ(CTagLayerData::DEFAULT_SORTING_LAYER_ID(), 0);
  // Any id from 0 up passes, so this layer may move within the list of layers without failing the
  // test.
  EXPECT_GE(CTagLayerData::PIECE_PICKUP_SORTING_LAYER_ID(), 0);
}
