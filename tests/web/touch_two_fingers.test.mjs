// Two fingers at once, as on a phone: in level 7 one finger holds the helicopter's climb button while
// the other pushes its stick forward, and the helicopter both climbs and flies forward.
import { withBrowser, open, play, run, until, rect, position, test, check, sleep } from './driver.mjs';

const hud = '/Levels/Level7/LevelCanvas/HeliControlls';

await test('web/touch_two_fingers', () => withBrowser(async (s) => {
  await open(s, '?driver');
  await play(s);
  for (const line of ['prefs level 7', 'start GamePlay', 'frames 2', 'call MissionUI.btnCloseBriefing',
    'click /Levels/Level7/LevelCanvas/MissionButton'])
    await run(s, line);
  await until(s, 'expect active ' + hud + ' true', 10);
  const cdp = await s.context.newCDPSession(s.page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const centre = (r) => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 });

  const up = { ...centre(await rect(s, hud + '/Up')), id: 1 };
  await touch('touchStart', [up]);
  // The stick shows at the first climb.
  await until(s, 'expect active ' + hud + '/HelijOystick true', 10);
  const stickRect = await rect(s, hud + '/HelijOystick');
  const stick = centre(stickRect);
  // Forward within the stick's square: this stick follows only a finger inside it.
  const reach = stickRect.height * 0.35;
  const start = await position(s, '/Levels/Level7/Heli');
  const finger = { x: stick.x, y: stick.y, id: 2 };
  await touch('touchStart', [up, finger]);
  for (let i = 1; i <= 6; i++) {
    await sleep(30);
    await touch('touchMove', [up, { ...finger, y: stick.y - (reach * i) / 6 }]);
  }
  const pushed = { ...finger, y: stick.y - reach };
  let climbed = 0, moved = 0;
  const end = Date.now() + 40000;
  while (Date.now() < end && (climbed < 2 || moved < 2)) {
    await sleep(250);
    // Both fingers stay down (a touch point that does not move is sent again with the others).
    await touch('touchMove', [up, pushed]);
    const p = await position(s, '/Levels/Level7/Heli');
    climbed = p[1] - start[1];
    moved = Math.hypot(p[0] - start[0], p[2] - start[2]);
  }
  await touch('touchEnd', []);
  check(climbed >= 2, 'the climb button held with the stick lifted the helicopter only ' + climbed.toFixed(2) + ' m');
  check(moved >= 2, 'the stick held with the climb button moved the helicopter only ' + moved.toFixed(2) + ' m');
}, { touch: true }));
