// Shared set-up of the browser tests: the site served on 127.0.0.1 and Debian's chromium driven by
// puppeteer-core (which downloads no browser).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../scripts/web-serve.mjs';

export const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = process.env.GAME_WEB_SITE ?? join(repo, 'build-web', 'site');

// Chromium from a setting, else the one on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const p = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (p) return p;
    } catch {}
  }
  throw new Error('no chromium found: install Debian\'s chromium or set CHROMIUM');
}

export async function launch(extra = []) {
  const args = [...extra, '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 600000 });
}

export async function serve(root = site) {
  const server = await startServer({ host: '127.0.0.1', port: 0, root });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Opens the page with the game's command line; collects console lines and resolves `over` with the exit
// status when the game says its run is over.
export async function openGame(browser, url, args, { width = 844, height = 390, scale = 1, touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
  const lines = [];
  let report = null;
  let resolveOver;
  const over = new Promise((ok) => (resolveOver = ok));
  page.on('console', (m) => {
    const t = m.text();
    lines.push(t);
    if (t.startsWith('GAME_REPORT ')) report = JSON.parse(t.slice('GAME_REPORT '.length));
    const end = /^game: run over \((-?\d+)\)$/.exec(t);
    if (end) resolveOver(Number(end[1]));
  });
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  const q = args ? '?args=' + encodeURIComponent(args) : '';
  await page.goto(url + 'index.html' + q, { waitUntil: 'load' });
  return { page, lines, over, report: () => report };
}
