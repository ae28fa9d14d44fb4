// What every web/ test shares: the page server (scripts/web-server.py), Debian's Chromium headless
// with WebGL2 through SwiftShader, driven by playwright-core (which downloads no browser), and the
// page's window.m120 handle. Environment: M120_WEB_SITE (the build folder), M120_WEB_DRIVER (where
// scripts/web installed the driver package), M120_CHROMIUM (the browser; else chromium on PATH).
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');
const site = process.env.M120_WEB_SITE || path.join(sourceDir, 'build', 'web');
const driverDir = process.env.M120_WEB_DRIVER || path.join(site, 'driver');
export const screenshots = path.join(site, 'screenshots');
fs.mkdirSync(screenshots, { recursive: true });
const { chromium } = createRequire(path.join(driverDir, 'package.json'))('playwright-core');

export function fail(message) {
  throw new Error(message);
}

export function check(condition, message) {
  if (!condition) fail(message);
}

function browserPath() {
  if (process.env.M120_CHROMIUM) return process.env.M120_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    fail('chromium is not on PATH: run scripts/setup web (or set M120_CHROMIUM)');
  }
}

// The page server on a free loopback port, with the tests' folder beside the page as /tests.
async function serve() {
  const server = spawn('python3', [path.join(sourceDir, 'scripts', 'web-server.py'), '0', '--site', site,
    '--mount', 'tests=' + path.join(sourceDir, 'tests')], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/\S+)/);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error('the page server stopped (' + code + ')')));
  });
  return { server, url };
}

/// Runs `body(session)` with a served page in a fresh browser profile; closes everything after. The
/// page is a small phone's landscape screen unless a test asks for more: SwiftShader draws every pixel
/// on the CPU, and the game lays its UI out for any size.
export async function withBrowser(body, { viewport = { width: 640, height: 360 }, touch = false } = {}) {
  const { server, url } = await serve();
  const profile = fs.mkdtempSync('/tmp/mission120-web-');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath(),
    headless: true,
    viewport,
    hasTouch: touch,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
  });
  // A link the game opens gets a tab of its own, which would leave the game's page hidden (and its
  // frames stopped): the tests close such tabs at once.
  context.on('page', async (p) => { if (await p.opener().catch(() => null)) p.close().catch(() => {}); });
  const session = { url, context, page: null, log: [] };
  try {
    session.page = context.pages()[0] || await context.newPage();
    session.page.on('pageerror', (e) => session.log.push('page error: ' + e.message));
    await body(session);
  } catch (e) {
    if (session.page) {
      const shot = path.join(screenshots, 'failed-' + path.basename(process.argv[1]).replace(/\.test\.mjs$/, '') + '.png');
      await session.page.screenshot({ path: shot }).then(() => console.error('the page as it was: ' + shot)).catch(() => {});
      const tail = await session.page.evaluate(() => (window.m120 ? m120.log.slice(-25) : [])).catch(() => []);
      console.error('the game\'s last lines:\n  ' + tail.join('\n  '));
    }
    if (session.log.length) console.error(session.log.join('\n'));
    throw e;
  } finally {
    await context.close().catch(() => {});
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

/// Opens the page with `query` and waits until it is ready for the tap (or has failed).
export async function open(session, query = '') {
  await session.page.goto(session.url + query);
  await session.page.waitForFunction(() => window.m120 && m120.state !== 'loading', null, { timeout: 120000 });
}

/// Taps "Tap to play" and waits for the game's first frame.
export async function play(session) {
  await session.page.click('#play');
  await session.page.waitForFunction(() => m120.timings.firstFrame !== undefined, null, { timeout: 60000 });
}

/// Runs one scenario line in the page's game (?driver): fails the test with its message.
export async function run(session, line) {
  const r = await session.page.evaluate((l) => m120.run(l), line);
  if (r.code !== 0) fail(line + ' -> ' + r.message);
}

/// Runs the scenario line `line` (an expectation) until it holds, as the game goes on in real time.
export async function until(session, line, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const r = await session.page.evaluate((l) => m120.run(l), line);
    if (r.code === 0) return;
    if (Date.now() > end) fail(line + ' did not hold within ' + seconds + ' s: ' + r.message);
    await sleep(100);
  }
}

/// Waits until the game has logged `text` (an exact line, as scenarios' until-log).
export async function untilLog(session, text, seconds = 60) {
  await session.page.waitForFunction((t) => m120.log.includes('[info] ' + t), text, { timeout: seconds * 1000 });
}

export async function rect(session, objectPath) {
  const r = await session.page.evaluate((p) => m120.rect(p), objectPath);
  check(r && r.width > 0 && r.height > 0, objectPath + ' has no rectangle on the screen');
  return r;
}

export async function position(session, objectPath) {
  const p = await session.page.evaluate((o) => m120.position(o), objectPath);
  check(p, objectPath + ' is not in the scene');
  return p;
}

/// The rectangle of `objectPath` once it has stopped moving (menus slide their buttons in).
export async function settledRect(session, objectPath) {
  let last = await rect(session, objectPath);
  for (let i = 0; i < 50; i++) {
    await sleep(150);
    const now = await rect(session, objectPath);
    if (Math.abs(now.left - last.left) < 0.5 && Math.abs(now.top - last.top) < 0.5 && Math.abs(now.width - last.width) < 0.5) return now;
    last = now;
  }
  fail(objectPath + ' keeps moving');
}

/// A real click (mouse) in the middle of the UI object at `objectPath`.
export async function clickObject(session, objectPath) {
  const r = await settledRect(session, objectPath);
  await session.page.mouse.click(r.left + r.width / 2, r.top + r.height / 2);
}

/// Runs the whole scenario at `scriptPath` (from the source tree) in the page: its exit code and message.
export async function scenario(session, scriptPath, speed = 4) {
  const rel = path.relative(path.join(sourceDir, 'tests'), scriptPath);
  await open(session, '?speed=' + speed + '&scenario=/tests/' + rel.split(path.sep).join('/'));
  await session.page.waitForFunction(() => m120.scenario !== null, null, { timeout: 280000 });
  return session.page.evaluate(() => m120.scenario);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Runs a test body; prints "NAME passed" or the failure and exits 1.
export async function test(name, body) {
  try {
    await body();
    console.log(name + ' passed');
  } catch (e) {
    console.error(name + ' failed: ' + (e && e.message ? e.message : e));
    process.exit(1);
  }
}
