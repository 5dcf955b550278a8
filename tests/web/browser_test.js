// The browser build in headless Chromium, played as a player would: real
// mouse input on the canvas, pixels read from screenshots. The page is asked
// only where things are (canvas pixels), never to act.
//   node browser_test.js BUILD_WEB_DIR [SCREENSHOT_DIR]
// PR_WEB_SIZE=WxH sets the page size (720x1280 by default).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { PNG } = require('./png');
const { serve } = require('./serve');

const buildDir = process.argv[2];
const shotDir = process.argv[3] || '';
let passed = 0, failed = 0;

function check(ok, what) {
  if (ok) { passed++; console.log('ok   ' + what); } else { failed++; console.log('FAIL ' + what); }
  return ok;
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

const FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'];

async function launch(userDir, viewport, locale) {
  const args = FLAGS.slice();
  const root = process.getuid && process.getuid() === 0;
  if (root) args.push('--no-sandbox');
  return chromium.launchPersistentContext(userDir, {
    executablePath: findChromium(), headless: true, args, chromiumSandbox: !root,
    viewport, deviceScaleFactor: 1, timeout: 60000, locale: locale || 'en-US',
  });
}

// Every frame the page shows from now (Chromium's screencast, made small);
// the function returned stops it and gives them.
async function watchFrames(page) {
  const cdp = await page.context().newCDPSession(page);
  const shown = [];
  cdp.on('Page.screencastFrame', (f) => {
    shown.push(Buffer.from(f.data, 'base64'));
    cdp.send('Page.screencastFrameAck', { sessionId: f.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'png', maxWidth: 180, maxHeight: 320, everyNthFrame: 1 });
  return async () => {
    await cdp.send('Page.stopScreencast');
    await cdp.detach();
    return shown.map((b) => PNG.decode(b));
  };
}

// Opens the game and collects console errors (and every line in page.lines);
// with watch, page.loadFrames() gives the frames shown while it loaded.
async function open(ctx, url, errors, watch) {
  const page = ctx.pages()[0] || await ctx.newPage();
  if (watch) page.loadFrames = await watchFrames(page);
  page.lines = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    page.lines.push(m.text());
    if (process.env.PR_WEB_VERBOSE) console.log('  page: ' + m.text());
  });
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.prFrames && window.prFrames() > 5, null, { timeout: 60000 });
  return page;
}

// Home, then picture 1 of Room_1, as after a reload.
async function openFirstPicture(page) {
  const tab = await waitForObject(page, 'canvasHome/Footer/Tab_0', 15000);
  if (tab) await tap(page, tab);
  const item = await waitForObject(page, 'canvasHome/List/Grid/Item_1', 5000);
  if (item) await tap(page, item);
  await page.waitForFunction(() => Module.ccall('pr_web_tiles_of', 'string', ['number', 'number'], [0, 1]) !== '',
                             null, { timeout: 10000 });
  await frames(page, 30);
}

async function shot(page, name) {
  const buf = await page.screenshot();
  if (shotDir) fs.writeFileSync(path.join(shotDir, name + '.png'), buf);
  return PNG.decode(buf);
}

function distinctColours(img) {
  const seen = new Set();
  for (let i = 0; i < img.data.length; i += 4 * 7) seen.add((img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2]);
  return seen.size;
}

function blackShare(img) {
  let black = 0, all = 0;
  for (let i = 0; i < img.data.length; i += 4 * 7, all++) if (img.data[i] + img.data[i + 1] + img.data[i + 2] < 12) black++;
  return black / all;
}

function pixel(img, x, y) {
  const i = (Math.round(y) * img.width + Math.round(x)) * 4;
  return [img.data[i], img.data[i + 1], img.data[i + 2]];
}

// Canvas pixels to page (CSS) pixels.
async function toPage(page, p) {
  const r = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const b = c.getBoundingClientRect();
    return { x: b.left, y: b.top, sx: b.width / c.width, sy: b.height / c.height };
  });
  return { x: r.x + p.x * r.sx, y: r.y + p.y * r.sy };
}

