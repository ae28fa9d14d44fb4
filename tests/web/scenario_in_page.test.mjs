// A scenario script runs in the page (index.html?scenario=URL), which reports its result: the first
// launch from the consent screen through the menus to level 1 (tests/scenarios/menu_consent_to_gameplay.play)
// passes, and a script whose expectation fails is reported as failing, with its line.
import path from 'node:path';
import fs from 'node:fs';
import { withBrowser, scenario, sourceDir, screenshots, test, check } from './driver.mjs';

await test('web/scenario_in_page', () => withBrowser(async (s) => {
  const good = await scenario(s, path.join(sourceDir, 'tests', 'scenarios', 'menu_consent_to_gameplay.play'));
  check(good.code === 0, 'menu_consent_to_gameplay.play in the browser: ' + good.message);
  const bad = await scenario(s, path.join(sourceDir, 'tests', 'web', 'scenarios', 'fails_on_line_4.play'));
  check(bad.code === 1 && /fails_on_line_4\.play:4: expected scene Splash, got Consent/.test(bad.message),
    'a failing expectation was reported as ' + JSON.stringify(bad));
}));
