// Sound in the browser: a Web Audio context whose script processor pulls stereo frames from
// our mixer on the page's main thread (the build has no threads, so an AudioWorklet could not
// reach the mixer's memory). Browsers start a context suspended until the user touches the
// page: the first tap, click or key resumes it.
#include <emscripten/emscripten.h>

#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/mixer.h"

namespace zs {
namespace {

Mixer* gMixer = nullptr;
std::vector<float> gBuffer;

EM_JS(int, zs_audio_open, (int frames), {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  try {
    var ctx = new AC({latencyHint: 'interactive', sampleRate: 48000});
    var node = ctx.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(ev) {
      var out = ev.outputBuffer, n = out.length;
      var l = out.getChannelData(0), r = out.getChannelData(1);
      Module.zsAudio.fills++;  // the browser test sees sound being pulled
      var p = Module._zs_web_audio_fill(n) >> 2;
      if (!p) { l.fill(0); r.fill(0); return; }
      var h = HEAPF32;  // read after the call: the heap may have grown in it
      for (var i = 0; i < n; i++) { l[i] = h[p + 2 * i]; r[i] = h[p + 2 * i + 1]; }
    };
    node.connect(ctx.destination);
    Module.zsAudio = {ctx: ctx, node: node, paused: false, fills: 0};
    var resume = function() {
      if (!Module.zsAudio.paused && ctx.state !== 'running') ctx.resume();
    };
    ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(t) {
      document.addEventListener(t, resume, {capture: true, passive: true});
    });
    return ctx.sampleRate | 0;
  } catch (e) {
    console.warn('zestrels: no sound: ' + e);
    return 0;
  }
});

EM_JS(void, zs_audio_pause, (int on), {
  var a = Module.zsAudio;
  if (!a) return;
  a.paused = !!on;
  if (on) a.ctx.suspend(); else a.ctx.resume();  // a resume before the first tap stays pending
});

EM_JS(void, zs_audio_close, (), {
  var a = Module.zsAudio;
  if (!a) return;
  a.node.onaudioprocess = null;
  a.node.disconnect();
  a.ctx.close();
  Module.zsAudio = null;
});

class WebAudioDevice final : public AudioDevice {
 public:
  bool Open(Mixer& mixer) override {
    int rate = zs_audio_open(kFrames);
    if (rate <= 0) return false;
    rate_ = rate;
    mixer.SetOutputRate(rate_);
    gMixer = &mixer;
    return true;
  }
  void Close() override {
    gMixer = nullptr;
    zs_audio_close();
  }
  void SetPaused(bool paused) override { zs_audio_pause(paused ? 1 : 0); }
  int rate() const override { return rate_; }
  std::string name() const override { return "webaudio"; }

 private:
  static constexpr int kFrames = 2048;  // ~43 ms at 48 kHz: no gaps while a frame is slow
  int rate_ = 48000;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeWebAudioDevice() { return std::make_unique<WebAudioDevice>(); }

}  // namespace zs

/// Called by the page's audio processor: mixes `frames` stereo frames and returns where they
/// are (null when no mixer is open).
extern "C" EMSCRIPTEN_KEEPALIVE float* zs_web_audio_fill(int frames) {
  if (!zs::gMixer || frames <= 0 || frames > 16384) return nullptr;
  zs::gBuffer.resize(size_t(frames) * 2);
  zs::gMixer->Mix(zs::gBuffer.data(), frames);
  return zs::gBuffer.data();
}
