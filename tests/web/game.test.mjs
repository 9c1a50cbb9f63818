// The web build in a real browser: the bot's whole game gives the native final time, touch drives the game
// on phone-sized pages, and broken content is named on the page.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openGame, repo, serve } from './browser.mjs';

const nativeGame = process.env.GAME_NATIVE ?? join(repo, 'build', 'game');
const shots = process.env.GAME_WEB_SHOTS;  // a folder: the touch tests leave their screenshots there

let browser, server, url;
before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const inspect = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._game_inspect())));

async function waitFor(page, what, pred, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await inspect(page).catch(() => null);
    if (last && pred(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

function nativeRun(seed) {
  const dir = mkdtempSync(join(tmpdir(), 'game-native-'));
  try {
    execFileSync(nativeGame, ['--headless', '--autoplay', '--seed', String(seed), '--report', join(dir, 'r.json')],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    return JSON.parse(readFileSync(join(dir, 'r.json'), 'utf8'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

describe('the bot in the browser', () => {
  test('plays the whole game and ends with the native final time', { timeout: 300000 }, async () => {
    const seed = 2;
    const native = nativeRun(seed);
    const g = await openGame(browser, url, `--headless --autoplay --seed ${seed} --report r.json`);
    const status = await g.over;
    await g.page.close();
    assert.equal(status, 0, g.lines.slice(-20).join('\n'));
    const web = g.report();
    assert.ok(web, 'a GAME_REPORT line');
    assert.equal(web.exit, 'ending');
    const order = web.scenes.map((s) => s.index);
    // Deaths and restarts load a level again; the levels themselves come in build order, 0 to 9.
    assert.deepEqual([...new Set(order)], [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], `scenes ${order}`);
    assert.deepEqual(order, [...order].sort((a, b) => a - b), `scenes ${order}`);
    assert.equal(web.finalTime, native.finalTime);
    assert.equal(web.frames, native.frames);
  });
});

// Touches go through the DevTools protocol, as a phone's touch screen would send them.
async function touch(page) {
  const cdp = await page.createCDPSession();
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
  return {
    async tap(x, y) {
      await send('touchStart', [[x, y]]);
      await new Promise((r) => setTimeout(r, 80));
      await send('touchEnd', []);
    },
    down: (x, y) => send('touchStart', [[x, y]]),
    move: (x, y) => send('touchMove', [[x, y]]),
    up: () => send('touchEnd', []),
  };
}

// A rect of the game's (drawable pixels, origin bottom-left) to its centre in page pixels.
function centre(state, rect, scale) {
  const [x, y, w, h] = rect;
  return [(x + w / 2) / scale, (state.screen[1] - (y + h / 2)) / scale];
}

for (const [width, height] of [[390, 844], [844, 390]]) {
  const scale = 3;
  const name = width < height ? 'portrait' : 'landscape';
  describe(`touch on a phone held in ${name} (${width}x${height} at pixel ratio ${scale})`, () => {
    test('tap, drag the joystick, pause and resume', { timeout: 180000 }, async () => {
      // A fixed maze: with some seeds the maze closes itself in its first second and the level reloads.
      const g = await openGame(browser, url, '--seed 4', { width, height, scale, touch: true });
      const { page } = g;
      const shot = async (what) => shots && page.screenshot({ path: join(shots, `web_${name}_${what}.png`) });
      const fingers = await touch(page);
      try {
        let s = await waitFor(page, 'the warning', (st) => st.scene === 'Startup' && st.buttons.Continue);
        assert.deepEqual(s.screen, [width * scale, height * scale], 'the canvas is drawn at the device pixel ratio');
        await new Promise((r) => setTimeout(r, 800));
        await shot('warning');
        await fingers.tap(...centre(s, s.buttons.Continue, scale));
        s = await waitFor(page, 'the first level', (st) => st.buildIndex === 1 && st.player && st.buttons['Pause Button']);
        await new Promise((r) => setTimeout(r, 1500));  // the level's fade-in
        s = await inspect(page);
        const start = s.player;

        // A drag on the floor: the floating joystick appears under the finger and the player walks.
        const [x0, y0] = [width * 0.25, height * 0.7];
        await fingers.down(x0, y0);
        for (let i = 1; i <= 10; ++i) {
          await fingers.move(x0 + i * 6, y0 - i * 3);
          await new Promise((r) => setTimeout(r, 30));
        }
        s = await waitFor(page, 'the joystick to take the drag', (st) => st.joystick?.grabbed, 5000);
        await new Promise((r) => setTimeout(r, 1200));
        s = await inspect(page);
        await shot('joystick');
        assert.ok(s.joystick.grabbed);
        assert.ok(s.joystick.direction[0] > 0.3, `joystick direction ${s.joystick.direction}`);
        const moved = Math.hypot(s.player[0] - start[0], s.player[1] - start[1]);
        await fingers.up();
        assert.ok(moved > 0.5, `the player moved ${moved} units`);

        // The pause button opens the menu (time stops); Resume closes it.
        s = await inspect(page);
        await fingers.tap(...centre(s, s.buttons['Pause Button'], scale));
        s = await waitFor(page, 'the pause menu', (st) => st.timeScale === 0 && st.buttons.Resume, 10000);
        await new Promise((r) => setTimeout(r, 300));
        await shot('pause');
        await fingers.tap(...centre(s, s.buttons.Resume, scale));
        s = await waitFor(page, 'the menu to close', (st) => st.timeScale > 0 && !st.buttons.Resume, 10000);
      } catch (e) {
        e.message += '\nthe game said last:\n' + g.lines.slice(-15).join('\n');
        throw e;
      } finally {
        await page.close();
      }
      const errors = g.lines.filter((l) => l.startsWith('[error]') || l.startsWith('pageerror'));
      assert.deepEqual(errors, []);
    });
  });
}

describe('broken content', () => {
  test('the page shows the error naming the file', { timeout: 120000 }, async () => {
    const page = await browser.newPage();
    // A level file that is not JSON, put where --content looks before the built content.
    await page.evaluateOnNewDocument(() => {
      window.Module = {
        preRun: [() => {
          Module.FS.mkdirTree('/broken/scenes');
          Module.FS.writeFile('/broken/scenes/yellow_halls.json', '{ "objects": [ { "name": ');
        }],
      };
    });
    const lines = [];
    let over;
    const ended = new Promise((ok) => (over = ok));
    page.on('console', (m) => {
      lines.push(m.text());
      const end = /^game: run over \((-?\d+)\)$/.exec(m.text());
      if (end) over(Number(end[1]));
    });
    await page.goto(url + 'index.html?args=' + encodeURIComponent('--headless --content /broken --scene 1'));
    const status = await ended;
    const shown = await page.$eval('#error', (e) => (e.classList.contains('shown') ? e.textContent : ''));
    await page.close();
    assert.notEqual(status, 0);
    assert.match(shown, /scenes\/yellow_halls\.json/, `page shows: ${shown}\nconsole: ${lines.join('\n')}`);
    assert.ok(lines.some((l) => /yellow_halls\.json/.test(l)), 'and the console names it too');
  });
});

describe('a hidden tab', () => {
  test('stops the frames and the sound until it is shown again', { timeout: 120000 }, async () => {
    const g = await openGame(browser, url, '--scene 1');
    const { page } = g;
    const state = () => page.evaluate(() => ({
      frame: JSON.parse(Module.UTF8ToString(Module._game_inspect())).frame,
      audio: Module.SDL2?.audioContext?.state ?? 'none',
    }));
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    try {
      await waitFor(page, 'the level', (s) => s.buildIndex === 1 && s.frame > 10);
      await page.mouse.click(50, 50);  // the gesture that lets sound start
      await new Promise((r) => setTimeout(r, 300));
      assert.equal((await state()).audio, 'running');
      await setHidden(true);
      const a = await state();
      await new Promise((r) => setTimeout(r, 700));
      const b = await state();
      assert.equal(b.frame, a.frame, 'no frames while hidden');
      assert.equal(b.audio, 'suspended');
      await setHidden(false);
      await new Promise((r) => setTimeout(r, 700));
      const c = await state();
      assert.ok(c.frame > b.frame, 'frames again once shown');
      assert.equal(c.audio, 'running');
    } finally {
      await page.close();
    }
  });
});

describe('a browser that lacks what the game needs', () => {
  // WebGL is turned off by the browser's own switch; WebAssembly has none, so the page is shown a window
  // without it.
  for (const [what, flags, hide, message] of [
    ['WebGL', ['--disable-webgl', '--disable-3d-apis'], null, /WebGL/],
    ['WebAssembly', [], 'WebAssembly', /WebAssembly/],
  ]) {
    test(`says so on the page when ${what} is missing`, { timeout: 60000 }, async () => {
      const lacking = await launch(flags);
      try {
        const page = await lacking.newPage();
        if (hide) await page.evaluateOnNewDocument((name) => { delete window[name]; }, hide);
        await page.goto(url + 'index.html', { waitUntil: 'load' });
        const text = await page.$eval('#status', (e) => e.textContent);
        assert.match(text, message);
        assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game is not loaded');
      } finally {
        await lacking.close();
      }
    });
  }
});

describe('saved files', () => {
  test('live in the browser storage from one page load to the next', { timeout: 120000 }, async () => {
    const file = '/libsdl/Endless Halls/settings.json';
    const first = await openGame(browser, url, '--scene 1 --seconds 1');
    await first.over;
    await first.page.evaluate((f) => new Promise((ok) => {
      Module.FS.writeFile(f, '{"version": 1, "masterVolumeDb": -12}');
      Module.FS.syncfs(false, ok);
    }), file);
    await first.page.close();
    const second = await openGame(browser, url, '--scene 1 --seconds 1');
    await second.over;
    const kept = await second.page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), file);
    await second.page.close();
    assert.equal(JSON.parse(kept).masterVolumeDb, -12);
    assert.ok(!second.lines.some((l) => /no settings file/.test(l)), 'the game found the file at start');
  });
});
