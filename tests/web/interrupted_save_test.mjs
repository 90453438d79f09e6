// A tab that goes in the middle of a save: closed, crashed, or the whole browser killed, while
// the copy of the progress into IndexedDB is open, or just after it completed. Opened again,
// the page finds what was saved before whole (or the new save whole), every file readable, and
// the game starts on it.
// Environment: GLIMMORA_WEB_PAGE (the built page).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Browser, query, startServer, waitForScene } from './browser.mjs';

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

// Every record of the page's database (emscripten's IDBFS: one record per file or folder of
// the data folder, by path), read in a document of the same site that does not run the game.
async function storedFiles() {
  const tab = await browser.open(`${server.url}glimmora.css`);
  try {
    await tab.waitFor(`document.readyState === 'complete'`, 'the plain document');
    return await tab.evaluate(`new Promise((resolve, reject) => {
      const open = indexedDB.open('/glimmora-data');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const t = db.transaction('FILE_DATA', 'readonly');
        const files = {};
        t.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
          const cursor = e.target.result;
          if (!cursor) return;
          const v = cursor.value;
          files[cursor.key] = {
            timestamp: v.timestamp.getTime(),
            mode: v.mode,
            text: v.contents ? new TextDecoder().decode(v.contents) : null,
          };
          cursor.continue();
        };
        t.oncomplete = () => { db.close(); resolve(files); };
        t.onerror = () => reject(t.error);
      };
    })`);
  } finally {
    await browser.closeTab(tab);
  }
}

const kSettings = '/glimmora-data/settings.json';
const kSpare = '/glimmora-data/settings.json.prev';

// The levels open in a settings file (path: { text } or path: text); it must read as a whole
// store.
function levelsIn(files, path) {
  assert.ok(files[path], `no ${path}: ${Object.keys(files)}`);
  const store = JSON.parse(files[path].text ?? files[path]);
  return store.values.EnableLevel.value;
}

// The game in a new tab: its levels open as it reads them on start.
async function levelsTheGameReads() {
  const tab = await browser.open(server.url);
  try {
    await waitForScene(tab, 'SplashActivity');
    const s = await query(tab, 'state');
    return s.store.EnableLevel;
  } finally {
    await browser.closeTab(tab);
  }
}

// Holds the page's next copy into the database open once its first file is in: one small read
// after another keeps the transaction from committing while the page itself runs on. What the
// copy wrote meanwhile is in glimmoraCopyHeld (path: text).
const kHoldTheCopy = `(() => {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, path) {
    const request = put.call(this, value, path);
    if (!window.glimmoraCopyHeld) {
      window.glimmoraCopyHeld = {};
      const store = this;
      const keepOpen = () => { store.count().onsuccess = keepOpen; };
      keepOpen();
    }
    window.glimmoraCopyHeld[path] = value.contents ? new TextDecoder().decode(value.contents) : null;
    return request;
  };
})()`;

// The page playing one level by itself (a save at its end), optionally with the copy held.
async function playLevel(level, { hold }) {
  const tab = await browser.open(null);
  await tab.send('Inspector.enable');
  if (hold) await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: kHoldTheCopy });
  const args = encodeURIComponent(`--headless --autoplay ${level} --no-pictures`);
  await tab.send('Page.navigate', { url: `${server.url}?args=${args}` });
  await tab.waitFor('window.glimmora && glimmora.autoplayStatus !== null', `the autoplay of level ${level}`);
  assert.equal(await tab.evaluate('glimmora.autoplayStatus'), 0, (await tab.evaluate('glimmora.lines')).join('\n'));
  if (hold) {
    await tab.waitFor('window.glimmoraCopyHeld', 'the copy to start');
    // The whole new save is in the open transaction.
    const written = await tab.evaluate('window.glimmoraCopyHeld');
    assert.equal(levelsIn(written, kSettings), level + 1);
    assert.equal(await tab.evaluate('glimmora.keeps'), 0, 'the held copy completed');
  } else {
    await tab.waitFor('glimmora.keeps >= 1', 'the copy to complete');
  }
  return tab;
}

// The ways a tab goes.
const ends = {
  async 'the tab closed'(tab) {
    await browser.closeTab(tab);
  },
  async 'the tab crashed'(tab) {
    const crashed = tab.nextEvent('Inspector.targetCrashed');
    tab.send('Page.crash').catch(() => {}); // never answered: the page is gone
    await crashed;
    await browser.closeTab(tab);
  },
  async 'the browser killed'() {
    const profile = browser.profile;
    await browser.kill();
    browser = await Browser.launch({ profile });
    browser.ownProfile = true; // removed with this browser at the end
  },
};

test('a tab gone in the middle of a save leaves the saved progress whole; gone after it, the new one', async (t) => {
  // Level 1 won and kept: what was saved before.
  await browser.closeTab(await playLevel(1, { hold: false }));
  const before = await storedFiles();
  assert.equal(levelsIn(before, kSettings), 2);

  // Level 2 won, and the tab gone while its save is on its way into the database: the
  // database holds the earlier save exactly, and the game starts on it.
  for (const [how, end] of Object.entries(ends)) {
    await t.test(`${how} with the copy open`, async () => {
      await end(await playLevel(2, { hold: true }));
      assert.deepEqual(await storedFiles(), before);
      assert.equal(await levelsTheGameReads(), 2);
    });
  }

  // Gone just after the copy completed: the new save is there, whole, spare copy and all.
  let level = 2;
  for (const [how, end] of Object.entries(ends)) {
    await t.test(`${how} after the copy`, async () => {
      await end(await playLevel(level, { hold: false }));
      const files = await storedFiles();
      assert.equal(levelsIn(files, kSettings), level + 1);
      assert.ok(levelsIn(files, kSpare) >= level, 'the spare copy is a whole store too');
      assert.equal(await levelsTheGameReads(), level + 1);
      level++;
    });
  }
});
