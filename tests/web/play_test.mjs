// The page in headless Chromium as a player meets it: the splash as the native program draws
// it, sound from the first touch, Play with the mouse, the main screen's Play with a finger,
// the level map, Escape as the back key, and the letterbox at other sizes and pixel ratios.
// Environment: GLIMMORA_WEB_PAGE (the built page), GLIMMORA_HOST_PROGRAM and
// GLIMMORA_HOST_ASSETS (a native build's program and pack, for the reference picture).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  Browser, comparePictures, nodeCentre, query, settledCentre, startServer, tap, waitForScene,
} from './browser.mjs';

const page = process.env.GLIMMORA_WEB_PAGE;
const hostProgram = process.env.GLIMMORA_HOST_PROGRAM;
const hostAssets = process.env.GLIMMORA_HOST_ASSETS;
// The frame both pictures are taken at.
const kSplashFrame = 30;

let server, browser, scratch;
before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'glimmora-web-play-'));
  server = await startServer(page);
  browser = await Browser.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  rmSync(scratch, { recursive: true, force: true });
});

// The native program's software-drawn splash at the same frame.
function nativeSplash() {
  const script = join(scratch, 'splash.txt');
  writeFileSync(script, `frames ${kSplashFrame}\nscreenshot splash.png\n`);
  const run = spawnSync(hostProgram, ['--headless', '--script', script, '--data', scratch, '--assets', hostAssets + '/'], {
    encoding: 'utf8',
  });
  assert.equal(run.status, 0, `the native program failed: ${run.stderr}`);
  return readFileSync(join(scratch, 'splash.png'));
}

// A tab for one test, closed after it whatever happens: an open tab holds the saved progress,
// and the next test's tab would wait for it.
async function inTab(url, options, body) {
  const tab = await browser.open(url, options);
  try {
    await body(tab);
  } finally {
    await browser.closeTab(tab);
  }
}

test('the splash is the native picture; Play, the main screen and the level map; Escape goes back', () =>
  inTab(`${server.url}?renderer=software`, {}, async (tab) => {
    await waitForScene(tab, 'SplashActivity');
    await tab.waitFor(`glimmora.query('state').frame >= ${kSplashFrame}`, 'the splash to settle');
    // The canvas alone, as drawn: the full-screen button floats over its corner.
    await tab.evaluate(`document.getElementById('fullscreen').style.visibility = 'hidden'`);
    const box = await tab.evaluate(`(() => { const b = canvas.getBoundingClientRect();
      return { x: b.left, y: b.top, width: b.width, height: b.height }; })()`);
    assert.deepEqual([box.width, box.height], [768, 1024], 'the canvas fills the 768 x 1024 window');
    const shot = await tab.send('Page.captureScreenshot', { format: 'png', clip: { ...box, scale: 1 } });
    await tab.evaluate(`document.getElementById('fullscreen').style.visibility = ''`);
    const seen = Buffer.from(shot.data, 'base64');
    writeFileSync(join(scratch, 'page-splash.png'), seen);
    const diff = await comparePictures(tab, seen, nativeSplash(), 4);
    assert.equal(diff.sizes, undefined, `sizes differ: ${diff.sizes}`);
    assert.equal(diff.over, 0, `${diff.over} of ${diff.pixels} pixels differ by more than 4 (at most ${diff.max})`);

    // Browsers start sound at the first gesture, not before.
    const audio = `Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state`;
    assert.equal(await tab.evaluate(audio), 'suspended');
    const play = await nodeCentre(tab, 'play_portrait.png');
    assert.ok(play, 'the splash shows its play button');
    await tap(tab, play.x, play.y);
    await waitForScene(tab, 'Main_screen');
    await tab.waitFor(`(${audio}) === 'running'`, 'the sound to start with the first touch');

    const mainPlay = await settledCentre(tab, 'Main_screen_play.png');
    await tap(tab, mainPlay.x, mainPlay.y, { touch: true });
    await waitForScene(tab, 'LevelScreen');

    for (const type of ['keyDown', 'keyUp'])
      await tab.send('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
    await waitForScene(tab, 'Main_screen');
  }));

// The tab hidden and shown again, as the browser tells it (headless Chromium never hides a tab
// by itself).
function setHidden(tab, hidden) {
  return tab.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
}

test('a hidden tab is the app in the background: no frames, the music paused; shown, it goes on', () =>
  inTab(server.url, {}, async (tab) => {
    await waitForScene(tab, 'SplashActivity');
    const play = await nodeCentre(tab, 'play_portrait.png');
    await tap(tab, play.x, play.y);
    await waitForScene(tab, 'Main_screen');
    await tab.waitFor(`glimmora.query('state').musicPlaying`, 'the music of the main screen');
    await setHidden(tab, true);
    const hidden = await query(tab, 'state');
    assert.equal(hidden.animating, false);
    assert.equal(hidden.musicPlaying, false);
    // Frames would have run by now: the page's animation frames go on in a headless tab.
    await tab.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    assert.equal((await query(tab, 'state')).frame, hidden.frame);
    await setHidden(tab, false);
    await tab.waitFor(`glimmora.query('state').frame > ${hidden.frame}`, 'frames again');
    assert.equal((await query(tab, 'state')).musicPlaying, true);
  }));

test("the device's orientation is the tilt: turned right and its top away, x and y follow", () =>
  inTab(server.url, {}, async (tab) => {
    await waitForScene(tab, 'SplashActivity');
    // Where the browser asks first, the page asks at the first touch (beside the button).
    await tap(tab, 384, 600);
    await tab.waitFor(`glimmora.orientation !== 'asks first'`, 'the answer to the question');
    assert.equal(await tab.evaluate('glimmora.orientation'), 'listening');
    // 30 degrees to the right, and 30 degrees with its top edge up.
    await tab.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 30, gamma: 30 });
    const tilt = await tab.waitFor(
      `(() => { const t = glimmora.query('state').tilt; return t[0] !== 0 ? t : null; })()`,
      'the tilt to reach the game',
    );
    const close = (a, b) => Math.abs(a - b) < 1e-6;
    assert.ok(close(tilt[0], 0.5) && close(tilt[1], -0.5), `tilt ${tilt}`);
    assert.ok(close(tilt[2], -Math.sqrt(0.5)), `tilt ${tilt}`);
  }));

test('the canvas keeps the 3:4 letterbox and draws at the device pixel ratio', () =>
  inTab(server.url, { width: 1000, height: 600, scale: 2 }, async (tab) => {
    await waitForScene(tab, 'SplashActivity');
    const size = await tab.evaluate(`(() => { const b = canvas.getBoundingClientRect();
      return { cssW: b.width, cssH: b.height, left: b.left, top: b.top, w: canvas.width, h: canvas.height }; })()`);
    // 600 high: 450 x 600, centred in the 1000 wide window; its pixels twice as many each way.
    assert.deepEqual(size, { cssW: 450, cssH: 600, left: 275, top: 0, w: 900, h: 1200 });
    await tab.send('Emulation.setDeviceMetricsOverride', { width: 600, height: 1000, deviceScaleFactor: 1, mobile: false });
    await tab.waitFor(`canvas.width === 600 && canvas.height === 800`, 'the canvas to follow the window');
    const top = await tab.evaluate(`canvas.getBoundingClientRect().top`);
    assert.equal(top, 100, 'centred in the taller window');
    // A touch still lands where the picture shows: Play on the splash opens the main screen.
    const play = await nodeCentre(tab, 'play_portrait.png');
    await tap(tab, play.x, play.y, { touch: true });
    await waitForScene(tab, 'Main_screen');
  }));
