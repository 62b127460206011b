// Plays the web version in Debian's Chromium as an 800 x 360 touch phone against the real server, and fails on
// any page error or console error.
//
//   node tests/web/play.mjs --server build/release/bin/crankels-server --site build/web/site [--shots DIR]
//
// It loads the site from `crankels-server serve --web`, finds the page a touch phone, waits for the main menu,
// taps it, finds that the saves written at the first start come back after a reload and that a second tab waits
// instead of taking the saves, plays the film at the first Play, and plays the first level by touch: a Crankel
// dragged, a pinch that zooms, a mutation bought with the DNA, the level won and its coins found in the store
// after a reload; then the game starts again with the network off. With --shots it keeps pictures of the game
// held sideways and upright, of the film and of the battle.
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { launch, options, phone, startServer } from './server.mjs';

const given = options(process.argv.slice(2));
const serverProgram = given.server;
const site = given.site;
const shots = given.shots;
const browserProgram = given.browser;

let failures = 0;
let passes = 0;
function check(name, ok, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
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

// The text the object at a path shows, once it shows one.
async function reads(page, path, timeout = 20000) {
  try {
    await page.waitForFunction((path) => Module.crankelsText(path) !== null, path, { timeout });
  } catch (error) {
    throw new Error(`${path} shows no text: ${error.message}`);
  }
  return page.evaluate((path) => Module.crankelsText(path), path);
}

// A whole number shown at a path ("1,250" reads 1250); NaN when the text holds none.
const number = (text) => Number.parseInt(String(text).replace(/[^0-9-]/g, ''), 10);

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
  const running = await startServer(serverProgram, site, scratch);
  server = running.server;
  const address = running.address;
  browser = await launch(browserProgram);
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
  const device = await page.evaluate(() => ({
    size: [window.innerWidth, window.innerHeight],
    ratio: window.devicePixelRatio,
    touches: navigator.maxTouchPoints,
    coarse: matchMedia('(pointer: coarse)').matches,
    touchEvents: 'ontouchstart' in window,
  }));
  check('the page is an 800 x 360 touch phone at twice the density',
        device.size[0] === 800 && device.size[1] === 360 && device.ratio === 2 && device.touches > 0 &&
          device.coarse && device.touchEvents, JSON.stringify(device));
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
  const coinsBefore = number(await reads(page, 'Info/Store/Panel/Money/Amount'));
  check('the store shows the coins', Number.isFinite(coinsBefore), String(coinsBefore));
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
  // The rooms, their floors on the screen, and which room a point on the screen stands in or walks to.
  const rooms = ['RoofLeft', 'RoofRight', 'GroundLeft', 'GroundRight', 'CellarLeft', 'CellarRight'];
  const gooRooms = [2, 3, 4, 5]; // Goo comes along the ground and through the cellar
  const floors = () => Promise.all(rooms.map((room) => reaches(page, `House/${room}/Drop`)));
  const roomOf = (point, floor) => {
    const away = (i) => Math.hypot(point[0] - floor[i][0], point[1] - floor[i][1]);
    return floor.reduce((best, _, i) => (away(i) < away(best) ? i : best), 0);
  };
  const standing = () => page.evaluate(() => Module.crankelsWhereEach('Crankels', '*'));
  const battleTouch = await context.newCDPSession(page);
  const finger = (type, points) => battleTouch.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  // A Crankel is picked up by a finger held on its body, carried over a room and let go above its floor.
  const drag = async (feet, room) => {
    const from = [feet[0], feet[1] - 25];
    const target = [room[0], room[1] - 30];
    await finger('touchStart', [{ x: from[0], y: from[1], id: 1 }]);
    await page.waitForTimeout(600);
    for (let step = 1; step <= 24; step++) {
      const t = step / 24;
      await finger('touchMove', [{ x: from[0] + (target[0] - from[0]) * t, y: from[1] + (target[1] - from[1]) * t, id: 1 }]);
      await page.waitForTimeout(100);
    }
    await page.waitForTimeout(600);
    await finger('touchEnd', []);
  };
  let floor = await floors();
  const taken = (await standing()).map((at) => roomOf(at, floor));
  const empty = gooRooms.find((room) => !taken.includes(room) && room !== roomOf(crankel, floor));
  await drag(crankel, floor[empty]);
  await page.waitForTimeout(2000);
  const walked = await page.evaluate(() => Module.crankelsWhere('Crankels/laser'));
  check('a dragged Crankel leaves its room', walked && (walked[0] !== crankel[0] || walked[1] !== crankel[1]),
        `${crankel} to ${walked}`);
  await reaches(page, 'Enemies/goo', 60000);
  check('a wave comes', true);
  if (shots) await page.screenshot({ path: join(shots, 'web-battle.png') });

  // Two fingers spread over the sky zoom the stage's camera in: the house's rooms stand further apart on the
  // screen. The view widens again by itself a few seconds later.
  const spread = () =>
    page.evaluate(() => {
      const a = Module.crankelsWhere('House/RoofLeft/Drop');
      const b = Module.crankelsWhere('House/CellarRight/Drop');
      return a && b ? Math.hypot(a[0] - b[0], a[1] - b[1]) : 0;
    });
  const wide = await spread();
  // The camera comes in by the fingers' spread times the frame's length, so a gesture moves it a few percent:
  // three of them, one after the other, as a player does, with the fingers held at the end of the last.
  let near = wide;
  for (let gesture = 0; gesture < 3; gesture++) {
    await finger('touchStart', [{ x: 340, y: 70, id: 1 }, { x: 460, y: 70, id: 2 }]);
    for (let step = 1; step <= 18; step++) {
      await finger('touchMove', [{ x: 340 - step * 10, y: 70, id: 1 }, { x: 460 + step * 10, y: 70, id: 2 }]);
      await page.waitForTimeout(40);
    }
    if (gesture < 2) await finger('touchEnd', []);
  }
  for (let wait = 0; wait < 10; wait++) {
    near = Math.max(near, await spread());
    await page.waitForTimeout(100);
  }
  await finger('touchEnd', []);
  check('a pinch zooms the camera in', wide > 0 && near > wide * 1.04, `rooms ${wide.toFixed(0)} px apart, then ${near.toFixed(0)}`);
  if (shots) await page.screenshot({ path: join(shots, 'web-pinch.png') });
  await page.waitForFunction((wide) => {
    const a = Module.crankelsWhere('House/RoofLeft/Drop');
    const b = Module.crankelsWhere('House/CellarRight/Drop');
    return a && b && Math.abs(Math.hypot(a[0] - b[0], a[1] - b[1]) - wide) < 2;
  }, wide, { timeout: 30000 });
  check('the view widens again after the pinch', true);

  // A mutation bought by touch: a tap on a Crankel opens the cards, a tap on the Flame Thrower's card mutates it
  // and pays its price from the DNA.
  const dna = async () => number(await reads(page, 'StageUI/Game/Currency/Pill/Value'));
  const card = 'StageUI/Game/Cards/Row/transf_card';
  let paid = null;
  for (let attempt = 0; attempt < 10 && paid === null; attempt++) {
    const at = await reaches(page, 'Crankels/laser');
    await page.touchscreen.tap(at[0], at[1] - 25);
    try {
      await reaches(page, card, 3000);
    } catch (error) {
      await page.waitForTimeout(1000); // walking, or hidden by a visitor: once it stands, it can be picked
      continue;
    }
    const cost = number(await reads(page, `${card}/Cost/Value`));
    const before = await dna();
    if (before < cost) {
      await page.waitForTimeout(2000);
      continue;
    }
    await tap(page, card);
    try {
      await reaches(page, 'Crankels/flame_thrower', 5000);
      paid = { cost, before, after: await dna() };
    } catch (error) {
      await page.waitForTimeout(1000);
    }
  }
  check('a tap on a Crankel and on a card mutates it', paid !== null);
  if (paid) {
    // A kill while the mutation is paid adds DNA of its own; the price is what the counter lost beyond that.
    check('the mutation is paid from the DNA', paid.after <= paid.before - paid.cost + 3 && paid.after < paid.before,
          `${paid.before} before, ${paid.after} after, the card cost ${paid.cost}`);
  }
  if (shots) await page.screenshot({ path: join(shots, 'web-mutated.png') });

  // The Crankels see off both waves, moved as a player would: each lane fights only the Crankel of its room, so one
  // that no visitor comes for is dragged to a room that visitors come for and no Crankel guards. The level is won,
  // and its coins are kept.
  const fightUntil = Date.now() + 240000;
  let moves = 0;
  while ((await page.evaluate(() => Module.crankelsWhere('StageUI/EndButtons/Row/Menu'))) === null) {
    if (Date.now() > fightUntil) throw new Error(`the level did not end in 4 minutes, with ${moves} Crankels moved`);
    floor = await floors();
    const guards = (await standing()).map((at) => ({ at, room: roomOf(at, floor) }));
    const threatened = new Set((await page.evaluate(() => Module.crankelsWhereEach('Enemies', '*'))).map((at) => roomOf(at, floor)));
    const open = [...threatened].find((room) => !guards.some((guard) => guard.room === room));
    const idle = guards.find((guard) => !threatened.has(guard.room));
    if (open !== undefined && idle) {
      await drag(idle.at, floor[open]);
      moves++;
      await page.waitForTimeout(3000); // while it walks there
    } else {
      await page.waitForTimeout(1000);
    }
  }
  const headline = await reads(page, 'StageUI/Headline');
  const bonus = number(await reads(page, 'StageUI/Bonus/Total/Value'));
  check('the level is won', headline === 'You did it!', `the headline says "${headline}"`);
  check('the win pays coins', bonus > 0, String(bonus));
  if (shots) await page.screenshot({ path: join(shots, 'web-won.png') });
  await tap(page, 'StageUI/EndButtons/Row/Menu');
  await reaches(page, 'Menu/LevelSelect/Stages/Stage1', 60000);

  // After a reload the menu's store shows the coins from before the level and the win's together.
  await page.reload();
  state = await started(page);
  check('the game starts again after the win', state === 'playing', state);
  await tap(page, 'Menu/Main/Play', 30000);
  await tap(page, 'Menu/Store', 40000);
  await reaches(page, 'Info/Store/Panel/Ready', 30000);
  const coinsAfter = number(await reads(page, 'Info/Store/Panel/Money/Amount'));
  check("the win's coins are there after a reload", coinsAfter === coinsBefore + bonus,
        `${coinsBefore} before, ${bonus} won, ${coinsAfter} shown`);
  if (shots) await page.screenshot({ path: join(shots, 'web-coins.png') });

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
