// A gamepad through the browser's Gamepad API (standard layout): in level 1 the left stick pushed
// forward walks the player on foot, and let go the player stops. The pad is the page's own stand-in
// for navigator.getGamepads, as a browser reports a connected pad.
import { withBrowser, open, play, run, position, test, check, sleep } from './driver.mjs';

const player = '/Levels/Level1/Player';
const moved = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);

await test('web/gamepad', () => withBrowser(async (s) => {
  await s.page.addInitScript(() => {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad];
  });
  await open(s, '?driver');
  await play(s);
  for (const line of ['prefs level 1', 'start GamePlay', 'frames 2', 'call MissionUI.btnCloseBriefing', 'frames 30'])
    await run(s, line);
  const before = await position(s, player);
  await s.page.evaluate(() => { testPad.axes[1] = -1; testPad.timestamp++; });
  // The page draws as fast as the machine lets it (a loaded one draws few frames a second): wait
  // for the walk itself, with a bound, rather than for a fixed time.
  let walked = before;
  for (const give = Date.now() + 60000; moved(before, walked) <= 1 && Date.now() < give;) {
    await sleep(100);
    walked = await position(s, player);
  }
  check(moved(before, walked) > 1, 'the left stick forward moved the player only ' + moved(before, walked).toFixed(2) + ' m in 60 s');
  await s.page.evaluate(() => { testPad.axes[1] = 0; testPad.timestamp++; });
  await sleep(700);
  const stopped = await position(s, player);
  await sleep(700);
  const still = await position(s, player);
  check(moved(stopped, still) < 0.2, 'the stick let go, the player still moved ' + moved(stopped, still).toFixed(2) + ' m');
}));
