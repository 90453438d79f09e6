// Headless Chromium driven over the DevTools protocol, and the page's local server: what the
// page tests and the page measures share. Debian's node-ws is the websocket client.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const WebSocket = require('ws');
const here = dirname(fileURLToPath(import.meta.url));

// Every wait in the tests is for an event, with this bound only against a hang.
export const kLongWait = 180e3;

// Reads a child's output until a line matches; resolves with the match.
function lineOf(stream, pattern, what, child) {
  return new Promise((resolve, reject) => {
    let text = '';
    const onData = (chunk) => {
      text += chunk;
      const m = pattern.exec(text);
      if (m) {
        stream.off('data', onData);
        resolve(m);
      }
    };
    stream.setEncoding('utf8');
    stream.on('data', onData);
    child.once('exit', (code) => reject(new Error(`${what} ended (${code}) before it was ready:\n${text}`)));
  });
}

export async function startServer(pageDir) {
  const child = spawn(process.execPath, [join(here, '../../tools/web/serve.mjs'), pageDir, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const m = await lineOf(child.stdout, /(http:\/\/127\.0\.0\.1:\d+\/)/, 'the page server', child);
  return { url: m[1], stop: () => child.kill() };
}

export class Session {
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on('message', (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.id !== undefined) {
        const p = this.pending.get(msg.id);
        if (!p) return;
        this.pending.delete(msg.id);
        if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
        else p.resolve(msg.result);
      } else {
        for (const l of this.listeners) l(msg.method, msg.params);
      }
    });
    ws.on('close', () => {
      for (const p of this.pending.values()) p.reject(new Error(`${p.method}: the tab closed`));
      this.pending.clear();
    });
  }

  static connect(url) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url, { perMessageDeflate: false });
      ws.once('open', () => resolve(new Session(ws)));
      ws.once('error', reject);
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  on(listener) {
    this.listeners.push(listener);
  }

  // The next event of this name; its parameters.
  nextEvent(name, timeout = kLongWait) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${name}`)), timeout);
      const listener = (method, params) => {
        if (method !== name) return;
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        clearTimeout(timer);
        resolve(params);
      };
      this.listeners.push(listener);
    });
  }

  // Reloads the page and waits for the new document's load event.
  async reload() {
    const loaded = this.nextEvent('Page.loadEventFired');
    await this.send('Page.reload');
    await loaded;
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {
      expression,
      returnByValue: true,
      awaitPromise: true,
    });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`${expression}: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }

  // Polls a page expression until it is truthy; its value. Not a timing: the page's own state.
  async waitFor(expression, what, timeout = kLongWait) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(expression);
      } catch (e) {
        // The page is between documents (a reload) or the program not yet there.
        value = undefined;
      }
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  close() {
    this.ws.close();
  }
}

// Whether a process of the group still runs (one that has ended but is not yet reaped holds
// no files any more: it does not count).
function livingInGroup(group) {
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // pid (name) state ppid pgrp ...: the name may hold spaces and parentheses.
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(pgrp) === group && state !== 'Z') return true;
  }
  return false;
}

export class Browser {
  // A fresh profile unless one is given (a restart of the browser on the same profile).
  static async launch({ profile, width = 768, height = 1024 } = {}) {
    const ownProfile = !profile;
    const dir = profile || mkdtempSync(join(tmpdir(), 'glimmora-chromium-'));
    const args = [
      '--headless',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-extensions',
      '--mute-audio',
      // A hidden or background headless tab would otherwise get slow timers and frames.
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
      `--window-size=${width},${height}`,
      `--user-data-dir=${dir}`,
      '--remote-debugging-port=0',
      'about:blank',
    ];
    // Chromium's sandbox refuses to run as root; as anyone else it stays on.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const chromium = process.env.GLIMMORA_CHROMIUM || 'chromium';
    // In a process group of its own, so that a test can kill the whole browser at once.
    const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    const m = await lineOf(child.stderr, /DevTools listening on (ws:\/\/[^\s]+)/, 'Chromium', child);
    child.stderr.resume();
    const b = new Browser(child, m[1], dir, ownProfile);
    b.session = await Session.connect(m[1]);
    return b;
  }

  constructor(child, wsUrl, profile, ownProfile) {
    this.child = child;
    this.wsUrl = wsUrl;
    this.profile = profile;
    this.ownProfile = ownProfile;
    this.exited = new Promise((resolve) => child.once('exit', resolve));
  }

  get httpBase() {
    return this.wsUrl.replace(/^ws:/, 'http:').replace(/\/devtools\/.*/, '');
  }

  // A new tab at the url, with the DevTools session of its page.
  async open(url, { width = 768, height = 1024, scale = 1 } = {}) {
    const { targetId } = await this.session.send('Target.createTarget', { url: 'about:blank' });
    const list = await (await fetch(`${this.httpBase}/json/list`)).json();
    const target = list.find((t) => t.id === targetId);
    const tab = await Session.connect(target.webSocketDebuggerUrl);
    tab.targetId = targetId;
    await tab.send('Page.enable');
    await tab.send('Runtime.enable');
    await tab.send('Emulation.setDeviceMetricsOverride', {
      width,
      height,
      deviceScaleFactor: scale,
      mobile: false,
    });
    // A touch screen as well as a mouse: without it the page gets no touch events.
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    tab.console = [];
    tab.on((method, params) => {
      if (method === 'Runtime.consoleAPICalled') {
        tab.console.push(params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' '));
      }
    });
    if (url) await tab.send('Page.navigate', { url });
    return tab;
  }

  async closeTab(tab) {
    await this.session.send('Target.closeTarget', { targetId: tab.targetId });
    tab.close();
  }

  // Closes the browser and waits for it to be gone (its profile then stays as it was written).
  async close({ keepProfile = false } = {}) {
    try {
      await this.session.send('Browser.close');
    } catch {
      this.child.kill();
    }
    await this.exited;
    if (this.ownProfile && !keepProfile) rmSync(this.profile, { recursive: true, force: true });
  }

  // Kills every process of the browser at once, as a crash or a power cut would end it, and
  // waits until none is left: the profile is then as the last of them left it.
  async kill() {
    this.session.close();
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch {
      // Already gone.
    }
    await this.exited;
    while (livingInGroup(this.child.pid)) await new Promise((r) => setTimeout(r, 20));
  }
}

