// Progress outlives the page: the consent given with a click and the main menu's first visit are kept
// in the browser's IndexedDB, so a reload and then a new tab start at the splash, not the consent screen.
import { withBrowser, open, play, run, clickObject, until, test, check } from './driver.mjs';

async function startsRemembered(s, how) {
  await open(s, '?driver');
  await play(s);
  await run(s, 'expect prefs PolicyAgreed 1');
  await run(s, 'expect prefs rateUs 2');
  await run(s, 'start');
  await run(s, 'frames 1');
  await run(s, 'expect scene Splash');
  check(await s.page.evaluate(() => m120.storage === 'lasting'), how + ': the page did not get the lasting storage');
}

await test('web/progress_reload', () => withBrowser(async (s) => {
  await open(s, '?driver');
  await play(s);
  await run(s, 'expect prefs PolicyAgreed none');
  await run(s, 'start');
  await run(s, 'frames 2');
  await run(s, 'expect scene Consent');
  await clickObject(s, '/Canvas/ConsentScreen/ContinueButton');
  await until(s, 'expect scene MainMenu', 15);
  await until(s, 'expect prefs rateUs 2', 5);
  // The main menu's first save writes both; the page copies the store to IndexedDB after it.
  await s.page.waitForFunction(() => m120.saved >= 1, null, { timeout: 10000 });

  await s.page.reload();
  await startsRemembered(s, 'after a reload');

  await s.page.close();
  s.page = await s.context.newPage();
  await startsRemembered(s, 'in a new tab');
}));
