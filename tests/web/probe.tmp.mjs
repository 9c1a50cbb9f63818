import { launch, openGame, serve } from './browser.mjs';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
const [mode, game] = process.argv.slice(2);
const { server, url } = await serve();
const browser = await launch();
if (mode === 'seeds') {
  for (const seed of [1, 2, 3, 4, 5]) {
    execFileSync(game, ['--headless', '--autoplay', '--seed', String(seed), '--report', '/tmp/nat.json'],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    const n = JSON.parse(readFileSync('/tmp/nat.json', 'utf8'));
    const t0 = Date.now();
    const g = await openGame(browser, url, `--headless --autoplay --seed ${seed} --report r.json`);
    await g.over; const w = g.report(); await g.page.close();
    console.log(`| ${seed} | ${n.frames} | ${w.frames} | ${n.finalTime} | ${w.finalTime} | ${((Date.now()-t0)/1000).toFixed(1)} | ${w.frameMs.median.toFixed(2)} / ${w.frameMs.p99.toFixed(2)} |`);
  }
} else {
  for (const [w, h] of [[390, 844], [844, 390]]) {
    const g = await openGame(browser, url, `--scene 1 --autoplay --seconds 40 --report r.json`, { width: w, height: h, scale: 3, touch: true });
    await g.over; const r = g.report(); await g.page.close();
    const s = r.scenes.find((x) => x.index === 1);
    console.log(`${w}x${h}@3 frames ${r.frames} frameMs all ${JSON.stringify(r.frameMs)} scene1 ${JSON.stringify(s?.frameMs)}`);
  }
}
await browser.close(); server.close();
