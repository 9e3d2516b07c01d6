// Plays the browser build in headless Chromium as a player's browser would: serves the page
// with its isolation headers, lets the stand-in player win the first level, reads the trace
// the game prints to the console, takes a screenshot mid-build, and reloads to see that the
// won level was saved.
//
//   node tools/web/test-web.mjs [PAGE_FOLDER] [--screenshot FILE]
//
// Prints "N passed, N failed" and exits 1 when a check fails.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const args = process.argv.slice(2);
const shotAt = args.indexOf("--screenshot");
const screenshot = shotAt >= 0 ? args.splice(shotAt, 2)[1] : join(root, "build-web", "web-mid-build.png");
const folder = args[0] || join(root, "build-web", "game", "game");
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
if (!existsSync(browserPath)) {
  console.error(`test-web: no Chromium at ${browserPath} (set CHROMIUM, or run scripts/web/install-toolchain)`);
  process.exit(1);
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

// One page visit: the trace lines as they come, with the wall time each arrived.
async function visit(page, query, until, timeoutMs) {
  const trace = [];
  const errors = [];
  const started = Date.now();
  let resolveDone;
  const done = new Promise((r) => (resolveDone = r));
  page.removeAllListeners("console");
  page.removeAllListeners("pageerror");
  page.on("console", (message) => {
    const text = message.text();
    if (text.startsWith("{\"frame\"")) {
      const line = JSON.parse(text);
      line.ms = Date.now() - started;
      trace.push(line);
      if (until(line, trace)) resolveDone();
    }
  });
  page.on("pageerror", (error) => { errors.push(error.message); resolveDone(); });
  await page.goto(`${base}?${query}`);
  await Promise.race([done, new Promise((r) => setTimeout(r, timeoutMs))]);
  return { trace, errors };
}

try {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  let shot = false;
  const first = await visit(page, "autoplay&trace", (line, trace) => {
    if (!shot && line.event === "block_landed" && trace.filter((l) => l.event === "block_landed").length === 3) {
      shot = true;
      page.screenshot({ path: screenshot }).catch(() => {});
    }
    return line.event === "level_generated" && line.level === 1;
  }, 180000);
  const events = first.trace.map((l) => l.event);
  check("no page error", first.errors.length === 0, first.errors.join("; "));
  const tapToStart = first.trace.find((l) => l.event === "page_shown" && l.page === "TapToStart");
  check("the tap-to-start page is shown", !!tapToStart,
        tapToStart ? `after ${tapToStart.ms} ms, frame ${tapToStart.frame}` : "");
  const win = first.trace.find((l) => l.event === "state_entered" && l.state === "Win");
  check("the first level is won", !!win);
  check("the win page is shown", first.trace.some((l) => l.event === "page_shown" && l.page === "Win"));
  check("the next level starts", events.includes("level_generated") &&
        first.trace.some((l) => l.event === "level_generated" && l.level === 1));
  const landings = first.trace.filter((l) => l.event === "block_landed");
  if (landings.length >= 2) {
    const a = landings[0], b = landings[landings.length - 1];
    console.log(`frame time while playing: ${((b.ms - a.ms) / (b.frame - a.frame)).toFixed(1)} ms ` +
                `(${b.frame - a.frame} frames)`);
  }
  check("a screenshot was taken mid-build", shot && existsSync(screenshot), screenshot);

  // The page writes its saves back every second; then a fresh visit starts on level 1.
  await page.waitForTimeout(2500);
  const second = await visit(page, "autoplay&trace", (line) => line.event === "level_generated",
                             60000);
  const generated = second.trace.find((l) => l.event === "level_generated");
  check("the won level survives a reload", !!generated && generated.level === 1,
        generated ? `level ${generated.level}` : "no level started");
} finally {
  await browser.close();
  server.kill();
}

const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
