// The browser build's budgets, measured in headless Chromium on this machine, served locally:
//  - load: the time from navigation to the first frame drawn, and the bytes transferred
//    (compressed, as sent) before it; budget 2 s and 5 MB;
//  - the level-20 hall: frames per second and the frame's own time (update and draw, on the
//    WebGL canvas), over five seconds after thirty in the hall; budget 60 fps and 4 ms;
//  - the 20-level headless autoplay inside the page against the native program: the wall time
//    of each, budget 1.5 times, and the same result lines.
// Usage: NODE_PATH=/usr/share/nodejs node bench/web/page_bench.mjs WEB_BUILD NATIVE_BUILD
//        [load|hall|autoplay ...]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Browser, startServer, waitForScene } from '../../tests/web/browser.mjs';

const [webBuild, nativeBuild, ...which] = process.argv.slice(2);
if (!webBuild || !nativeBuild) {
  console.error('usage: page_bench.mjs WEB_BUILD NATIVE_BUILD [load|hall|autoplay ...]');
  process.exit(2);
}
const wanted = which.length ? which : ['load', 'hall', 'autoplay'];
const server = await startServer(resolve(webBuild, 'page'));
const results = [];
const say = (line) => {
  results.push(line);
  console.log(line);
};

async function withBrowser(body) {
  const browser = await Browser.launch();
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

async function load() {
  const rounds = [];
  for (let i = 0; i < 5; i++) {
    // A fresh profile each time: nothing cached.
    rounds.push(
      await withBrowser(async (browser) => {
        const tab = await browser.open(server.url);
        await tab.waitFor('window.glimmora && glimmora.firstFrameMs !== null', 'the first frame');
        return tab.evaluate(`(() => {
          const first = glimmora.firstFrameMs;
          const nav = performance.getEntriesByType('navigation')[0];
          let bytes = nav.transferSize;
          for (const r of performance.getEntriesByType('resource'))
            if (r.responseEnd <= first) bytes += r.transferSize;
          return { first, bytes };
        })()`);
      }),
    );
  }
  rounds.sort((a, b) => a.first - b.first);
  const median = rounds[2];
  say(`load: first frame ${median.first.toFixed(0)} ms after navigation (median of 5; ` +
      `${rounds[0].first.toFixed(0)}-${rounds[4].first.toFixed(0)}), ` +
      `${(median.bytes / 1e6).toFixed(2)} MB transferred before it (budget 2000 ms, 5 MB)`);
}

async function hall() {
  await withBrowser(async (browser) => {
    const args = encodeURIComponent('--scene Hall --global SelectedLevel=20 --global EnableLevel=20');
    const tab = await browser.open(`${server.url}?args=${args}`);
    await waitForScene(tab, 'Hall');
    const start = await tab.evaluate(`glimmora.query('state').time`);
    await tab.waitFor(`glimmora.query('state').time >= ${start + 30}`, 'thirty seconds in the hall (customers keep coming in)');
    const seconds = [];
    let last = null;
    while (seconds.length < 5) {
      const s = await tab.waitFor(
        `(() => { const s = glimmora.stats(); return s.frame !== ${last ? last.frame : -1} && s.fps ? s : null; })()`,
        'the next second of frames',
      );
      last = s;
      seconds.push(s);
    }
    const fps = seconds.reduce((a, s) => a + s.fps, 0) / seconds.length;
    const ms = seconds.reduce((a, s) => a + s.frameMs, 0) / seconds.length;
    const worst = Math.max(...seconds.map((s) => s.frameMs));
    say(`hall 20: ${fps.toFixed(1)} fps, ${ms.toFixed(2)} ms a frame (worst second ${worst.toFixed(2)} ms) ` +
        `on the WebGL canvas (budget 60 fps, 4 ms)`);
  });
}

// The lines a run prints, without what differs by nature: the timing and the folder.
function comparable(lines) {
  return lines
    .filter((l) => !l.startsWith('autoplay: saved progress in') && !l.startsWith('autoplay: more levels'))
    .map((l) => l.replace(/; [0-9.]+ s of game time in [0-9.]+ s of CPU time$/, ''));
}

async function autoplay() {
  const folder = mkdtempSync(join(tmpdir(), 'glimmora-bench-'));
  const t0 = process.hrtime.bigint();
  const native = spawnSync(join(nativeBuild, 'glimmora'),
    ['--headless', '--autoplay', '1-20', '--no-pictures', '--data', folder], { encoding: 'utf8' });
  const nativeSeconds = Number(process.hrtime.bigint() - t0) / 1e9;
  rmSync(folder, { recursive: true, force: true });
  if (native.status !== 0) throw new Error(`the native autoplay failed: ${native.stderr}`);
  const nativeLines = native.stdout.trim().split('\n');

  await withBrowser(async (browser) => {
    const args = encodeURIComponent('--headless --autoplay 1-20 --no-pictures --data /tmp/autoplay/');
    const tab = await browser.open(`${server.url}?args=${args}`);
    // The run blocks the page from its start to its end: the page times it itself.
    await tab.waitFor('window.glimmora && glimmora.autoplayStatus !== null', 'the 20 levels', 1200e3);
    const pageSeconds =
      ((await tab.evaluate('glimmora.autoplayDoneMs')) - (await tab.evaluate('glimmora.mainStartMs'))) / 1e3;
    const pageLines = await tab.evaluate('glimmora.lines');
    const a = comparable(nativeLines), b = comparable(pageLines);
    const same = a.length === b.length && a.every((l, i) => l === b[i]);
    say(`autoplay 1-20: ${pageSeconds.toFixed(1)} s in the page, ${nativeSeconds.toFixed(1)} s native: ` +
        `${(pageSeconds / nativeSeconds).toFixed(2)}x (budget 1.5x); ` +
        `${same ? 'the same' : 'DIFFERENT'} ${a.length} result lines`);
    if (!same) {
      for (let i = 0; i < Math.max(a.length, b.length); i++)
        if (a[i] !== b[i]) console.log(`  native: ${a[i]}\n  page:   ${b[i]}`);
    }
  });
}

const benches = { load, hall, autoplay };
try {
  for (const name of wanted) await benches[name]();
} finally {
  server.stop();
}
