// The page side of the browser backend (linked with --js-library): the functions the C++
// of backend/web declares extern "C". Kept out of the C++ files so each language keeps its
// own formatter.
mergeInto(LibraryManager.library, {
  zs_page_message: function(text) {
    var t = UTF8ToString(text);
    if (typeof Module.zsShowMessage === 'function') Module.zsShowMessage(t);
    else console.error(t);
  },
  // The page's frame figures: when each frame was presented and how long the game took in it
  // (ms), read by the browser test.
  zs_note_frame: function(workMs) {
    var f = Module.zsFrames || (Module.zsFrames = []);
    var w = Module.zsWork || (Module.zsWork = []);
    f.push(performance.now());
    w.push(workMs);
    if (f.length > 20000) { f.splice(0, 10000); w.splice(0, 10000); }  // the last minutes are enough
  },
  zs_canvas_left: function() { return Module.canvas.getBoundingClientRect().left; },
  zs_canvas_top: function() { return Module.canvas.getBoundingClientRect().top; },
  zs_audio_open: function(frames) {
    var AC = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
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
  },
  zs_audio_pause: function(on) {
    var a = Module.zsAudio;
    if (!a) return;
    a.paused = !!on;
    if (on) a.ctx.suspend(); else a.ctx.resume();  // a resume before the first tap stays pending
  },
  zs_audio_close: function() {
    var a = Module.zsAudio;
    if (!a) return;
    a.node.onaudioprocess = null;
    a.node.disconnect();
    a.ctx.close();
    Module.zsAudio = null;
  },
  // 1: the page's storage works; 0: refused; -1: no page at all (the engine's tests under node).
  zs_ls_usable: function() {
    if (typeof window === 'undefined') return -1;
    try {
      var k = 'zestrels:\u0000probe';
      window.localStorage.setItem(k, '1');
      window.localStorage.removeItem(k);
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // All entries under the prefix as one JSON object, in memory the caller frees.
  zs_ls_dump: function() {
    var out = {};
    try {
      var s = window.localStorage;
      for (var i = 0; i < s.length; i++) {
        var k = s.key(i);
        if (k !== null && k.indexOf('zestrels:') === 0) out[k.substring(9)] = s.getItem(k);
      }
    } catch (e) {
    }
    var text = JSON.stringify(out);
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  },
  zs_ls_dump__deps: ['malloc'],
  zs_ls_set: function(key, value) {
    try {
      window.localStorage.setItem('zestrels:' + UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  zs_ls_remove: function(key) {
    try {
      window.localStorage.removeItem('zestrels:' + UTF8ToString(key));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  zs_ls_clear: function() {
    try {
      var s = window.localStorage, gone = [];
      for (var i = 0; i < s.length; i++) {
        var k = s.key(i);
        if (k !== null && k.indexOf('zestrels:') === 0) gone.push(k);
      }
      gone.forEach(function(k) { s.removeItem(k); });
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
