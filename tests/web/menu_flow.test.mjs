// A first visit, played with the mouse as a player would: the tap that starts the game and its sound,
// the consent screen's Accept, the splash, the main menu's Play, level 1 on the level panel, the
// loading scene (its simulated interstitial closed) and the level, whose briefing's close button
// starts the game's clock.
import { withBrowser, open, play, run, clickObject, until, test, check } from './driver.mjs';

await test('web/menu_flow', () => withBrowser(async (s) => {
  // The game's sound is OpenAL on the browser's Web Audio: the contexts it makes are kept to look at.
  await s.page.addInitScript(() => {
    const Real = window.AudioContext;
    window.audioContexts = [];
    window.AudioContext = function (...args) {
      const context = new Real(...args);
      window.audioContexts.push(context);
      return context;
    };
  });
  await open(s, '?driver');
  await play(s);
  check(await s.page.evaluate(() => audioContexts.some((c) => c.state === 'running')),
    'the tap did not leave the game with running sound');
  await run(s, 'start');
  await run(s, 'frames 2');
  await run(s, 'expect scene Consent');
  await clickObject(s, '/Canvas/ConsentScreen/ContinueButton');
  await until(s, 'expect scene Splash', 10);
  await run(s, 'expect prefs PolicyAgreed 1');
  await until(s, 'expect scene MainMenu', 15);
  await until(s, 'expect active /Canvas/MainMenu/PlayButton true', 10);
  await clickObject(s, '/Canvas/MainMenu/PlayButton');
  await until(s, 'expect active /Canvas/LevelPanel/Level1 true', 10);
  await clickObject(s, '/Canvas/LevelPanel/Level1');
  await until(s, 'expect scene LoadingScene', 10);
  await until(s, 'expect scene GamePlay', 20);
  // The level opens behind the simulated interstitial of the loading scene: closed as its SDK would.
  await until(s, 'expect ads interstitial shown 1', 10);
  await run(s, 'ads close');
  await until(s, 'expect active /Levels/Level1 true', 10);
  await until(s, 'expect active /Canvas/pnMission true', 10);
  await clickObject(s, '/Canvas/pnMission/Card/CloseButton');
  await until(s, 'expect timescale 1', 10);
}));
