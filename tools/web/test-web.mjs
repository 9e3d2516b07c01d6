// Plays the browser build in headless Chromium as a player's browser would: serves the page
// with its isolation headers, lets the stand-in player win the first level, reads the trace the
// game prints to the console, takes a screenshot mid-build, hides the page and reloads to find
// the won level kept in IndexedDB; then taps with real touch events to start and play, listening
// to what the page's audio puts out; touches the first page while the loading canvas covers it;
// and looks at the page on a landscape screen.
//
//   node tools/web/test-web.mjs [PAGE_FOLDER] [--screenshot FILE] [--landscape-screenshot FILE]
//
// Prints one line per check ("ok" or "FAIL <what>: <why>"), the figures, and "N passed,
// N failed"; exits 1 when a check fails.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const args = process.argv.slice(2);
function option(name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
}
const screenshot = option("--screenshot", join(root, "build-web", "web-mid-build.png"));
const landscapeShot = option("--landscape-screenshot", join(root, "build-web", "web-landscape.png"));
const folder = args[0] || join(root, "build-web", "game", "game");
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
for (const [what, path] of [["Chromium", browserPath], ["the page", join(folder, "cranehouse.html")]]) {
  if (!existsSync(path)) {
    console.error(`test-web: no ${what} at ${path} (scripts/web/install-toolchain, then make web)`);
    process.exit(1);
  }
}

const results = [];
function check(name, ok, detail = "") {
  results.push(ok);
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// The server prints its address once it listens.
const port = 18000 + (process.pid % 1000);
const server = spawn("python3", [join(root, "scripts", "web", "serve"), folder, "--port", String(port)],
                     { stdio: ["ignore", "pipe", "inherit"] });
await new Promise((ready, fail) => {
  server.stdout.on("data", (chunk) => { if (String(chunk).includes("serving")) ready(); });
  server.on("exit", (code) => fail(new Error(`the server ended with ${code}`)));
});
const base = `http://127.0.0.1:${port}/cranehouse.html`;

const browser = await chromium.launch({
  executablePath: browserPath,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run"],
});

// Everything one page says: the trace lines (with the wall time each arrived), the other
// console lines, and the page's errors. `waitFor` resolves on the first trace line that
// matches, or with null after the time given.
function listen(page) {
  const heard = { trace: [], console: [], consoleMs: [], errors: [], started: Date.now() };
  const waiters = [];
  page.on("console", (message) => {
    const text = message.text();
    if (text.startsWith("{\"frame\"")) {
      const line = JSON.parse(text);
      line.ms = Date.now() - heard.started;
      heard.trace.push(line);
      for (const waiter of [...waiters]) if (waiter.match(line)) waiter.done(line);
    } else {
      heard.console.push(text);
      heard.consoleMs.push(Date.now() - heard.started);
      for (const waiter of [...waiters]) if (waiter.text && waiter.text(text)) waiter.done(text);
    }
  });
  page.on("pageerror", (error) => {
    heard.errors.push(error.message);
    for (const waiter of [...waiters]) waiter.done(null);
  });
  heard.restart = () => {
    heard.trace.length = 0;
    heard.started = Date.now();
  };
  const wait = (match, text, timeoutMs) => new Promise((resolveWait) => {
    const waiter = { match, text };
    const timer = setTimeout(() => waiter.done(null), timeoutMs);
    waiter.done = (value) => {
      clearTimeout(timer);
      waiters.splice(waiters.indexOf(waiter), 1);
      resolveWait(value);
    };
    waiters.push(waiter);
  });
  heard.waitFor = (match, timeoutMs) => {
    const already = heard.trace.find(match);
    return already ? Promise.resolve(already) : wait(match, null, timeoutMs);
  };
  heard.waitForText = (pattern, timeoutMs) => {
    const already = heard.console.find((text) => pattern.test(text));
    return already ? Promise.resolve(already) : wait(() => false, (text) => pattern.test(text), timeoutMs);
  };
  return heard;
}
async function eventually(test, timeoutMs) {
  for (const end = Date.now() + timeoutMs; !test(); await new Promise((r) => setTimeout(r, 100)))
    if (Date.now() > end) return false;
  return true;
}
const is = (event, fields = {}) => (line) =>
  line.event === event && Object.entries(fields).every(([key, value]) => line[key] === value);

// What IndexedDB holds of the data folder: the paths IDBFS stored.
function storedFiles(page) {
  return page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open("/libsdl");
    open.onerror = () => done([]);
    open.onsuccess = () => {
      const keys = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => done(keys.result.map(String));
      keys.onerror = () => done([]);
    };
  }));
}