// ---- the page's own answers ----

// The page's query ("state", "nodes ...") as an object.
export function query(tab, question) {
  return tab.evaluate(`window.glimmora && glimmora.started && glimmora.query(${JSON.stringify(question)})`);
}

// The game fields of the layers on stage, by class (the driver's "layers").
export async function layers(tab) {
  const a = await query(tab, 'layers');
  return a && a.ok ? a.layers : {};
}

// The shown nodes that match the driver's filters (an empty list before the game runs).
export async function nodes(tab, filters) {
  const a = await query(tab, `nodes ${filters} shown=true`);
  return a && a.ok ? a.nodes : [];
}

// The middle of a node's box on the screen, in design units.
export function boxCentre(node) {
  const [x, y, w, h] = node.bbox;
  return { x: x + w / 2, y: y + h / 2 };
}

// Waits until the game has run `count` frames more than now.
export async function framesPass(tab, count) {
  const start = await frameNow(tab);
  await tab.waitFor(`glimmora.query('state').frame >= ${start + count}`, `${count} more frames`);
}

// A touch event with every finger that is down after it ({ id, x, y } in design units): CDP
// compares them with the last event's and sends the browser one event per finger that came,
// moved or went.
export async function touch(tab, type, fingers) {
  const touchPoints = [];
  for (const f of fingers) {
    const p = await pagePoint(tab, f.x, f.y);
    touchPoints.push({ x: p.x, y: p.y, id: f.id });
  }
  await tab.send('Input.dispatchTouchEvent', { type, touchPoints });
}

// A key pressed ('keyDown') or let go ('keyUp'), by its DOM key name ('ArrowLeft').
const kKeyCodes = { Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40 };
export function key(tab, type, name) {
  return tab.send('Input.dispatchKeyEvent', { type, key: name, code: name, windowsVirtualKeyCode: kKeyCodes[name] });
}

// Where a design point (origin bottom left, 768 x 1024) is on the page, in CSS pixels.
export async function pagePoint(tab, x, y) {
  const r = await tab.evaluate(`(() => { const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height }; })()`);
  return { x: r.left + (x * r.width) / 768, y: r.top + ((1024 - y) * r.height) / 1024 };
}

// The game frame now.
export async function frameNow(tab) {
  const s = await query(tab, 'state');
  return s ? s.frame : -1;
}

// Holds the press for at least `frames` game frames: a press and release in one instant is not
// a tap the game can see.
export async function tap(tab, x, y, { frames = 6, touch = false } = {}) {
  const p = await pagePoint(tab, x, y);
  const start = await frameNow(tab);
  if (touch) {
    await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  } else {
    await tab.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y });
    await tab.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  }
  await tab.waitFor(`window.glimmora && glimmora.query('state').frame >= ${start + frames}`, 'the press to be held');
  if (touch) {
    await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await tab.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  }
}

// Where the first shown node with this picture has its anchor (a sprite's centre), in design
// units; null when there is none.
export async function nodeCentre(tab, texture) {
  const a = await query(tab, `nodes texture=${texture} shown=true`);
  if (!a || !a.ok || a.nodes.length === 0) return null;
  const [x, y] = a.nodes[0].world;
  return { x, y, width: a.nodes[0].bbox[2] };
}

// Waits until the node with this picture has grown in and stands still: the same place and a
// width above 0, unchanged between two looks two frames apart (buttons grow in from nothing).
export async function settledCentre(tab, texture) {
  let last = null;
  for (;;) {
    const c = await nodeCentre(tab, texture);
    if (c && last && c.width > 0 && c.width === last.width && c.x === last.x && c.y === last.y)
      return c;
    last = c;
    await framesPass(tab, 2);
  }
}

// Waits until the scene on stage is `layer` and no transition runs.
export function waitForScene(tab, layer) {
  return tab.waitFor(
    `(() => { const s = window.glimmora && glimmora.started && glimmora.query('state');
       return s && s.running === ${JSON.stringify(layer)} && !s.transition; })()`,
    `the ${layer} scene`,
  );
}

// Pixel differences of two PNG pictures of the same size, decoded by the browser itself:
// the largest difference of a channel, and how many pixels differ by more than `tolerance`.
export function comparePictures(tab, pngA, pngB, tolerance) {
  return tab.evaluate(`(async () => {
    const decode = async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, px: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const a = await decode(${JSON.stringify(pngA.toString('base64'))});
    const b = await decode(${JSON.stringify(pngB.toString('base64'))});
    if (a.w !== b.w || a.h !== b.h) return { sizes: [a.w, a.h, b.w, b.h] };
    let max = 0, over = 0;
    for (let i = 0; i < a.px.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) worst = Math.max(worst, Math.abs(a.px[i + k] - b.px[i + k]));
      max = Math.max(max, worst);
      if (worst > ${tolerance}) over++;
    }
    return { max, over, pixels: a.w * a.h };
  })()`);
}
