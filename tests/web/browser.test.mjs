// The web build in Debian's chromium, headless, played by touch: the splash, the consent, the
// menu, the dish selection and the market, with the trace the page writes to the console
// checked as the desktop runner's is, the saved game checked after a reload, and a picture of
// each scene compared with the desktop build's.
//   node --test tests/web/     (after scripts/web --build-only and the desktop build)
// TADKA_WEB_SITE names the built page (build-web/site), TADKA_BIN the desktop binary,
// CHROMIUM the browser (else the chromium found on PATH).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";
import { serve } from "./serve.mjs";
import { readScript, playInPage } from "./player.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const site = process.env.TADKA_WEB_SITE || path.join(root, "build-web/site");
const tadka = process.env.TADKA_BIN || path.join(root, "build/tadka");
const shots = process.env.TADKA_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), "tadka-web-"));
const W = 1200, H = 800;  // the desktop runner's headless size, so pictures compare 1:1

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set CHROMIUM)");
}

let server, browser, base;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, "tadka.wasm")), `no web build in ${site}`);
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--disable-quic"];
  browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// One page of the game, with the trace lines it writes gathered as they come.
async function openGame(context, query) {
  const page = await context.newPage();
  const game = { page, trace: [], errors: [] };
  current = game;
  page.on("console", (m) => {
    const t = m.text();
    if (t.startsWith("{")) game.trace.push(JSON.parse(t));
    else if (m.type() === "error" && !/Failed to load resource/.test(t)) game.errors.push(t);
  });
  page.on("pageerror", (e) => game.errors.push(e.stack || e.message));
  game.fetched = [];
  page.on("response", (r) => {
    game.fetched.push(new URL(r.url()).pathname);
    if (r.status() >= 400 && !/favicon/.test(r.url())) game.errors.push(`${r.status()} ${r.url()}`);
  });
  game.cdp = await context.newCDPSession(page);
  game.loadedAt = Date.now();
  await page.goto(base + "?trace=1&seed=1" + (query || ""));
  return game;
}

const of = (game, type, fields = {}) =>
  game.trace.filter((l) => l.type === type &&
    Object.entries(fields).every(([k, v]) => l[k] === v));

