// The browser face's figures, each against its limit in the same run (docs/web.md):
// - the first main-menu frame after a page load from a local server, within 3 s, split into the
//   download (program and data), the compile and the start;
// - a headless GamePlay frame in WebAssembly against the same frame natively (startup_bench's
//   BM_GamePlayFrame, the same level and frames), at most 2x;
// - the download, compressed as the page server sends it (gzip), at most 10 MB.
// Run after scripts/web and a native build with its benches:
//   node bench/web_bench.mjs [LEVEL]      (M120_BENCH_DIR: the native benches, default build/default/bench)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { withBrowser, open, play, sourceDir } from '../tests/web/driver.mjs';

const level = Number(process.argv[2] || 1);
const site = process.env.M120_WEB_SITE || path.join(sourceDir, 'build', 'web');
const benches = process.env.M120_BENCH_DIR || path.join(sourceDir, 'build', 'default', 'bench');
const rows = [];
const row = (figure, ours, limit, unit) => rows.push({ figure, ours, limit, unit, ratio: ours / limit });

// The limit's own work first: a native bench that does not run cannot be compared with.
const native = JSON.parse(execFileSync(path.join(benches, 'startup_bench'),
  ['--benchmark_filter=BM_GamePlayFrame/' + level + '/', '--benchmark_format=json'],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })).benchmarks[0];
if (!native || !(native.player_moved_m > 0)) throw new Error('the native GamePlay frame did not play the level');

const loads = [];
await withBrowser(async (s) => {
  for (let i = 0; i < 3; i++) {
    await s.context.clearCookies();
    await open(s);
    await play(s);
    loads.push(await s.page.evaluate(() => m120.timings));
  }
  await open(s, '?bench=' + level);
  await s.page.waitForFunction(() => m120.bench !== null, null, { timeout: 240000 });
  const wasm = await s.page.evaluate(() => m120.bench);
  if (!(wasm.playerMoved > 0)) throw new Error('the WebAssembly GamePlay frame did not play the level');
  row('GamePlay frame, level ' + level + ' (WebAssembly / native)', wasm.frameMicroseconds / native.ours_us, 2, 'x');
  rows.push({ figure: '  WebAssembly frame', ours: wasm.frameMicroseconds, unit: 'us' });
  rows.push({ figure: '  native frame', ours: native.ours_us, unit: 'us' });
});
const median = (key) => loads.map((t) => t[key]).sort((a, b) => a - b)[1];
row('first menu frame after the page load', median('firstFrame'), 3000, 'ms');
rows.push({ figure: '  download (program and data)', ours: median('download'), unit: 'ms' });
rows.push({ figure: '  compile', ours: median('compile') - median('download'), unit: 'ms' });
rows.push({ figure: '  start (to the first frame)', ours: median('firstFrame') - median('compile'), unit: 'ms' });

let gzipped = 0;
for (const f of ['index.html', 'page.js', 'mission120.js', 'mission120.wasm', 'mission120.data'])
  gzipped += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 6 }).length;
row('download, gzip', gzipped / 1e6, 10, 'MB');

for (const r of rows) {
  const value = r.unit === 'MB' || r.unit === 'x' ? r.ours.toFixed(2) : r.ours.toFixed(0);
  const limit = r.limit === undefined ? '' : '  limit ' + r.limit + ' ' + r.unit + '  ratio ' + r.ratio.toFixed(2);
  console.log((r.figure + ':').padEnd(52) + (value + ' ' + r.unit).padStart(12) + limit);
}