async function pointOf(page, objectPath) {
  const s = await page.evaluate((p) => Module.ccall('pr_web_point_of', 'string', ['string'], [p]), objectPath);
  if (!s) return null;
  const [x, y] = s.split(',').map(Number);
  return { x, y };
}

async function tiles(page, number, max) {
  const s = await page.evaluate(([n, m]) => Module.ccall('pr_web_tiles_of', 'string', ['number', 'number'], [n, m]),
                                [number, max]);
  if (!s) return [];
  return s.split(';').map((t) => {
    const [n, xy] = t.split(':');
    const [x, y] = xy.split(',').map(Number);
    return { number: Number(n), x, y };
  });
}

async function frames(page, n) {
  const start = await page.evaluate(() => window.prFrames());
  await page.waitForFunction((s) => window.prFrames() >= s, start + n, { timeout: 30000 });
}

// A tap: press and release a few frames apart, as a finger does.
async function tap(page, canvasPoint) {
  const p = await toPage(page, canvasPoint);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await frames(page, 1);
  await page.mouse.up();
  await frames(page, 1);
}

async function waitForObject(page, objectPath, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const p = await pointOf(page, objectPath);
    if (p) return p;
    if (Date.now() > until) return null;
    await page.waitForTimeout(100);
  }
}

// The visible object at path once it is on the canvas and has stopped
// moving (windows slide in); null when that does not happen in time.
async function settledOnScreen(page, objectPath, timeoutMs) {
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    const p = await pointOf(page, objectPath);
    const onScreen = p && p.x > 0 && p.x < size[0] && p.y > 0 && p.y < size[1];
    if (onScreen && last && Math.abs(last.x - p.x) < 1 && Math.abs(last.y - p.y) < 1) return p;
    last = onScreen ? p : null;
    await page.waitForTimeout(150);
  }
  return null;
}

// The tutorial slides in a second after the first picture opens; a player
// waits for it and closes it.
async function closeTutorial(page) {
  const p = await settledOnScreen(page, 'canvasTutorial/substrate/Panel/closeButton', 4000);
  if (!p) return false;
  await tap(page, p);
  await page.waitForTimeout(800);  // it slides away
  return true;
}

function close(a, b) { return a.every((v, i) => Math.abs(v - b[i]) <= 24); }

