// The saved progress in the browser: level 1 won by the autoplay inside the page is still there
// after a reload and after the browser is closed and started again; a second tab of the game
// waits while the first is open, then starts on what the first one kept.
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

async function levelsOpen(tab) {
  await waitForScene(tab, 'SplashActivity');
  const s = await query(tab, 'state');
  return s.store.EnableLevel || 0;
}

test('level 1 won in the page is kept across a reload and a browser restart; two tabs take turns', async () => {
  const args = encodeURIComponent('--headless --autoplay 1 --no-pictures');
  const first = await browser.open(`${server.url}?args=${args}`);
  await first.waitFor('window.glimmora && glimmora.autoplayStatus !== null', 'the autoplay of level 1');
  const lines = await first.evaluate('glimmora.lines');
  assert.equal(await first.evaluate('glimmora.autoplayStatus'), 0, lines.join('\n'));
  assert.ok(lines.some((l) => /^level 1: won, [1-3] stars/.test(l)), lines.join('\n'));
  assert.ok(lines.some((l) => l.startsWith('autoplay: levels 1 to 1, 1 won')), lines.join('\n'));
  await first.waitFor('glimmora.keeps >= 1', 'the progress to be written to the database');
  assert.equal(await first.evaluate('glimmora.keepErrors'), 0);

  // The first tab still holds the progress: a second one waits, without starting the game.
  const second = await browser.open(server.url);
  await second.waitFor(`!document.getElementById('waiting').hidden`, 'the second tab to say it waits');
  assert.equal(await second.evaluate('glimmora.started'), false);
  await browser.closeTab(first);
  assert.ok((await levelsOpen(second)) >= 2, 'the second tab starts on what the first one kept');

  await second.reload();
  assert.ok((await levelsOpen(second)) >= 2, 'kept across a reload');

  const profile = browser.profile;
  await browser.close({ keepProfile: true });
  browser = await Browser.launch({ profile });
  browser.ownProfile = true; // removed with this browser at the end
  const again = await browser.open(server.url);
  assert.ok((await levelsOpen(again)) >= 2, 'kept across a browser restart');
});
