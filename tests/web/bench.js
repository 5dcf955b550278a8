// Browser figures for bench/web: first frame (warm cache), painting a tile
// in the page, and what the page downloads, gzip-compressed.
//   node bench.js BUILD_WEB_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

function findChromium() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

async function main() {
  const dir = process.argv[2];
  const server = await serve(dir, 0);
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelrooms-bench-'));
  const root = process.getuid && process.getuid() === 0;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (root) args.push('--no-sandbox');
  // Warm: the loads after the first find everything in the browser's cache
  // (the server answers 304 Not Modified).
  const ctx = await chromium.launchPersistentContext(userDir, {
    executablePath: findChromium(), headless: true, args, chromiumSandbox: !root,
    viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1,
  });
  const page = ctx.pages()[0] || await ctx.newPage();
  const firstFrame = async () => {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.prFirstFrameMs && window.prFirstFrameMs() > 0, null, { timeout: 60000 });
    return page.evaluate(() => window.prFirstFrameMs());
  };
  await firstFrame();  // cold: fills the cache
  const warm = [];
  for (let i = 0; i < 5; i++) warm.push(await firstFrame());
  warm.sort((a, b) => a - b);

  // Painting: picture 1 of Room_1 open, the game's own paint call timed in wasm.
  await page.waitForTimeout(5000);
  const pt = async (p) => {
    const s = await page.evaluate((q) => Module.ccall('pr_web_point_of', 'string', ['string'], [q]), p);
    return s ? s.split(',').map(Number) : null;
  };
  const click = async (p) => {
    for (let i = 0; i < 50; i++) {
      const xy = await pt(p);
      if (xy) { await page.mouse.click(xy[0], xy[1], { delay: 60 }); return true; }
      await page.waitForTimeout(100);
    }
    return false;
  };
  let paintUs = -1;
  if (await click('canvasHome/Footer/Tab_0') && await click('canvasHome/List/Grid/Item_1')) {
    await page.waitForFunction(() => Module.ccall('pr_web_tiles_of', 'string', ['number', 'number'], [0, 1]) !== '',
                               null, { timeout: 10000 });
    paintUs = await page.evaluate(() => Module.ccall('pr_web_paint_bench', 'number', ['number'], [200]));
  }
  await ctx.close();
  server.close();
  fs.rmSync(userDir, { recursive: true, force: true });

  let gz = 0;
  for (const f of fs.readdirSync(dir)) {
    if (!/\.(html|js|wasm|data)$/.test(f)) continue;
    gz += zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
  }
  console.log('web_first_frame_ms ' + warm[2].toFixed(0) + ' ms');
  console.log('web_paint_tile_us ' + paintUs.toPrecision(4) + ' us');
  console.log('web_download_gzip_mb ' + (gz / 1048576).toFixed(2) + ' mb');
}

main().catch((e) => { console.error(e && e.stack || e); process.exit(1); });