// The stand-in plays the first level; the page is then hidden and reloaded.
async function winHideAndReload(context) {
  const page = await context.newPage();
  const heard = listen(page);
  let shot = false;
  page.on("console", (message) => {
    if (shot || !message.text().includes("\"block_landed\"")) return;
    if (heard.trace.filter(is("block_landed")).length !== 3) return;
    shot = true;
    page.screenshot({ path: screenshot }).catch(() => {});
  });
  await page.goto(`${base}?autoplay&trace`);
  const next = await heard.waitFor(is("level_generated", { level: 1 }), 180000);
  const tapToStart = heard.trace.find(is("page_shown", { page: "TapToStart" }));
  check("the tap-to-start page is shown", !!tapToStart,
        tapToStart ? `after ${tapToStart.ms} ms, frame ${tapToStart.frame}` : "never");
  const win = heard.trace.find(is("state_entered", { state: "Win" }));
  check("the first level is won", !!win);
  // The won level is committed in its frame, and the page writes it back to IndexedDB at once.
  const writtenAfterWin = () => !!win && heard.console.some((text, at) =>
    text.startsWith("saves written back (save committed)") && heard.consoleMs[at] >= win.ms);
  check("the win's save is written back", await eventually(writtenAfterWin, 5000));
  check("the win page is shown", heard.trace.some(is("page_shown", { page: "Win" })));
  check("the next level starts", !!next, next ? "" : `last trace line: ${JSON.stringify(heard.trace.at(-1))}`);
  const landings = heard.trace.filter(is("block_landed"));
  if (landings.length >= 2) {
    const a = landings[0], b = landings.at(-1);
    console.log(`frame time while playing: ${((b.ms - a.ms) / (b.frame - a.frame)).toFixed(1)} ms ` +
                `(${b.frame - a.frame} frames)`);
  }
  check("a screenshot was taken mid-build", shot && existsSync(screenshot), screenshot);

  // Headless Chromium never hides a page (another tab in front, a minimised window: both stay
  // "visible"), so the hide is what a browser does then: the state turns hidden, and the event.
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const written = await heard.waitForText(/^saves written back \(page hidden\)/, 15000);
  check("hiding the page writes the saves back", !!written, written ? "" : "nothing written within 15 s");
  const stored = await storedFiles(page);
  check("the save and the analytics journal are in IndexedDB",
        stored.some((file) => file.endsWith("/prefs.db")) &&
        stored.some((file) => file.endsWith("/analytics/events.jsonl")), stored.join(", "));

  heard.restart();
  await page.reload();
  const generated = await heard.waitFor(is("level_generated"), 60000);
  check("the won level survives a reload", !!generated && generated.level === 1,
        generated ? `level ${generated.level}` : "no level started");
  await page.close();
  return heard;
}