let current = null;  // the page under test, pictured when a wait times out
async function until(what, fn, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) {
      if (current) {
        await current.page.screenshot({ path: path.join(shots, "timed-out.png") });
        fs.writeFileSync(path.join(shots, "timed-out.jsonl"),
                         current.trace.map((l) => JSON.stringify(l)).join("\n") + "\n");
      }
      const errors = current ? current.errors.join("; ") : "";
      throw new Error(`timed out waiting for ${what} (picture in ${shots}) ${errors}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Waits `seconds` of the game's own clock, which runs slower than the wall's when frames are
// slow (a frame counts at most 0.1 s).
async function waitGame(game, seconds) {
  const clock = () => game.page.evaluate(() => tadkaStats.seconds || 0);
  const from = await clock();
  await until(`${seconds} s of game time`, async () => (await clock()) - from >= seconds, 
              seconds * 1000 + 60000);
}

const waitScene = (game, name) =>
  until(`scene ${name}`, () => of(game, "scene", { name }).length > 0, 40000);

// Where the game has an object, in page pixels; null while it is missing or inactive.
async function locate(game, name) {
  return game.page.evaluate((n) => {
    const p = Module._malloc(24);  // three doubles
    const r = Module.ccall("tadka_locate", "number", ["string", "number"], [n, p]);
    const xy = { x: Module.getValue(p, "double"), y: Module.getValue(p + 8, "double") };
    Module._free(p);
    const c = document.getElementById("canvas").getBoundingClientRect();
    return r === 2 ? { x: c.left + xy.x, y: c.top + xy.y } : null;
  }, name);
}

const waitActive = (game, name) => until(`${name} to show`, () => locate(game, name));

async function touch(game, type, points) {
  await game.cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
}
async function tap(game, name) {
  const p = await waitActive(game, name);
  await touch(game, "touchStart", [p]);
  await game.page.waitForTimeout(60);
  await touch(game, "touchEnd", []);
}
async function drag(game, from, to, ms = 600) {
  const a = await waitActive(game, from), b = await waitActive(game, to);
  await touch(game, "touchStart", [a]);
  const steps = Math.round(ms / 20);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touch(game, "touchMove", [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }]);
    await game.page.waitForTimeout(20);
  }
  await touch(game, "touchEnd", []);
}

// Until every atlas page the scene asked for has arrived, and two frames more.
async function settled(game) {
  await until("the scene's pictures", () => game.page.evaluate(() => {
    const p = Module.tadkaPages;
    return p && Object.keys(p.ready).length === p.requested;
  }));
  await waitGame(game, 0.1);
}

// A full-screen ad that is up is closed as a player would: once its close control shows after
// the countdown, one tap on it.
const fullScreen = ["appopen", "interstitial", "rewarded"];
function adsUp(game) {
  const shown = of(game, "ad_event", { event: "displayed" }).filter((l) => fullScreen.includes(l.format));
  const hidden = of(game, "ad_event", { event: "hidden" }).filter((l) => fullScreen.includes(l.format));
  return shown.length - hidden.length;
}
async function closeFullScreenAd(game) {
  if (adsUp(game) <= 0) return;
  await tap(game, "ad close");
  await until("the ad to close", () => adsUp(game) <= 0);
}

function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }

// Mean difference of two pictures over 40x40-pixel blocks (0..255): animation, the loading
// bar's progress and the rasterisers' edges differ a little; a missing or misplaced picture
// or wrong colours differ a lot.
function blockDifference(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  const S = 40;
  let total = 0, n = 0;
  for (let by = 0; by + S <= a.height; by += S) {
    for (let bx = 0; bx + S <= a.width; bx += S) {
      for (let c = 0; c < 3; c++) {
        let sa = 0, sb = 0;
        for (let y = by; y < by + S; y++) {
          for (let x = bx; x < bx + S; x++) {
            const i = (y * a.width + x) * 4 + c;
            sa += a.data[i];
            sb += b.data[i];
          }
        }
        total += Math.abs(sa - sb) / (S * S);
        n++;
      }
    }
  }
  return total / n;
}

// The desktop build's picture of a scene a moment after it opens, as the golden one.
function desktopPicture(start, seconds, name) {
  const file = path.join(shots, `${name}-desktop.png`);
  const prefs = path.join(shots, `${name}-prefs.json`);
  fs.writeFileSync(prefs, '{"Consent": 1}');
  execFileSync(tadka, ["--headless", "--start", start, "--seed", "1", "--prefs", prefs,
                       "--seconds", String(seconds), "--screenshot", file],
               { stdio: "ignore", env: { ...process.env, TADKA_CACHE_DIR: "" } });
  return file;
}

async function compareWithDesktop(game, start, seconds, name, limit) {
  await settled(game);
  const web = path.join(shots, `${name}-web.png`);
  await game.page.screenshot({ path: web });
  const d = blockDifference(readPng(web), readPng(desktopPicture(start, seconds, name)));
  console.log(`# ${name}: mean block difference ${d.toFixed(1)} of 255`);
  assert.ok(d < limit, `${name} differs from the desktop's picture by ${d.toFixed(1)}`);
}

test("splash to the market by touch, and the saved game survives a reload", async () => {
  const context = await browser.newContext({ viewport: { width: W, height: H },
                                             deviceScaleFactor: 1, hasTouch: true });
  const game = await openGame(context);
  await waitScene(game, "SplashScene");
  const interactive = await game.page.evaluate(() => tadkaStats.firstFrame - tadkaStats.start);
  console.log(`# first frame ${interactive.toFixed(0)} ms after the page started`);
  await compareWithDesktop(game, "splash", 0.3, "01-splash", 12);
  // What a phone downloads before the first scene shows: the program, its file system and the
  // splash's atlas pages, as a server sends them compressed.
  const first = ["/tadka.wasm", "/tadka.js", "/tadka.data", "/index.html",
                 "/sound_worker.js", "/sounds.js", "/sounds.wasm",
                 ...game.fetched.filter((u) => u.endsWith(".png"))];
  const bytes = first.reduce((n, u) => n + zlib.gzipSync(fs.readFileSync(path.join(site, u)),
                                                          { level: 9 }).length, 0);
  console.log(`# first scene: ${(bytes / 1e6).toFixed(2)} MB compressed (${first.join(" ")})`);
  assert.ok(bytes <= 3e6, `the first scene needs ${bytes} bytes`);

  // The app-open ad comes up over the splash.
  await until("the app-open ad", () => of(game, "ad_event", { format: "appopen",
                                                             event: "displayed" }).length);
  await closeFullScreenAd(game);
  // The first visit asks for consent; the menu waits until it is given.
  await waitScene(game, "1. MainMenuScene");
  await tap(game, "ConsentAccept");
  await until("the consent to be stored", () => of(game, "prefs", { key: "Consent" }).length);
  await waitActive(game, "PlayButton");
  await waitGame(game, 5.8);  // the intro, until the play button takes taps
  const clicksBefore = of(game, "sound").length;
  await tap(game, "PlayButton");
  await waitScene(game, "2. SelectionScene");
  // One touch is one press: the button reacted once, not again for an imitated click.
  const clicks = game.trace.filter((l) => l.type === "sound").slice(clicksBefore)
                     .filter((l) => /button|click/i.test(JSON.stringify(l)));
  assert.ok(clicks.length <= 1, `one tap played ${clicks.length} clicks`);
  await waitGame(game, 1.5);
  await compareWithDesktop(game, "1", 1.5, "02-selection", 20);

  await tap(game, "DaalButton");
  await waitScene(game, "3. ShoppingScene");
  await waitGame(game, 1.2);
  await closeFullScreenAd(game);  // an interstitial on the way in
  await compareWithDesktop(game, "2", 1.2, "03-market", 20);
  for (const item of ["rice", "lentils", "red chilli powder", "salt"]) {
    await drag(game, item, "basket");
    await waitGame(game, 0.15);
  }
  await tap(game, "nextButton");
  await until("the cutting board to be asked for",
              () => of(game, "load_request", { name: "4. VegetableCuttingScene" }).length > 0);
  assert.deepEqual(of(game, "scene").map((l) => l.name).slice(0, 5),
                   ["SplashScene", "1. MainMenuScene", "LoadingScene", "2. SelectionScene",
                    "LoadingScene"]);
  assert.ok(of(game, "timescale").length > 0, "the consent stopped the menu's time");
  // Frames are numbered one by one and time follows them, as in the desktop trace.
  for (let i = 1; i < game.trace.length; i++)
    assert.ok(game.trace[i].frame >= game.trace[i - 1].frame, "frames go backwards");
  await until("the saved game to reach IndexedDB",
              () => game.page.evaluate(() => (Module.tadkaSynced || 0) > 0));
  assert.deepEqual(game.errors, []);

  // A reload keeps the consent: no prompt, so the menu's time never stops.
  await game.page.close();
  const again = await openGame(context);
  await waitScene(again, "1. MainMenuScene");
  const prefs = await again.page.evaluate(
      () => JSON.parse(FS.readFile("/data/prefs.json", { encoding: "utf8" })));
  assert.equal(prefs.Consent, 1);
  await waitActive(again, "PlayButton");
  await waitGame(again, 1.5);
  assert.equal(of(again, "timescale").length, 0, "the consent was asked for again");
  await context.close();
});

test("a phone held upright is asked to turn sideways, and the game fills the turned screen",
     async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 2, hasTouch: true });
  const game = await openGame(context);
  await waitScene(game, "SplashScene");
  const look = () => game.page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { turn: getComputedStyle(document.getElementById("turn")).display !== "none",
             w: r.width, h: r.height, pixels: document.getElementById("canvas").width };
  });
  assert.equal((await look()).turn, true, "no prompt to turn the phone held upright");
  await game.page.setViewportSize({ width: 844, height: 390 });
  await until("the prompt to go", async () => !(await look()).turn);
  const turned = await look();
  assert.equal(turned.h, 390, "the kitchen fills the turned screen's height");
  assert.equal(turned.w, 585);
  assert.equal(turned.pixels, 1170, "drawn in the phone's own pixels");
  assert.deepEqual(game.errors, []);
  await context.close();
});

