// The browser build in headless Chromium: the page opens and draws the title, a finger tap on
// Play reaches the menu, an autoplay route given in the URL plays into the menu and a dish, the
// chosen fruit survives a reload, sound is pulled through Web Audio, and bad browsers (no
// WebGL 2, storage refused) get a message or a warning instead of a blank or stuck page.
//
//   node tools/web/web_test.mjs [BUILD_DIR] [OUT_DIR]
//
// Screenshots and the traces go to OUT_DIR (default BUILD_DIR/web-test). Figures (first frame,
// frame rates, sizes) are printed as they are measured; they are not pass/fail.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] || path.join(here, '../../build-web'));
const out = path.resolve(process.argv[3] || path.join(build, 'web-test'));
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const ROUTE = 'cook:Orange:Juice';
const ROUTE_END = 'Zestrels_MNG_Juice';

let playwright;
try {
  playwright = await import('playwright-core');
} catch (e) {
  console.log('web test skipped: playwright-core is not installed (npm ci in tools/web)');
  process.exit(0);
}
if (!fs.existsSync(chromiumPath)) {
  console.log(`web test skipped: no Chromium at ${chromiumPath} (set CHROMIUM)`);
  process.exit(0);
}
for (const f of ['zestrels.html', 'zestrels.js', 'zestrels.wasm', 'zestrels.data'])
  if (!fs.existsSync(path.join(build, f))) {
    console.error(`web test: ${path.join(build, f)} is missing (tools/web-build.sh builds it)`);
    process.exit(1);
  }
fs.mkdirSync(out, {recursive: true});

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}
function figure(name, value) {
  console.log(`figure ${name}: ${value}`);
}

for (const f of ['zestrels.wasm', 'zestrels.data', 'zestrels.js']) {
  const bytes = fs.readFileSync(path.join(build, f));
  figure(`${f} bytes`, `${bytes.length} (gzipped ${zlib.gzipSync(bytes, {level: 6}).length})`);
}

// One page and what it says: the trace lines (JSON objects printed to the console) and the rest.
class GamePage {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.events = [];
    this.text = [];
    this.errors = [];
    page.on('console', (m) => {
      const t = m.text();
      this.text.push(t);
      if (t.startsWith('{')) {
        try {
          this.events.push(JSON.parse(t));
        } catch (e) {
          // a line that only looks like JSON is kept as text
        }
      }
    });
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }
  async open(base, query) {
    this.events = [];
    this.text = [];
    await this.page.goto(`${base}/zestrels.html${query ? '?' + query : ''}`);
  }
  find(pred) {
    return this.events.find(pred);
  }
  scene(name) {
    return this.find((e) => e.ev === 'scene' && e.name === name);
  }
  async waitFor(pred, seconds, what) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      const hit = this.find(pred) || (this.errors.length ? 'error' : null);
      if (hit) return hit === 'error' ? null : hit;
      await this.page.waitForTimeout(100);
    }
    console.log(`  (${this.name}: no ${what} within ${seconds} s)`);
    return null;
  }
  // Frames per second and the game's own time per frame over the last `ms` of the page's figures.
  async frameRate(ms) {
    await this.page.waitForTimeout(ms);
    return this.page.evaluate((span) => {
      const f = Module.zsFrames || [], w = Module.zsWork || [];
      const n = f.length;
      if (n < 2) return {fps: 0, workMs: 0};
      let k = n - 1;
      while (k > 0 && f[k - 1] >= f[n - 1] - span) --k;
      const work = w.slice(k).sort((a, b) => a - b);
      return {fps: (n - 1 - k) / ((f[n - 1] - f[k]) / 1000), workMs: work[work.length >> 1]};
    }, ms);
  }
  save(file) {
    fs.writeFileSync(path.join(out, file), this.text.join('\n') + '\n');
  }
}