// Real touches: the first tap starts the level (and, being the page's first gesture, its
// sound), the second drops the block.
async function touchAndListen(context) {
  const page = await context.newPage();
  const heard = listen(page);
  await page.goto(`${base}?trace`);
  const shown = await heard.waitFor(is("page_shown", { page: "TapToStart" }), 60000);
  check("tap-to-start before any touch", !!shown);
  // A player taps what is on screen: the loading canvas goes first.
  if (heard.trace.some(is("loading_canvas", { shown: true })))
    await heard.waitFor(is("loading_canvas", { shown: false }), 20000);
  const before = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
  const box = await page.locator("#canvas").boundingBox();
  const cdp = await context.newCDPSession(page);
  const tap = async () => {
    const point = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  await tap();
  const playing = await heard.waitFor(is("state_entered", { state: "Gameplay" }), 20000);
  check("a touch starts the level", !!playing);
  const after = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
  check("the first touch starts the sound", after === "running", `audio ${before} before, ${after} after`);

  // The loudest sample the page's audio output carries, from an analyser on SDL's node.
  await page.evaluate(() => {
    const audio = Module.SDL2.audio;
    const analyser = Module.SDL2.audioContext.createAnalyser();
    audio.scriptProcessorNode.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    window.loudest = 0;
    setInterval(() => {
      analyser.getFloatTimeDomainData(samples);
      for (const sample of samples) window.loudest = Math.max(window.loudest, Math.abs(sample));
    }, 20);
  });
  await page.waitForTimeout(1500);
  await tap();
  const thrown = await heard.waitFor(is("block_thrown"), 20000);
  check("a second touch drops the block", !!thrown);
  const landed = await heard.waitFor(is("block_landed"), 20000);
  const loudest = await page.evaluate(() => window.loudest);
  const sounds = heard.trace.filter(is("sound")).map((line) => line.clip);
  check("the game is heard: its audio output is not silent", loudest > 0.01,
        `loudest sample ${loudest.toFixed(3)}, sounds ${sounds.join(" ")}${landed ? "" : ", no landing"}`);
  await page.close();
  return heard;
}

// A touch made in the frame the first page is shown, while the loading canvas may still cover
// it (it stays a moment so as not to flash): the page sees it, or the canvas goes at once and
// the page takes the next touch; never lost, and never a level started behind the canvas. The
// touch is dispatched from inside the page as the trace line is printed: a driver's round trip
// takes longer than the canvas stays.
async function touchUnderTheLoadingCanvas(context) {
  const page = await context.newPage();
  const heard = listen(page);
  await page.addInitScript(() => {
    const print = console.log.bind(console);
    let touched = false;
    console.log = (...parts) => {
      print(...parts);
      if (touched || !String(parts[0]).includes('"page_shown","page":"TapToStart"')) return;
      touched = true;
      const canvas = document.getElementById("canvas");
      const box = canvas.getBoundingClientRect();
      const touch = new Touch({ identifier: 1, target: canvas, clientX: box.left + box.width / 2,
                                clientY: box.top + box.height * 0.6 });
      const send = (type, touches) => canvas.dispatchEvent(new TouchEvent(type, {
        bubbles: true, cancelable: true, touches, targetTouches: touches, changedTouches: [touch] }));
      send("touchstart", [touch]);
      send("touchend", []);
      print("touched under the loading canvas");
    };
  });
  await page.goto(`${base}?trace`);
  const touched = await heard.waitForText(/^touched under the loading canvas/, 60000);
  const shown = heard.trace.find(is("page_shown", { page: "TapToStart" }));
  const covered = !!shown && heard.trace.some((line) => line.event === "loading_canvas" &&
    line.shown && line.frame <= shown.frame) && !heard.trace.some((line) =>
    line.event === "loading_canvas" && !line.shown && line.frame <= shown.frame);
  const answer = await heard.waitFor((line) => is("state_entered", { state: "Gameplay" })(line) ||
                                     is("loading_canvas", { shown: false })(line), 20000);
  const playing = heard.trace.find(is("state_entered", { state: "Gameplay" }));
  if (covered) {
    // The touch reaches the game in the next frame; left alone the canvas stays longer.
    check("a touch on the loading canvas over the first page takes the canvas away",
          !!touched && !!answer && answer.event === "loading_canvas" && answer.frame <= shown.frame + 1,
          answer ? `${answer.event} at frame ${answer.frame}, page at frame ${shown.frame}` : "nothing");
    check("it starts no level behind the canvas", !playing);
    const box = await page.locator("#canvas").boundingBox();
    const cdp = await context.newCDPSession(page);
    const point = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    check("the next touch starts the level",
          !!(await heard.waitFor(is("state_entered", { state: "Gameplay" }), 20000)));
  } else {
    check("a touch in the first page's first frame starts the level (no loading canvas over it)",
          !!touched && !!playing);
  }
  await page.close();
  return heard;
}

// Portrait on a landscape screen: the canvas stands in the middle at 9:16, its drawing buffer
// the size it has on screen times the pixel ratio, and it follows a resize.
async function landscape(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const heard = listen(page);
  await page.goto(`${base}?trace`);
  await heard.waitFor(is("page_shown", { page: "TapToStart" }), 60000);
  const sizes = () => page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return { left: box.left, width: box.width, height: box.height,
             bufferWidth: canvas.width, bufferHeight: canvas.height };
  });
  const wide = await sizes();
  const describe = (s) => `${s.width}x${s.height} at x ${s.left}, buffer ${s.bufferWidth}x${s.bufferHeight}`;
  check("on a landscape screen the game stands portrait in the middle",
        wide.height === 720 && Math.abs(wide.width - 720 * 9 / 16) <= 1 &&
        Math.abs(wide.left - (1280 - wide.width) / 2) <= 1, describe(wide));
  check("the drawing buffer is the canvas times the pixel ratio",
        wide.bufferWidth === Math.round(wide.width * 2) && wide.bufferHeight === 1440, describe(wide));
  await page.waitForTimeout(1000);
  await page.screenshot({ path: landscapeShot });
  await page.setViewportSize({ width: 400, height: 800 });
  // The buffer follows in the game's next frame, which a loaded machine may take a while to run.
  let narrow = await sizes();
  const followed = () => narrow.bufferWidth === 800 && narrow.bufferHeight === 1600;
  for (const end = Date.now() + 10000; !followed() && Date.now() < end;) {
    await page.waitForTimeout(100);
    narrow = await sizes();
  }
  check("the canvas follows a resize", followed(), describe(narrow));
  await context.close();
  return heard;
}

const visits = [];
try {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  visits.push(await winHideAndReload(context));
  visits.push(await touchAndListen(context));
  visits.push(await touchUnderTheLoadingCanvas(context));
  visits.push(await landscape(browser));
} catch (error) {
  check("the browser test ran to its end", false, error.message);
} finally {
  await browser.close();
  server.kill();
}
const errors = visits.flatMap((heard) => heard.errors);
check("no page error", errors.length === 0, errors.join("; "));
const blocking = visits.flatMap((heard) => heard.console).filter((text) => /Blocking on the main thread/.test(text));
check("nothing blocks the page's thread", blocking.length === 0, blocking.join("; "));

const passed = results.filter(Boolean).length;
const failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