// A WAV file's 16-bit samples.
function readWav(file) {
  const b = fs.readFileSync(file);
  for (let at = 12; at + 8 <= b.length; at += 8 + b.readUInt32LE(at + 4)) {
    if (b.toString("ascii", at, at + 4) === "data")
      return { length: b.readUInt32LE(at + 4) / 2, at: (i) => b.readInt16LE(at + 8 + 2 * i) };
  }
  throw new Error(`no samples in ${file}`);
}

// No sound is downloaded: the page's worker renders every clip, the menu music with the same
// samples as the desktop build's file, in time for the menu to play it.
test("the sounds are made in the page and the menu music plays", async () => {
  const context = await browser.newContext({ viewport: { width: W, height: H },
                                             deviceScaleFactor: 1, hasTouch: true });
  const game = await openGame(context, "&services=0");
  const sounds = path.join(path.dirname(tadka), "assets/sounds");
  const wav = readWav(path.join(sounds, "menuMusic.wav"));
  const probes = [0, 1, 4410, Math.floor(wav.length / 2), wav.length - 1];
  const music = await until("the menu music from the sound maker", () => game.page.evaluate((at) => {
    const b = Module.tadkaAudio && Module.tadkaAudio.byName && Module.tadkaAudio.byName.menuMusic;
    if (!b) return null;
    const d = b.getChannelData(0);
    const now = performance.now();
    return { ms: now - tadkaStats.start, sinceFirstFrame: now - tadkaStats.firstFrame,
             length: b.length, rate: b.sampleRate, samples: at.map((i) => d[i]) };
  }, probes));
  console.log(`# the menu music arrived ${music.ms.toFixed(0)} ms after the page started ` +
              `(${music.sinceFirstFrame.toFixed(0)} ms after its first frame)`);
  assert.equal(music.length, wav.length);
  assert.equal(music.rate, 44100);
  assert.deepEqual(music.samples, probes.map((i) => wav.at(i) / 32768));

  await waitScene(game, "1. MainMenuScene");
  await until("the menu music to play", () => game.page.evaluate(() => {
    const A = Module.tadkaAudio;
    return Object.values(A.voices).some((v) => v.src.buffer === A.byName.menuMusic);
  }));
  const clips = fs.readdirSync(sounds).filter((f) => f.endsWith(".wav")).length;
  await until(`all ${clips} clips`, () => game.page.evaluate(
      (n) => Module.tadkaAudio.arrived >= n, clips), 60000);
  assert.equal(await game.page.evaluate(() => Module.tadkaAudio.arrived), clips);
  assert.deepEqual(game.fetched.filter((u) => u.endsWith(".wav")), []);
  assert.deepEqual(game.errors, []);
  await context.close();
});