async function main() {
  const server = await serve(buildDir, 0);
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelrooms-chromium-'));
  const [w, h] = (process.env.PR_WEB_SIZE || '720x1280').split('x').map(Number);
  const viewport = { width: w, height: h };
  try {
    // --- first visit: home, picture 1 of Room_1, paint some tiles of number 1
    let errors = [];
    let ctx = await launch(userDir, viewport);
    // What reaches a key listener before the page's own: was it taken from the browser?
    await ctx.addInitScript(() => {
      window.prKeys = [];
      window.addEventListener('keydown', (e) => setTimeout(() => window.prKeys.push(e.key + ':' + e.defaultPrevented)), true);
    });
    let page = await open(ctx, url, errors, true);
    await page.waitForTimeout(5000);  // the start-up animation
    const loading = await page.loadFrames();
    const blackest = Math.max(...loading.map(blackShare));
    check(loading.length > 1 && blackest < 0.5, 'the loading text gives way to a drawn frame, no black one (' +
          loading.length + ' frames, the blackest ' + Math.round(100 * blackest) + ' % black)');
    const home = await shot(page, 'home');
    check(distinctColours(home) > 20, 'the home screen is drawn (' + distinctColours(home) + ' colours)');

    // Keys the game does not use stay the browser's; Tab stays the game's; F11 is full screen at once.
    for (const k of ['Control+l', 'F12', 'Tab']) await page.keyboard.press(k);
    await page.waitForTimeout(100);
    const keys = await page.evaluate(() => window.prKeys.filter((k) => !/^(Control|Shift)/.test(k)));
    check(keys.join(' ') === 'l:false F12:false Tab:true', 'browser keys reach the browser: ' + keys.join(' '));
    await page.keyboard.press('F11');
    const full = await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 2000 }).then(() => true, () => false);
    await page.keyboard.press('F11');
    const out = await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 2000 }).then(() => true, () => false);
    check(full && out, 'F11 puts the page in full screen and takes it out');
    await page.keyboard.press('Escape');
    await frames(page, 10);
    check(await page.evaluate(() => document.getElementById('status').classList.contains('hidden')),
          'Escape on the home screen does not end the game in a page');

    // HttpClient over fetch: an answer, an error status, a refused scheme, the size cap.
    const get = async (address, cap) => {
      await page.evaluate(([u, c]) => Module.ccall('pr_web_http_get', null, ['string', 'number'], [u, c]), [address, cap || 0]);
      await page.waitForFunction(() => Module.ccall('pr_web_http_result', 'string', [], []) !== '', null, { timeout: 15000 });
      return (await page.evaluate(() => Module.ccall('pr_web_http_result', 'string', [], []))).split('|');
    };
    const htmlSize = fs.statSync(path.join(buildDir, 'index.html')).size;
    let r = await get(url + 'index.html');
    check(r[0] === '200' && Number(r[1]) === htmlSize && r[2] === '', 'HttpClient gets a page whole: ' + r.join('|'));
    r = await get(url + 'no-such-file');
    check(r[0] === '404' && r[2] === 'HTTP 404', 'HttpClient reports a 404 as an error: ' + r.join('|'));
    r = await get('file:///etc/passwd');
    check(r[0] === '0' && /^unsupported address scheme 'file'/.test(r[2]), 'HttpClient refuses other schemes: ' + r[2]);
    r = await get(url + 'index.js', 1000);
    check(r[2] === 'response larger than 1000 bytes', 'HttpClient stops at the size cap: ' + r[2]);
    // The browser's own line for the 404 above is not the game's error.
    const kept = errors.filter((e) => !/Failed to load resource.*404/.test(e));
    errors.splice(0, errors.length, ...kept);

    // A photo for the Create tab from the browser's file chooser.
    const createTab = await waitForObject(page, 'canvasHome/Footer/Tab_2', 10000);
    if (createTab) await tap(page, createTab);
    const cellPath = 'canvasHome/Create/createListItems/Grid/CreateCell';
    const cell = await waitForObject(page, cellPath, 5000);
    let chooser = null;
    if (cell) {
      const [fc] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }).catch(() => null), tap(page, cell)]);
      chooser = fc;
    }
    if (check(!!chooser, 'the Create tab opens the browser\'s file chooser')) {
      await chooser.setFiles(path.join(__dirname, '../../assets/levels/Room_2/color/3.png'));
      await page.waitForFunction((p) => Module.ccall('pr_web_point_of', 'string', ['string'], [p]) === '', cellPath,
                                 { timeout: 10000 }).catch(() => {});
      await frames(page, 5);
      await shot(page, 'create');
      check(!(await pointOf(page, cellPath)), 'the picked photo opens in the editor');
      // Back to the tab; a photo dropped on the page opens the editor as well.
      await page.keyboard.press('Escape');
      await waitForObject(page, cellPath, 5000);
      const photo = fs.readFileSync(path.join(__dirname, '../../assets/levels/Room_2/color/4.png')).toString('base64');
      await page.evaluate((b64) => {
        const dt = new DataTransfer();
        dt.items.add(new File([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], 'dropped.png', { type: 'image/png' }));
        document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
      }, photo);
      await page.waitForFunction((p) => Module.ccall('pr_web_point_of', 'string', ['string'], [p]) === '', cellPath,
                                 { timeout: 10000 }).catch(() => {});
      check(!(await pointOf(page, cellPath)), 'a photo dropped on the create tab opens in the editor');
    }

    const tab = await waitForObject(page, 'canvasHome/Footer/Tab_0', 10000);
    if (!check(!!tab, 'the level tab is on the home screen')) throw new Error('no level tab');
    await tap(page, tab);
    const item = await waitForObject(page, 'canvasHome/List/Grid/Item_1', 5000);
    if (!check(!!item, 'picture 1 of Room_1 is in the list')) throw new Error('no picture 1');
    await tap(page, item);
    await page.waitForFunction(() => Module.ccall('pr_web_tiles_of', 'string', ['number', 'number'], [1, 1]) !== '',
                               null, { timeout: 10000 });
    check(await closeTutorial(page), 'the tutorial shows and closes');
    const board = await shot(page, 'board');
    const all1 = await tiles(page, 1, 100000);
    const ones = all1.slice(0, 4);
    check(ones.length === 4, 'the board shows tiles of number 1');
    const before = ones.map((t) => pixel(board, t.x, t.y));
    for (const t of ones) await tap(page, t);
    await frames(page, 10);
    const painted = await shot(page, 'painted');
    const after = ones.map((t) => pixel(painted, t.x, t.y));
    check(after.every((c, i) => !close(c, before[i])), 'the tapped tiles are painted: ' + JSON.stringify(before) +
          ' -> ' + JSON.stringify(after));
    const left1 = (await tiles(page, 1, 100000)).length;
    check(left1 === all1.length - 4, 'four tiles of number 1 fewer are left (' + all1.length + ' -> ' + left1 + ')');
    // The painting saves two seconds after the last tap, then to IndexedDB.
    await page.waitForTimeout(3500);
    check(errors.length === 0, 'no console error on the first visit' + (errors.length ? ': ' + errors.join(' | ') : ''));
    await ctx.close();

    // --- the browser closed and opened again, now in German: the tiles are still painted
    errors = [];
    ctx = await launch(userDir, viewport, 'de-DE');
    page = await open(ctx, url, errors);
    check(page.lines.includes('[info] i18n: texts in de'), 'a German browser gets the German texts');
    await openFirstPicture(page);
    const reopened = await shot(page, 'reopened');
    const again = ones.map((t) => pixel(reopened, t.x, t.y));
    check(again.every((c, i) => close(c, after[i])), 'after the browser closed, the tiles are still painted: ' +
          JSON.stringify(again));
    check((await tiles(page, 1, 100000)).length === left1, 'as many tiles of number 1 are left as before');

    // Two more tiles, and the page reloaded at once: they are still painted.
    for (const t of (await tiles(page, 1, 2))) await tap(page, t);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.prFrames && window.prFrames() > 5, null, { timeout: 60000 });
    await openFirstPicture(page);
    const afterReload = (await tiles(page, 1, 100000)).length;
    check(afterReload === left1 - 2, 'tiles painted just before a reload are kept (' + left1 + ' -> ' + afterReload + ')');

    // --- the rest of the picture, number by number, tapped
    const rest = (await tiles(page, 0, 100000)).sort((a, b) => a.number - b.number);
    for (const t of rest) await tap(page, t);
    const view = await settledOnScreen(page, 'canvasMain/completeDialog', 8000);
    await shot(page, 'complete');
    check(!!view, 'finishing the picture shows the completion view');
    // The completion's interstitial covers the view until its countdown ends; a player then closes it.
    const adClose = await settledOnScreen(page, 'canvasAdvert/Card/closeButton', 15000);
    if (adClose) {
      await tap(page, adClose);
      await frames(page, 10);
    }

    // Keep: the picture is downloaded; the printable sheet is not made here.
    const keep = await settledOnScreen(page, 'canvasMain/completeDialog/keepButton', 10000);
    let png = null;
    // A tap while the dialog still settles may be lost; a player taps again.
    for (let i = 0; keep && !png && i < 3; i++) {
      await tap(page, keep);
      png = await settledOnScreen(page, 'canvasKeep/background/substrate/pngButton', 8000);
    }
    let download = null;
    if (png) {
      [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }).catch(() => null), tap(page, png)]);
    }
    check(!!download && /\.png$/.test(download.suggestedFilename()),
          'Keep\'s picture is offered as a download' + (download ? ' (' + download.suggestedFilename() + ')' : ''));
    await frames(page, 10);
    await shot(page, 'keep');
    check(errors.length === 0, 'no console error on the second visit' + (errors.length ? ': ' + errors.join(' | ') : ''));
    await ctx.close();
  } finally {
    server.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
}, (e) => {
  console.log('FAIL ' + (e && e.stack || e));
  console.log(passed + ' passed, ' + (failed + 1) + ' failed');
  process.exit(1);
});
