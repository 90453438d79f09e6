// The page's keys and fingers as the game takes them: the arrow keys tilt the device in the
// mixing room (held, the bottle turns until it pours; let go, nothing turns), and several
// fingers at once on the parent's gate (a second finger, or two together, never pass it; one
// held still does).
// Environment: GLIMMORA_WEB_PAGE (the built page).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  Browser, boxCentre, framesPass, key, layers, nodes, settledCentre, startServer, tap, touch,
  waitForScene,
} from './browser.mjs';

const page = process.env.GLIMMORA_WEB_PAGE;
let server, browser;
before(async () => {
  server = await startServer(page);
  browser = await Browser.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// A tab for one test, closed after it whatever happens (an open tab holds the saved progress).
async function inTab(url, body) {
  const tab = await browser.open(url);
  try {
    await body(tab);
  } finally {
    await browser.closeTab(tab);
  }
}

// Waits until a layer's fields answer `check` (a page expression on `f`, the fields).
function waitForFields(tab, layer, check, what) {
  return tab.waitFor(
    `(() => { const a = window.glimmora && glimmora.started && glimmora.query('layers');
       const f = a && a.ok && a.layers[${JSON.stringify(layer)}];
       return f && (${check}) ? f : null; })()`,
    what,
  );
}

// The only shown node with this picture.
async function only(tab, texture) {
  const found = await nodes(tab, `texture=${texture}`);
  assert.equal(found.length, 1, `one ${texture}`);
  return found[0];
}

// ---- the arrow keys as tilt ----

// The held tools float this far above the finger that drags them (design units).
const kHeldAbove = 100;

// Presses tray icon d of the mixing room, drags its tool by one move so that the tool stands on
// `target`, and lifts the finger: each event in a frame of its own, as a finger moves.
async function bringOnto(tab, d, target) {
  const icon = boxCentre(await only(tab, `Panel_Tool_mixer${d}.png`));
  const finger = { id: 1, x: target.x, y: target.y - kHeldAbove };
  await touch(tab, 'touchStart', [{ id: 1, ...icon }]);
  await framesPass(tab, 1);
  await touch(tab, 'touchMove', [finger]);
  await framesPass(tab, 1);
  await touch(tab, 'touchEnd', []);
  await framesPass(tab, 1);
}

// The mixing room's two large places, the bottle's above the jar's.
async function largePlaces(tab) {
  const places = (await nodes(tab, 'texture=fullBlocker_new.png')).filter((n) => n.bbox[2] > 100).map(boxCentre);
  assert.equal(places.length, 2, 'two large places');
  places.sort((a, b) => b.y - a.y);
  return { bottle: places[0], jar: places[1] };
}

test('in the mixing room a held arrow key tilts the bottle until it pours; let go, nothing turns', () =>
  inTab(`${server.url}?args=${encodeURIComponent('--global SelectedCharacter=1 --global SelectedLevel=1 --scene MixerView')}`, async (tab) => {
    await waitForScene(tab, 'MixerView');
    await waitForFields(tab, 'MixerView', 'f.touchEnabled', 'the room to take touches');
    const places = await largePlaces(tab);

    await bringOnto(tab, 1, places.bottle);
    await waitForFields(tab, 'MixerView', 'f.accelerometerEnabled', 'the bottle on its place, listening to the tilt');
    // Up and down tilt the device towards and away from the player: the bottle turns sideways only.
    await key(tab, 'keyDown', 'ArrowUp');
    await framesPass(tab, 10);
    await key(tab, 'keyUp', 'ArrowUp');
    assert.equal((await only(tab, 'mixer_oil_bottle.png')).rotation, 0, 'turned by the up arrow');
    assert.equal((await layers(tab)).MixerView.oilPoured, false);

    // Held to the left, each frame turns it a little more, until it pours and lies.
    await key(tab, 'keyDown', 'ArrowLeft');
    await waitForFields(tab, 'MixerView', 'f.oilPoured', 'the oil to pour');
    await key(tab, 'keyUp', 'ArrowLeft');
    // A sample of the frame it poured in may still turn it past lying for a frame (and 1.5 s
    // later it goes, hidden).
    await tab.waitFor(
      `glimmora.query('nodes texture=mixer_oil_bottle.png').nodes.some((n) => n.rotation === -90)`,
      'the bottle to lie',
    );

    // The jar comes next; with no key held it stays upright on its place.
    await tab.waitFor(
      `(() => { const a = glimmora.query('nodes texture=Panel_Tool_mixer2.png shown=true');
         return a.ok && a.nodes.length === 1 && a.nodes[0].opacity === 255; })()`,
      'the honey jar to be usable',
    );
    await bringOnto(tab, 2, places.jar);
    await waitForFields(tab, 'MixerView', 'f.accelerometerEnabled', 'the jar on its place, listening to the tilt');
    // Three frames of the left arrow would pour it: thirty without a key leave it as it stands.
    await framesPass(tab, 30);
    assert.equal((await only(tab, 'mixer_honey_jar1.png')).rotation, 0, 'the jar turned with no key held');
    assert.equal((await layers(tab)).MixerView.honeyPoured, false);
    await key(tab, 'keyDown', 'ArrowLeft');
    await waitForFields(tab, 'MixerView', 'f.honeyPoured', 'the honey to pour');
    await key(tab, 'keyUp', 'ArrowLeft');
  }));

// ---- several fingers at once ----

// From the splash to the parent's gate: Play, the gear's fan, its fourth button.
async function openGate(tab) {
  await waitForScene(tab, 'SplashActivity');
  const play = boxCentre(await only(tab, 'play_portrait.png'));
  await tap(tab, play.x, play.y, { touch: true });
  await waitForScene(tab, 'Main_screen');
  // Two seconds in, as a player finds it: its greeting has played, its buttons have grown in.
  await framesPass(tab, 120);
  const gear = await settledCentre(tab, 'Setting_setting.png');
  await tap(tab, gear.x, gear.y, { touch: true });
  await waitForFields(tab, 'Main_screen', '!f.panelClosed', 'the gear to fan out');
  // Fanned out, the parent's button is enabled.
  const parent = await tab.waitFor(
    `(() => { const a = glimmora.query('nodes class=MenuItemImage tag=1004 shown=true');
       return a.ok && a.nodes.length === 1 && a.nodes[0].enabled ? a.nodes[0] : null; })()`,
    "the parent's button",
  );
  const p = boxCentre(parent);
  await tap(tab, p.x, p.y, { touch: true });
  await waitForFields(tab, 'ParentGate', 'true', 'the gate');
  return boxCentre(await only(tab, 'Parent_lock.png'));
}

test("the parent's gate: a second finger empties the ring, two together never fill it, one held still passes", () =>
  inTab(server.url, async (tab) => {
    const lock = await openGate(tab);
    const beside = { x: 600, y: 150 };

    // One finger on the padlock fills the ring; a second finger elsewhere empties it, and it
    // stays empty while the first is still down.
    await touch(tab, 'touchStart', [{ id: 1, ...lock }]);
    await waitForFields(tab, 'ParentGate', 'f.beadsLit >= 2', 'beads to light under one finger');
    await touch(tab, 'touchStart', [{ id: 1, ...lock }, { id: 2, ...beside }]);
    await waitForFields(tab, 'ParentGate', '!f.holding && f.beadsLit === 0', 'the ring to empty');
    await touch(tab, 'touchEnd', [{ id: 1, ...lock }]);
    await framesPass(tab, 30);
    let gate = (await layers(tab)).ParentGate;
    assert.equal(gate.beadsLit, 0, 'the first finger alone again does not go on filling');
    await touch(tab, 'touchEnd', []);
    await framesPass(tab, 1);

    // Two fingers together on the padlock: a bead a quarter second for one finger; none here.
    await touch(tab, 'touchStart', [{ id: 3, ...lock }, { id: 4, x: lock.x + 10, y: lock.y }]);
    await framesPass(tab, 60);
    gate = (await layers(tab)).ParentGate;
    assert.deepEqual([gate.holding, gate.beadsLit], [false, 0], 'two fingers held the gate');
    await touch(tab, 'touchEnd', []);
    await framesPass(tab, 1);

    // One finger held still passes it: the parent's corner opens.
    await touch(tab, 'touchStart', [{ id: 5, ...lock }]);
    await waitForFields(tab, 'ParentCorner', 'true', "the parent's corner");
    await touch(tab, 'touchEnd', []);
    assert.equal((await layers(tab)).ParentGate, undefined, 'the gate is gone');
  }));
