// The SDL device (through SDL's dummy driver, which needs no sound card) against the null
// device: the mixer thread renders, and the trace is the same with either.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/pause_log_device.h"
#include "platform/trace/trace.h"

using namespace zs;

namespace {

AudioClipPtr Tone(const char* name, int frames) {
  auto c = AudioClip::Create(name, frames, 1, 22050);
  c->SetData(std::vector<float>(size_t(frames), 0.3f), 0);
  return c;
}

// Enough source frames of the music to show a device thread rendering (about three of SDL's
// buffers); waited for with a deadline far above that, so a busy machine only makes it slower.
constexpr double kPulledEnough = 1000;
constexpr auto kDeadline = std::chrono::seconds(10);

/// Plays a small scene for two seconds of frames and returns the trace lines it wrote.
/// `pulled`: source frames of the music the device rendered between frame 30 and frame 89,
/// for a threaded device once it has rendered at least kPulledEnough (or at the deadline).
std::vector<std::string> RunScene(bool headless, std::string* device, double* pulled) {
  Trace::CaptureInMemory(true);
  Trace::ClearLines();
  {
    WorldConfig cfg;
    cfg.headless = headless;
    World w(cfg);
    auto* sys = w.Sys<AudioSystem>();
    *device = sys->deviceName();
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->playOnAwake(false);
    music->clip(Tone("Loop", 22050));
    music->loop(true);
    auto* fx = GameObject::Create("Fx")->AddComponent<AudioSource>();
    fx->playOnAwake(false);
    fx->clip(Tone("Ding", 5000));
    double before = 0;
    for (int f = 0; f < 120; ++f) {
      if (f == 1) music->Play();
      if (f == 10) fx->Play();
      if (f == 20) fx->PlayOneShot(Tone("Pop", 3000), 0.5f);
      if (f == 90) music->Stop();
      w.Step(1.f / 60);
      if (f == 30) {  // the music is voice 1
        before = sys->mixer().CursorOf(1);
        // Only a device with a thread of its own moves the cursor between frames.
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (!headless && sys->mixer().CursorOf(1) - before < kPulledEnough &&
               std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      if (f == 89) *pulled = sys->mixer().CursorOf(1) - before;  // the music's last frame
    }
  }
  auto lines = Trace::Lines();
  Trace::CaptureInMemory(false);
  Trace::ClearLines();
  return lines;
}

}  // namespace

#ifndef ZS_HEADLESS_ONLY
TEST(AudioDevice, SdlDeviceRendersAndTracesLikeTheNullDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string nullName, sdlName;
  double nullPulled = -1, sdlPulled = -1;
  auto headless = RunScene(true, &nullName, &nullPulled);
  auto window = RunScene(false, &sdlName, &sdlPulled);
  EXPECT_EQ(nullName, "null");
  ASSERT_EQ(sdlName, "sdl") << "SDL's dummy audio driver should open";
  EXPECT_EQ(nullPulled, 0) << "nothing pulls frames from the null device's mixer";
  EXPECT_GE(sdlPulled, kPulledEnough) << "the device thread rendered between frames";
  EXPECT_EQ(headless, window);
  EXPECT_GE(headless.size(), 4u);
}
#endif

TEST(AudioDevice, FollowsTheWorldPauseAndFreezesSourceTime) {
  World w;
  std::vector<bool> pauses;
  auto* sys = w.Sys<AudioSystem>();
  sys->UseDevice(std::make_unique<test::PauseLogDevice>(&pauses));
  auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
  s->clip(Tone("Song", 22050));
  s->loop(true);
  w.Step(1.f / 60);  // play on awake
  ASSERT_TRUE(s->isPlaying());
  w.Step(1.f / 60);
  const float t = s->time();

  w.SetPaused(true);  // what the backend does when the window is minimised
  for (int i = 0; i < 30; ++i) w.Step(1.f / 60);
  EXPECT_EQ(s->time(), t);
  EXPECT_TRUE(s->isPlaying());
  w.SetPaused(false);
  w.Step(1.f / 60);
  EXPECT_GT(s->time(), t);

  sys->SetDevicePaused(true);
  sys->SetDevicePaused(true);
  for (int i = 0; i < 7; ++i) w.Step(1.f / 60);  // this device pulls nothing: it stops after the longest wait
  sys->SetDevicePaused(false);
  EXPECT_EQ(pauses, (std::vector<bool>{false, true, false, true, false})) << "opened running; one call per change";
}
