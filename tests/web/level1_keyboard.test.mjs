// Level 1 won with the keyboard in the browser: in the car, the mission started with a click on its
// button, the car is set down 60 m short of the bay (the drive round the block is level1_drive's), and
// the arrow keys, pressed as a player would while watching the car, bring it into the bay.
import { withBrowser, open, play, run, clickObject, until, position, test, fail, sleep } from './driver.mjs';

const bayZ = 754.2, laneX = 200;

await test('web/level1_keyboard', () => withBrowser(async (s) => {
  await open(s, '?driver');
  await play(s);
  for (const line of ['prefs level 1', 'start GamePlay', 'frames 2', 'call MissionUI.btnCloseBriefing',
    'place /Levels/Level1/Player -2.5 0.02 -1', 'frames 1', 'call VehicleEntry.GetIn'])
    await run(s, line);
  await clickObject(s, '/Levels/Level1/LevelCanvas/MissionButton');
  await until(s, 'expect field GameManager.timer true', 10);
  await run(s, 'place /Levels/Level1/Car 200 0.8 694.2');
  await run(s, 'frames 2');

  // The driver's eye: every 100 ms where the car is, how fast it goes, and which keys to hold.
  const keys = s.page.keyboard;
  const held = new Set();
  const hold = async (key, on) => {
    if (on === held.has(key)) return;
    if (on) { held.add(key); await keys.down(key); } else { held.delete(key); await keys.up(key); }
  };
  let last = await position(s, '/Levels/Level1/Car'), lastTime = Date.now();
  // A bound, not a pace: a page drawn by a two-core machine's software WebGL makes a few frames a
  // second, and the driver above steers by what the car does, however slowly it comes.
  const end = Date.now() + 240000;
  for (;;) {
    if (await s.page.evaluate(() => m120.log.includes('[info] Level Complete Fun'))) break;
    if (Date.now() > end) fail('the car did not complete the level within 240 s; it stands at ' + JSON.stringify(last));
    await sleep(100);
    const p = await position(s, '/Levels/Level1/Car');
    const now = Date.now();
    const speed = (p[2] - last[2]) / Math.max((now - lastTime) / 1000, 0.01);
    last = p; lastTime = now;
    const left = bayZ - p[2];
    // Slow down towards the bay: about 1 m/s for each 1.5 m still to go, at least a crawl.
    const wanted = left > 0.5 ? Math.min(14, 1.2 + left / 1.5) : 0;
    await hold('ArrowUp', speed < wanted * 0.8);
    await hold('ArrowDown', speed > wanted * 1.3 + 0.5 || (left < 0.5 && speed > 0.3));
    // Keep to the middle of the lane.
    const drift = p[0] - laneX;
    await hold('ArrowLeft', drift > 0.4 && speed > 0.5);
    await hold('ArrowRight', drift < -0.4 && speed > 0.5);
  }
  for (const key of [...held]) await hold(key, false);
  await until(s, 'expect active /Canvas/pnLevelComplete true', 10);
  await run(s, 'expect prefs levelUnlock 2');
}));
