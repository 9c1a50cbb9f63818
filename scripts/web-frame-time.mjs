#!/usr/bin/env node
// The web build's frame time in headless Chromium on a phone's screen: the bot plays Yellow Halls in real
// time, drawing every frame at the device pixel ratio, and the page's report gives the frame work (the
// game's own time in each animation-frame callback, not the browser's compositing).
//
//   scripts/web-frame-time.mjs [--seconds S] [--seed N] [--site DIR]
//
// Needs the built site (scripts/web-build) and the browser tests' packages (npm ci in tests/web, which
// ./test.sh does). Prints one line per screen shape.
import { launch, openGame, serve, site as defaultSite } from '../tests/web/browser.mjs';

const opt = { seconds: 40, seed: 3, site: defaultSite };
for (let i = 2; i < process.argv.length; i += 2) {
  const [key, value] = [process.argv[i], process.argv[i + 1]];
  if (key === '--seconds' && Number(value) > 0) opt.seconds = Number(value);
  else if (key === '--seed' && Number.isInteger(Number(value))) opt.seed = Number(value);
  else if (key === '--site' && value) opt.site = value;
  else {
    console.error(`web-frame-time: unknown or bad argument ${key} ${value ?? ''}`);
    process.exit(2);
  }
}

const shapes = [
  ['portrait', 390, 844],
  ['landscape', 844, 390],
];
const { server, url } = await serve(opt.site);
const browser = await launch();
let failed = false;
try {
  console.log(`seed ${opt.seed}, ${opt.seconds} s of play a shape, pixel ratio 3`);
  for (const [name, width, height] of shapes) {
    const args = `--scene 1 --autoplay --seed ${opt.seed} --seconds ${opt.seconds} --report r.json`;
    const g = await openGame(browser, url, args, { width, height, scale: 3, touch: true });
    const status = await g.over;
    await g.page.close();
    const r = g.report();
    if (status !== 0 || !r) {
      console.log(`${name}: the run failed (status ${status})\n${g.lines.slice(-10).join('\n')}`);
      failed = true;
      continue;
    }
    const f = r.frameMs;
    const fmt = (v) => (typeof v === 'number' ? v.toFixed(2) : '-');
    const fps = r.wallSeconds > 0 ? (r.frames / r.wallSeconds).toFixed(1) : '-';
    console.log(`${name} ${width}x${height} (${width * 3}x${height * 3} pixels): ${r.frames} frames (${fps} a second), ` +
                `frame work median ${fmt(f.median)} ms, p99 ${fmt(f.p99)} ms, max ${fmt(f.max)} ms`);
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
