// The calculator view's figures: the site's size gzip-compressed; the time from navigation
// until each view can be used (the title on the text screen, the first results in the
// calculator), with the CPU slowed four times, both when the page has them and when the frame
// that shows them has been rendered; and how long a typed key in a field takes to bring new
// results and a new curve, against the next animation frame. Needs the built site and
// `npm ci`.
// Usage: node bench/web_calculator_speed.mjs [SITE_DIR] [LOADS]
import { readdir, readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { cpus, loadavg } from "node:os";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

import { serveSite } from "../scripts/serve_site.mjs";

const siteDir = resolve(process.argv[2] || "build-web/site");
const loads = Number(process.argv[3] || 10);
const unthrottledLoads = 6;
const keys = 40;
const throttling = 4;
const limits = { gzipKB: 150, usableMs: 300, frameMs: 16 };

// Nothing here may hang: the whole run is bounded.
setTimeout(() => {
  console.error("web_calculator_speed: no result within 240 s");
  process.exit(1);
}, 240000).unref();

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function siteGzip() {
  let gzip = 0;
  for (const name of await readdir(siteDir)) gzip += gzipSync(await readFile(join(siteDir, name)), { level: 9 }).length;
  return gzip;
}

// Records, for every keydown, when it happened, when the results and the curve had both
// changed after it, and when the next animation frame's callbacks ran. A key that leaves the
// curve as it was (a column outside the curve's range before and after it has no mark to
// move) waits for its results alone.
function watchFields() {
  window.fieldTimes = [];
  // The page's long frames (over 50 ms, as the first frames of a visit are): the end of the
  // first one rendered after a view's mark is when that view is on the screen.
  window.renderedFrames = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.renderStart > 0) window.renderedFrames.push({ renderStart: entry.renderStart, end: entry.startTime + entry.duration });
    }
  }).observe({ type: "long-animation-frame", buffered: true });
  let curveBefore = null;
  // On the window, before the page's own capture of the calculator's keys.
  window.addEventListener("keydown", () => {
    const entry = { down: performance.now(), results: null, curve: null, frame: null, curveKept: false };
    window.fieldTimes.push(entry);
    curveBefore ??= document.getElementById("calc-curve").innerHTML;
    // When the next frame's callbacks run: the frame's own time stamp is the display's
    // tick, which on a busy machine lies before the task that took the key.
    requestAnimationFrame(() => {
      entry.frame = performance.now();
      const curveNow = document.getElementById("calc-curve").innerHTML;
      entry.curveKept = entry.curve === null && curveNow === curveBefore;
      curveBefore = curveNow;
    });
  }, true);
  document.addEventListener("DOMContentLoaded", () => {
    new MutationObserver((mutations) => {
      const now = performance.now();
      for (const mutation of mutations) {
        const target = mutation.target.nodeType === Node.ELEMENT_NODE ? mutation.target : mutation.target.parentElement;
        const key = target?.closest("#calc-results") ? "results" : target?.closest("#calc-curve") ? "curve" : null;
        if (key) for (const entry of window.fieldTimes) if (entry[key] === null) entry[key] = now;
      }
    }).observe(document.getElementById("calculator-view"), { subtree: true, characterData: true, childList: true, attributes: true });
  });
}

// Milliseconds from navigation to the mark and to the end of the first frame rendered after
// it, at the throttled CPU. A shown time is null when that frame was not a long one.
async function visit(page, address, mark) {
  await page.goto("about:blank");
  await page.goto(address, { waitUntil: "domcontentloaded" });
  const found = await page.waitForFunction((name) => {
    const at = performance.getEntriesByName(name)[0]?.startTime;
    if (at === undefined) return false;
    const frame = window.renderedFrames.find((entry) => entry.renderStart >= at);
    if (frame) return { at, shown: frame.end };
    return performance.now() > at + 2000 ? { at, shown: null } : false;
  }, { timeout: 20000, polling: 5 }, mark);
  return found.jsonValue();
}

// The views' visits taken in turns, so that a change in the machine's load meanwhile falls on
// every view alike.
async function timeToMarks(page, cdp, views, rate, visits) {
  const times = views.map(() => ({ ready: [], shown: [] }));
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  for (let load = 0; load < visits; ++load) {
    for (const [index, { address, mark }] of views.entries()) {
      const found = await visit(page, address, mark);
      times[index].ready.push(found.at);
      if (found.shown !== null) times[index].shown.push(found.shown);
    }
  }
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  return times;
}

