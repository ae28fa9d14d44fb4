// What the page does when the browser lets it down: no WebGL2 gives a clear message instead of a black
// canvas; storage that cannot be used lets play go on with a notice; a data download that fails shows
// the error and a retry that then works; a scenario URL that does not load fails with its name.
import { withBrowser, open, play, run, test, check } from './driver.mjs';

await test('web/bad_input', async () => {
  await withBrowser(async (s) => {
    await s.page.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    await open(s);
    const state = await s.page.evaluate(() => ({ state: m120.state, text: document.getElementById('message-text').textContent }));
    check(state.state === 'failed' && /needs WebGL2/.test(state.text), 'without WebGL2 the page said ' + JSON.stringify(state));
    check(await s.page.isVisible('#message'), 'the WebGL2 message is not on the page');
  });

  await withBrowser(async (s) => {
    await s.page.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('denied', 'SecurityError'); } });
    });
    await open(s, '?driver');
    await play(s);
    check(await s.page.evaluate(() => m120.storage) === 'visit', 'broken storage was taken as lasting');
    check(/progress lasts for this visit only/.test(await s.page.textContent('#notice')) && await s.page.isVisible('#notice'),
      'no notice about the storage');
    await run(s, 'start');
    await run(s, 'frames 2');
    await run(s, 'expect scene Consent');
    await run(s, 'click /Canvas/ConsentScreen/ContinueButton');
    await run(s, 'expect prefs PolicyAgreed 1');
  });

  await withBrowser(async (s) => {
    let refused = 0;
    await s.page.route('**/mission120.data', (route) => (refused++ === 0 ? route.fulfill({ status: 503, body: '' }) : route.continue()));
    await open(s);
    check(/mission120\.data: HTTP 503/.test(await s.page.textContent('#status')), 'the failed download was not named');
    check(await s.page.isVisible('#retry'), 'no retry button');
    await s.page.click('#retry');
    await s.page.waitForFunction(() => m120.state === 'ready', null, { timeout: 60000 });
    await play(s);
  });

  await withBrowser(async (s) => {
    await open(s, '?scenario=/tests/web/scenarios/no-such-script.play');
    const result = await s.page.evaluate(() => m120.scenario);
    check(result && result.code === 2 && result.message.includes('/tests/web/scenarios/no-such-script.play'),
      'a scenario URL that does not load was reported as ' + JSON.stringify(result));
  });
});
