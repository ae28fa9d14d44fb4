// Level 1 as the browser draws it: the screenshot script of the desktop (tests/render/screens/
// look_city.play) runs in the page and checks the WebGL2 frame's colour variety and shadows as the
// desktop's does, at the desktop's 1280×720; the page's picture is kept as screenshots/web_level1.png (the README's).
import path from 'node:path';
import { withBrowser, scenario, sourceDir, screenshots, test, check } from './driver.mjs';

await test('web/look_city', () => withBrowser(async (s) => {
  const result = await scenario(s, path.join(sourceDir, 'tests', 'render', 'screens', 'look_city.play'));
  check(result.code === 0, 'look_city.play in the browser: ' + result.message);
  await s.page.screenshot({ path: path.join(screenshots, 'web_level1.png') });
}, { viewport: { width: 1280, height: 720 } }));