// The load average over the last minute, and the share of the CPUs idle over a second: the
// figures of a busy machine are not those of an idle one.
async function machineState() {
  const ticks = () => cpus().reduce((sum, cpu) => ({
    idle: sum.idle + cpu.times.idle,
    all: sum.all + Object.values(cpu.times).reduce((a, b) => a + b, 0),
  }), { idle: 0, all: 0 });
  const before = ticks();
  await new Promise((done) => setTimeout(done, 1000));
  const after = ticks();
  const idle = (100 * (after.idle - before.idle)) / Math.max(1, after.all - before.all);
  return `load average ${loadavg()[0].toFixed(2)}, ${idle.toFixed(0)} % idle`;
}

async function fieldDelays(page, rate) {
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await page.focus("#calc-L");
  await page.$eval("#calc-L", (input) => input.select());
  await page.evaluate(() => { window.fieldTimes.length = 0; });
  for (let key = 0; key < keys; ++key) {
    // Lengths from 1 to 4 digits, so KL/r walks across the short and the slender part.
    if (key % 4 === 0) await page.$eval("#calc-L", (input) => input.select());
    await page.keyboard.type(String((key * 7) % 10));
    await page.waitForFunction(() => window.fieldTimes.at(-1)?.frame !== null, { timeout: 5000, polling: "raf" });
  }
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const times = await page.evaluate(() => window.fieldTimes);
  const shownAt = (entry) => (entry.curveKept ? entry.results : Math.max(entry.results, entry.curve));
  const delays = times.map((entry) => shownAt(entry) - entry.down);
  const beforeFrame = times.filter((entry) => entry.results !== null && (entry.curveKept || entry.curve !== null) &&
    shownAt(entry) <= entry.frame).length;
  return { delays, beforeFrame };
}

const gzip = await siteGzip();
const server = await serveSite(siteDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.BRELKO42_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
});
try {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await page.evaluateOnNewDocument(watchFields);
  // The service worker would serve the second and later loads from its cache: the figures
  // are those of a first visit.
  await cdp.send("Network.setBypassServiceWorker", { bypass: true });
  const stateBefore = await machineState();
  const views = [
    { address: `${origin}/#screen`, mark: "brelko42-title" },
    { address: `${origin}/#calculator`, mark: "brelko42-calculator-ready" },
  ];
  // The same visits at the machine's own speed: what the throttled figures are four times
  // of, and so how fast the machine was while they were taken.
  const [screenFast, calculatorFast] = await timeToMarks(page, cdp, views, 1, unthrottledLoads);
  const [screen, calculator] = await timeToMarks(page, cdp, views, throttling, loads);
  const stateAfter = await machineState();
  await page.goto(`${origin}/#calculator?E=29000&Fy=36&unit=ksi&K=1&L=120&r=2`, { waitUntil: "load" });
  await page.waitForSelector("#calculator-view[data-ready=yes][data-table=shown]");
  const fast = await fieldDelays(page, 1);
  const slow = await fieldDelays(page, throttling);

  const ms = (values) => `median ${median(values).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;
  console.log(`site ${siteDir}: gzip ${(gzip / 1024).toFixed(1)} KB (limit ${limits.gzipKB} KB)`);
  console.log(`machine: before the visits ${stateBefore}; after them ${stateAfter}`);
  // Unthrottled, a view's first frame is often shorter than a long one and has no time here.
  const fastMs = (times) => `in the page ${ms(times.ready)}` +
    (times.shown.length === unthrottledLoads ? `, on the screen ${ms(times.shown)}` : "");
  console.log(`unthrottled, over ${unthrottledLoads} first visits of each view in turns: #screen ${fastMs(screenFast)}; ` +
    `#calculator ${fastMs(calculatorFast)}`);
  console.log(`at ${throttling}x CPU throttling, over ${loads} first visits of each view in turns (limit ${limits.usableMs} ms):`);
  const shownMs = (times) => (times.shown.length ? `${ms(times.shown)}` : "no long frame") +
    (times.shown.length < loads ? ` (${loads - times.shown.length} visits without a long frame)` : "");
  console.log(`  #screen, navigation to the title: in the page ${ms(screen.ready)}; on the screen ${shownMs(screen)}`);
  console.log(`  #calculator, navigation to the first results: in the page ${ms(calculator.ready)}; on the screen ${shownMs(calculator)}`);
  for (const [name, found] of [["unthrottled", fast], [`${throttling}x throttled`, slow]]) {
    console.log(`key in a field to new results and curve, ${name}: ${ms(found.delays)}; ` +
      `${found.beforeFrame} of ${keys} keys before the next animation frame (limit ${limits.frameMs} ms)`);
  }
  // A view is usable once it is on the screen.
  const usable = (times) => times.shown.length === loads && median(times.shown) <= limits.usableMs;
  const met = gzip / 1024 <= limits.gzipKB && usable(screen) && usable(calculator) &&
    fast.beforeFrame === keys && Math.max(...fast.delays) <= limits.frameMs;
  console.log(met ? "all within their limits" : "NOT within the limits");
  process.exitCode = met ? 0 : 1;
} finally {
  await browser.close();
  server.close();
}