// The frame rate on the busiest stations, for the notes (printed, not a pass mark: speed is
// measured, and a loaded CI machine must not fail the run).
test("the busiest stations run in the browser", async () => {
  const context = await browser.newContext({ viewport: { width: W, height: H },
                                             deviceScaleFactor: 1, hasTouch: true });
  for (const [start, scene] of [["2", "3. ShoppingScene"], ["3", "4. VegetableCuttingScene"]]) {
    const game = await openGame(context, `&start=${start}&services=0`);
    await waitScene(game, scene);
    await settled(game);
    const fps = await game.page.evaluate(async () => {
      const from = tadkaStats.frameTimes.length;
      await new Promise((r) => setTimeout(r, 3000));
      const t = tadkaStats.frameTimes.slice(from);
      const work = tadkaStats.work.slice(from).sort((a, b) => a - b);
      const gaps = t.slice(1).map((v, i) => v - t[i]).sort((a, b) => a - b);
      return { fps: (t.length - 1) / ((t[t.length - 1] - t[0]) / 1000),
               p95: gaps[Math.floor(gaps.length * 0.95)],
               work: work[Math.floor(work.length / 2)] };
    });
    console.log(`# ${scene}: ${fps.fps.toFixed(1)} frames a second, 95% of frames within ` +
                `${fps.p95.toFixed(1)} ms; the game's own work ${fps.work.toFixed(1)} ms a frame (median)`);
    assert.ok(fps.fps > 0, `${scene} drew no frames`);
    assert.deepEqual(game.errors, []);
    await game.page.close();
  }
  await context.close();
});

// Daal with rice from the splash to the serving table, the desktop autoplay's own script
// played through the page by touch; the trace must tell the same story as the desktop's. The
// script is about four minutes of the game's clock; a page that stalls fails in ten.
test("dish 0 plays through by touch", { timeout: 10 * 60 * 1000 }, async () => {
  const context = await browser.newContext({ viewport: { width: W, height: H },
                                             deviceScaleFactor: 1, hasTouch: true });
  // The consent given on an earlier visit, as the script expects.
  const setup = await openGame(context, "&services=0");
  await waitScene(setup, "SplashScene");
  await setup.page.evaluate(() => {
    FS.writeFile("/data/prefs.json", '{"Consent": 1}');
    return new Promise((r) => FS.syncfs(false, r));
  });
  await setup.page.close();
  const game = await openGame(context, "&script=1");
  await until("the game to start", () => game.trace.length > 0);
  const commands = readScript(path.join(root, "scenarios/dish0.txt"));
  try {
    await game.page.evaluate(playInPage, commands);
  } finally {
    console.log(`# dish 0 reached ${of(game, "scene").map((l) => l.name).join(", ")}`);
    await game.page.screenshot({ path: path.join(shots, "dish0-end.png") });
    fs.writeFileSync(path.join(shots, "dish0-trace.jsonl"),
                     game.trace.map((l) => JSON.stringify(l)).join("\n") + "\n");
  }
  const scenes = of(game, "scene").map((l) => l.name).filter((n) => n !== "LoadingScene");
  assert.deepEqual(scenes, ["SplashScene", "1. MainMenuScene", "2. SelectionScene",
                            "3. ShoppingScene", "4. VegetableCuttingScene", "5. RiceBoilingScene",
                            "6. DaalMakingScene", "18. DecorationScene"]);
  const cheers = of(game, "sound", { op: "effect" }).filter((l) => l.clip.startsWith("cheer"));
  assert.equal(cheers.length, 4, "every station cheered once");
  assert.deepEqual(of(game, "log", { level: "error" }), []);
  assert.deepEqual(game.errors, []);
  await context.close();
});
