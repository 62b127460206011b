// Plays the web version in Debian's Chromium as an 800 x 360 touch phone against the real server, and fails on
// any page error or console error.
//
//   node tests/web/play.mjs --server build/release/bin/crankels-server --site build/web/site [--shots DIR]
//
// It loads the site from `crankels-server serve --web`, waits for the main menu, taps it, finds that the saves
// written at the first start come back after a reload and that a second tab waits instead of taking the saves,
// plays the film at the first Play, plays into the first level's battle, and finds that the game starts again
// with the network off; with --shots it keeps pictures of the game held sideways and upright, of the film and of
// the battle.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const serverProgram = option('--server', 'build/release/bin/crankels-server');
const site = option('--site', 'build/web/site');
const shots = option('--shots', '');
const browserProgram = option('--browser', '/usr/bin/chromium');

let failures = 0;
let passes = 0;
function check(name, ok, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

function startServer(scratch) {
  return new Promise((resolve, reject) => {
    const server = spawn(
      serverProgram,
      ['serve', '--db', join(scratch, 'backend.db'), '--listen', '127.0.0.1:0', '--web', site],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server printed no address: ' + out)), 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /the game: (http:\/\/\S+)/.exec(out);
      if (found) {
        clearTimeout(timer);
        resolve({ server, address: found[1] });
      }
    });
    server.stderr.on('data', (chunk) => (out += chunk));
    server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${out}`)));
  });
}

// Waits until the page says the game runs, or failed; gives the state.
async function started(page, timeout = 60000) {
  await page.waitForFunction(() => ['playing', 'failed'].includes(document.body.dataset.state), null, { timeout });
  return page.evaluate(() => document.body.dataset.state);
}

// Where a touch reaches the object at a path, once it is there.
async function reaches(page, path, timeout = 20000) {
  try {
    await page.waitForFunction((path) => Module.crankelsWhere(path) !== null, path, { timeout });
  } catch (error) {
    throw new Error(`${path} cannot be touched: ${error.message}`);
  }
  return page.evaluate((path) => Module.crankelsWhere(path), path);
}

async function tap(page, path, timeout) {
  const at = await reaches(page, path, timeout);
  await page.touchscreen.tap(at[0], at[1]);
}

async function frames(page, count) {
  for (let i = 0; i < count; i++) await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
}

const preferences = (page) =>
  page.evaluate(() => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/data/preferences.txt'));
    } catch (error) {
      return '';
    }
  });

const scratch = mkdtempSync(join(tmpdir(), 'crankels-web-'));
let server = null;
let shown = null; // the page in front, pictured when a check fails
let browser = null;
const problems = [];
let offline = false;
try {
  const running = await startServer(scratch);
  server = running.server;
  const address = running.address;
  browser = await chromium.launch({
    executablePath: browserProgram,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const phone = { viewport: { width: 800, height: 360 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const context = await browser.newContext(phone);
  const watch = (page, name) => {
    page.on('crash', () => problems.push(`${name}: the page crashed`));
    page.on('pageerror', (error) => problems.push(`${name}: page error: ${error.message}`));
    page.on('console', (message) => {
      if (process.env.CRANKELS_WEB_VERBOSE) console.log(`${name}: ${message.type()}: ${message.text()}`);
      if (message.type() !== 'error') return;
      // With the network off the browser logs each of the online client's failed requests; those are the
      // client's expected tries while offline, not faults of the page.
      const backend = /\/(health|v1\/[a-z/-]+)$/.test(message.location().url || '');
      if (offline && backend && message.text().startsWith('Failed to load resource')) return;
      problems.push(`${name}: console error: ${message.text()}`);
    });
  };
  const page = await context.newPage();
  shown = page;
  watch(page, 'first tab');
  await page.goto(address);
  let state = await started(page);
  check('the main menu comes up', state === 'playing', state);
  await frames(page, 30);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('the canvas is drawn at the screen density', size[0] === 1600 && size[1] === 720, size.join('x'));
  if (shots) {
    mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: join(shots, 'web-landscape.png') });
  }

  const sound = () => page.evaluate(() => Module.crankelsAudio.context && Module.crankelsAudio.context.state);
  check('sound waits for the first touch', (await sound()) === 'suspended', await sound());

  // A tap on the options button brings its pop-up up; a two-finger pinch then neither scrolls nor zooms the page.
  const before = await page.screenshot();
  await page.touchscreen.tap(42, 320);
  await frames(page, 30);
  const after = await page.screenshot();
  check('a tap reaches the game', !before.equals(after));
  check('sound starts at the first touch', (await sound()) === 'running', await sound());
  if (shots) await page.screenshot({ path: join(shots, 'web-options.png') });
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  // The fingers land on the pop-up's title, clear of its controls.
  await touch('touchStart', [{ x: 350, y: 40, id: 1 }, { x: 450, y: 40, id: 2 }]);
  for (let step = 1; step <= 5; step++)
    await touch('touchMove', [{ x: 350 - step * 20, y: 40, id: 1 }, { x: 450 + step * 20, y: 40, id: 2 }]);
  await touch('touchEnd', []);
  await frames(page, 10);
  const view = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  check('touches neither scroll nor zoom the page', view[0] === 0 && view[1] === 0 && view[2] === 1, view.join(','));
  check('the game still runs after the touches', (await page.evaluate(() => document.body.dataset.state)) === 'playing');

  // In the background the game stops and is silent, and it comes back where it was.
  const hide = (hidden) =>
    page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await hide(true);
  await page.waitForTimeout(200);
  check('in the background the sound stops', (await sound()) === 'suspended', await sound());
  await hide(false);
  await page.waitForTimeout(200);
  await frames(page, 5);
  check('back in front the sound goes on', (await sound()) === 'running', await sound());

  // A lost GL context is waited out, and the game draws again once the browser gives it back.
  await page.evaluate(() => {
    const lose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 300);
  });
  await page.waitForTimeout(800);
  await frames(page, 20);
  const restored = await page.screenshot();
  // A blank canvas compresses to almost nothing; the drawn menu does not.
  check('the game draws again after losing its GL context', restored.length > after.length / 3,
        `${restored.length} bytes of picture against ${after.length}`);
  check('the game still runs after losing its GL context',
        (await page.evaluate(() => document.body.dataset.state)) === 'playing');

  // The first start stores the chosen language; it must come back from the browser's storage.
  const stored = await preferences(page);
  check('the first start writes the preferences', stored.includes('SelectedLanguange'), JSON.stringify(stored));

  // A second tab waits for the first instead of reading and writing the same saves.
  const second = await context.newPage();
  watch(second, 'second tab');
  await second.goto(address);
  await second.waitForFunction(() => document.body.dataset.state === 'waiting', null, { timeout: 30000 });
  check('a second tab waits for the first', true);
  await second.close();

  await page.reload();
  state = await started(page);
  check('the game starts again after a reload', state === 'playing', state);
  check('the preferences survive the reload', (await preferences(page)) === stored);

  // Served by crankels-server, the game plays online: a guest is signed in at the first start and kept across
  // the reload, the boards read from the backend, and the store opens with its shelf.
  const signedIn = () =>
    page.evaluate(() => {
      try {
        return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/online/site/session.json')));
      } catch (error) {
        return null;
      }
    });
  await reaches(page, 'Menu/Main/UserInfo', 30000);
  const session = await signedIn();
  check('a guest is signed in with the backend', session !== null && session.token.length > 0 && session.device.length > 0,
        JSON.stringify(session && Object.keys(session)));
  if ((await page.evaluate(() => Module.crankelsWhere('Menu/RewardPanel/Panel/Close'))) !== null)
    await tap(page, 'Menu/RewardPanel/Panel/Close');
  await tap(page, 'Menu/Main/Boards');
  await reaches(page, 'Menu/Leaderboards/Panel/Close', 30000);
  await page.waitForFunction(() => Module.crankelsWhere('Menu/Leaderboards/Panel/Loading') === null, null,
                             { timeout: 30000 });
  check('the boards are read from the backend', (await page.evaluate(() => Module.crankelsWhere('Menu/Leaderboards/Panel/Own'))) !== null);
  if (shots) await page.screenshot({ path: join(shots, 'web-boards.png') });
  await tap(page, 'Menu/Leaderboards/Panel/Close');
  await page.waitForTimeout(500);

  // The first Play shows the opening film: its pictures move and its soundtrack plays, and Skip goes on to the
  // level menu.
  await tap(page, 'Menu/Main/Play');
  await page.waitForFunction(() => Module.crankelsVideo.drawn > 2, null, { timeout: 30000 });
  const drawn = await page.evaluate(() => Module.crankelsVideo.drawn);
  const early = await page.screenshot();
  await page.waitForTimeout(2000);
  const later = await page.screenshot();
  const moved = (await page.evaluate(() => Module.crankelsVideo.drawn)) - drawn;
  check('the film plays at the first Play', moved > 5 && !early.equals(later), `${moved} pictures in 2 s`);
  if (shots) await page.screenshot({ path: join(shots, 'web-film.png') });
  const soundtrack = await page.evaluate(() =>
    [...Module.crankelsAudio.voices.values()].some((voice) => voice.source && voice.source.buffer.duration > 30));
  check("the film's soundtrack plays", soundtrack);
  await tap(page, 'Cinematic/Skip', 30000);
  await reaches(page, 'Menu/Modes/Story');
  check('skipping the film leads to the level menu', true);
  await tap(page, 'Menu/Store', 30000);
  await reaches(page, 'Info/Store/Panel/Ready', 30000);
  if (shots) await page.screenshot({ path: join(shots, 'web-store.png') });
  await tap(page, 'Info/Store/Panel/Ready');
  await page.waitForFunction(() => Module.crankelsWhere('Info/Store/Panel/Ready') === null, null, { timeout: 20000 });
  check('the store opens and closes', true);

  // A new player's first Story is the tutorial; leaving it through the pause and its question ("no" to playing
  // on) comes back to the level menu with the stages open.
  await tap(page, 'Menu/Modes/Story', 40000);
  for (const path of ['CharSelect/Panel/Slots/Slot0', 'PopUps/message/Panel/Ok', 'Info/Characters/Panel/Close',
                      'CharSelect/Panel/Visitors/Goo', 'Info/Characters/Panel/Close',
                      'PowerUpSelect/Panel/Picks/FixRoom']) {
    await tap(page, path, 40000);
    await page.waitForTimeout(300);
  }
  await tap(page, 'StageUI/Game/Pause', 40000);
  await tap(page, 'StageUI/EndButtons/Row/Menu', 20000);
  await tap(page, 'PopUps/confirmation/Panel/No', 20000);
  await reaches(page, 'Menu/LevelSelect/Stages/Stage1', 40000);
  check('a new player meets the tutorial first, and can leave it', true);

  // A battle: the first level of the first stage, through its panels; a Crankel dragged to an empty room walks
  // there, and the first wave comes.
  for (const path of ['Menu/LevelSelect/Stages/Stage1', 'Menu/LevelSelect/Board/Levels/Grid/Level1',
                      'Menu/LevelSelect/Board/Start', 'CharSelect/Panel/Continue', 'PowerUpSelect/Panel/Ready']) {
    await tap(page, path, 40000);
    await page.waitForTimeout(300);
  }
  const crankel = await reaches(page, 'Crankels/laser', 60000);
  await page.waitForTimeout(2000);
  const rooms = ['RoofLeft', 'RoofRight', 'GroundLeft', 'GroundRight', 'CellarLeft', 'CellarRight'];
  let target = null;
  for (const room of rooms) {
    const floor = await reaches(page, `House/${room}/Drop`);
    if (Math.abs(floor[0] - crankel[0]) > 20 || Math.abs(floor[1] - crankel[1]) > 20) {
      target = [floor[0], floor[1] - 30];
      break;
    }
  }
  const battleTouch = await context.newCDPSession(page);
  const finger = (type, points) => battleTouch.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const from = [crankel[0], crankel[1] - 25];
  await finger('touchStart', [{ x: from[0], y: from[1], id: 1 }]);
  await page.waitForTimeout(600);
  for (let step = 1; step <= 24; step++) {
    const t = step / 24;
    await finger('touchMove', [{ x: from[0] + (target[0] - from[0]) * t, y: from[1] + (target[1] - from[1]) * t, id: 1 }]);
    await page.waitForTimeout(100);
  }
  await page.waitForTimeout(600);
  await finger('touchEnd', []);
  await page.waitForTimeout(2000);
  const walked = await page.evaluate(() => Module.crankelsWhere('Crankels/laser'));
  check('a dragged Crankel leaves its room', walked && (walked[0] !== crankel[0] || walked[1] !== crankel[1]),
        `${crankel} to ${walked}`);
  await reaches(page, 'Enemies/goo', 60000);
  check('a wave comes', true);
  if (shots) await page.screenshot({ path: join(shots, 'web-battle.png') });

  // Once loaded, the site starts with no network at all.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await context.setOffline(true);
  offline = true;
  await page.reload();
  state = await started(page);
  check('the game starts with the network off', state === 'playing', state);
  check('the film is remembered as seen', (await preferences(page)).includes('SeenCinematic'));
  check('the sign-in is kept with the network off', JSON.stringify(await signedIn()) === JSON.stringify(session));
  await context.setOffline(false);
  await page.waitForTimeout(500);
  offline = false;

  await page.setViewportSize({ width: 360, height: 800 });
  await frames(page, 10);
  if (shots) await page.screenshot({ path: join(shots, 'web-upright.png') });
  const turned = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  check('held upright, the page asks to be turned', turned);

  // What cannot work says so instead of leaving a blank page: a failed download, and a browser with no WebGL 2.
  const cut = await browser.newContext(phone);
  await cut.route('**/crankels.data', (route) => route.abort());
  const broken = await cut.newPage();
  await broken.goto(address);
  check('a failed download is explained', (await started(broken)) === 'failed' &&
        (await broken.textContent('#message-text')).includes('could not be loaded'));
  await cut.close();
  const plain = await chromium.launch({ executablePath: browserProgram, args: ['--no-sandbox', '--disable-webgl2'] });
  const old = await plain.newPage();
  await old.goto(address);
  check('a browser without WebGL 2 is told so', (await started(old)) === 'failed' &&
        (await old.textContent('#message-text')).includes('WebGL 2'));
  await plain.close();
} catch (error) {
  failures++;
  console.log('FAIL ' + (error && error.stack ? error.stack : error));
  if (shots && shown) await shown.screenshot({ path: join(shots, 'web-failure.png') }).catch(() => {});
} finally {
  if (browser) await browser.close();
  if (server) server.kill('SIGTERM');
  rmSync(scratch, { recursive: true, force: true });
}
for (const problem of problems) {
  failures++;
  console.log('FAIL ' + problem);
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