const server = await serve(build);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await playwright.chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  // No real sound card on a CI machine: Chromium's fake one still runs the audio graph.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--use-fake-device-for-media-stream',
         '--autoplay-policy=user-gesture-required'],
});
try {
  const context = await browser.newContext({viewport: {width: 1024, height: 768}, hasTouch: true, isMobile: false});

  // 1. The title, then a finger on Play.
  {
    const g = new GamePage(await context.newPage(), 'title');
    await g.open(base, '');
    const intro = await g.waitFor((e) => e.ev === 'scene' && e.name === 'Zestrels_Intro', 30, 'title scene');
    check(!!intro, 'the page opens and loads the title scene');
    const first = await g.page.evaluate(() => (Module.zsFrames || [])[0]);
    figure('first frame after page load (ms)', first === undefined ? 'none' : first.toFixed(0));
    check(first !== undefined, 'the page presents frames');
    await g.waitFor((e) => e.ev === 'anim' && e.obj === 'Title' && e.name === 'Zestrels_Intro_Loop', 15, 'title loop');
    const title = await g.frameRate(3000);
    figure('title fps at 1024x768', `${title.fps.toFixed(1)} (game ${title.workMs.toFixed(2)} ms a frame)`);
    await g.page.screenshot({path: path.join(out, 'title.png')});
    // Whether a context starts suspended is the browser's policy (headless Chromium may not
    // hold it back); what matters is that the tap leaves it running, checked below.
    figure('audio context before the first tap', await g.page.evaluate(() => Module.zsAudio ? Module.zsAudio.ctx.state : 'none'));

    // The play button sits below the title; tap until the menu loads (it answers once shown).
    let taps = 0;
    while (!g.scene('Zestrels_Menu') && taps < 10) {
      await g.page.touchscreen.tap(512, 580);
      ++taps;
      await g.waitFor((e) => e.ev === 'scene' && e.name === 'Zestrels_Menu', 2, 'menu after a tap');
    }
    check(!!g.scene('Zestrels_Menu'), `a finger tap on Play opens the menu (${taps} tap${taps > 1 ? 's' : ''})`);
    const audio = await g.page.evaluate(async () => {
      await new Promise((r) => setTimeout(r, 1000));
      return {state: Module.zsAudio.ctx.state, fills: Module.zsAudio.fills, rate: Module.zsAudio.ctx.sampleRate};
    });
    check(audio.state === 'running' && audio.fills > 0,
          `the tap starts Web Audio and the mixer feeds it (${audio.state}, ${audio.fills} buffers at ${audio.rate} Hz)`);
    await g.page.waitForTimeout(1500);
    const menu = await g.frameRate(3000);
    figure('menu fps at 1024x768', `${menu.fps.toFixed(1)} (game ${menu.workMs.toFixed(2)} ms a frame)`);
    await g.page.screenshot({path: path.join(out, 'menu.png')});

    // The tab goes to the background and comes back: the game and its sound pause meanwhile.
    const setHidden = (hidden) =>
      g.page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    const paused = await g.waitFor((e) => e.ev === 'pause' && e.on === true, 5, 'pause');
    await g.page.waitForTimeout(300);
    const hiddenAudio = await g.page.evaluate(() => Module.zsAudio.ctx.state);
    await setHidden(false);
    const resumed = await g.waitFor((e) => e.ev === 'pause' && e.on === false, 5, 'resume');
    await g.page.waitForTimeout(300);
    const shownAudio = await g.page.evaluate(() => Module.zsAudio.ctx.state);
    check(!!paused && !!resumed && hiddenAudio === 'suspended' && shownAudio === 'running',
          `a hidden tab pauses the game and its sound, and a shown one resumes them (sound ${hiddenAudio}, then ${shownAudio})`);
    check(g.errors.length === 0, `no page errors (${g.errors.join('; ')})`);
    g.save('title-trace.txt');
    await g.page.close();
  }

  // 2. An autoplay route from the URL, into the menu and a dish; 3. the fruit after a reload.
  {
    const g = new GamePage(await context.newPage(), 'route');
    await g.open(base, `autoplay=${ROUTE}`);
    const end = await g.waitFor((e) => e.ev === 'scene' && e.name === ROUTE_END, 180, ROUTE_END);
    const order = g.events.filter((e) => e.ev === 'scene').map((e) => e.name);
    check(!!end, `autoplay ${ROUTE} from the URL reaches ${ROUTE_END} (scenes: ${order.join(' > ')})`);
    const want = ['Zestrels_Intro', 'Zestrels_Menu', 'Zestrels_MenuCooking', 'Zestrels_MNG_Cooking', ROUTE_END];
    let at = 0;
    for (const s of order) if (s === want[at]) ++at;
    check(at === want.length, 'the route passes the title, the menu, the dish menu and the cutting on its way');
    check(!!g.find((e) => e.ev === 'autoplay' && e.route === ROUTE), 'the trace names the route');
    const chose = g.find((e) => e.ev === 'prefs' && e.key === 'NameFruit');
    check(!!chose && chose.value === 'Orange' && chose.saved !== false, 'the menu stores the Orange');
    await g.page.waitForTimeout(1500);
    await g.page.screenshot({path: path.join(out, 'dish.png')});
    g.save('route-trace.txt');

    await g.open(base, 'scene=Zestrels_MenuCooking');
    check(!!(await g.waitFor((e) => e.ev === 'scene' && e.name === 'Zestrels_MenuCooking', 30, 'dish menu')),
          'the reloaded page opens the dish menu');
    const kept = await g.page.evaluate(() => ({
      game: Module.ccall('zs_web_prefs_string', 'string', ['string'], ['NameFruit']),
      stored: window.localStorage.getItem('zestrels:NameFruit'),
    }));
    check(kept.game === 'Orange', `after the reload the game reads the Orange from its store (${JSON.stringify(kept)})`);
    await g.page.waitForTimeout(2500);
    await g.page.screenshot({path: path.join(out, 'reload.png')});
    check(g.errors.length === 0, `no page errors (${g.errors.join('; ')})`);
    await g.page.close();
  }
  await context.close();

  // 4. A browser without WebGL 2: a plain message, no blank canvas.
  {
    const context2 = await browser.newContext({viewport: {width: 1024, height: 768}});
    await context2.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    const g = new GamePage(await context2.newPage(), 'no-webgl2');
    await g.open(base, '');
    await g.page.waitForFunction(() => document.getElementById('message').style.display === 'block', null,
                                 {timeout: 30000}).catch(() => {});
    const shown = await g.page.evaluate(() => ({
      message: document.getElementById('message').textContent,
      canvasHidden: document.getElementById('canvas').style.display === 'none',
    }));
    check(/WebGL 2/.test(shown.message) && shown.canvasHidden, `without WebGL 2 the page says so ("${shown.message}")`);
    await g.page.screenshot({path: path.join(out, 'no-webgl2.png')});
    await context2.close();
  }

  // 5. Storage refused: a warning, and the game goes on. (On a screen of two device pixels a
  // point, which the canvas's drawing buffer follows.)
  {
    const context3 = await browser.newContext({viewport: {width: 800, height: 600}, deviceScaleFactor: 2});
    await context3.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('The user denied storage', 'SecurityError');
        },
      });
    });
    const g = new GamePage(await context3.newPage(), 'no-storage');
    await g.open(base, '');
    const intro = await g.waitFor((e) => e.ev === 'scene' && e.name === 'Zestrels_Intro', 30, 'title scene');
    const warned = g.text.some((t) => /refuses this page its storage/.test(t));
    check(!!intro && warned, 'with storage refused the game warns and still reaches the title');
    const size = await g.page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return {buffer: [c.width, c.height], css: [Math.round(r.width), Math.round(r.height)]};
    });
    check(size.buffer[0] === 2 * size.css[0] && size.buffer[1] === 2 * size.css[1],
          `the canvas draws at device pixels (${size.buffer.join('x')} for ${size.css.join('x')} CSS pixels at 2x)`);
    check(g.errors.length === 0, `no page errors (${g.errors.join('; ')})`);
    await context3.close();
  }
} finally {
  await browser.close();
  server.close();
}

console.log(`screenshots and traces in ${out}`);
if (failures.length) {
  console.log(`web test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('web test: all checks passed');
