// The web page's figures: the site's size gzip-compressed, the time from navigation to the
// title on the screen (as it is and with the CPU four times slower, as on a cheap phone), and
// how long a typed key takes to reach the grid, against the next animation frame. Needs the
// built site and `npm ci`.
// Usage: node bench/web_speed.mjs [SITE_DIR] [LOADS]
import { readdir, readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { boundRun, median, openBenchBrowser } from "./web_bench_page.mjs";

const siteDir = resolve(process.argv[2] || "build-web/site");
const loads = Number(process.argv[3] || 20);
const keys = 40;
const limits = { gzipKB: 400, titleMs: 300 };

const slowdown = 4;

boundRun("web_speed", 240);

async function siteSize() {
  let raw = 0;
  let gzip = 0;
  const files = [];
  for (const name of (await readdir(siteDir)).sort()) {
    const bytes = await readFile(join(siteDir, name));
    const compressed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += compressed;
    files.push(`${name} ${bytes.length} (${compressed} gzip)`);
  }
  return { raw, gzip, files };
}

// Records, for every keydown, when it happened, when the grid next changed and when the next
// animation frame began.
function watchKeys() {
  window.keyTimes = [];
  document.addEventListener("keydown", () => {
    const entry = { down: performance.now(), shown: null, frame: null };
    window.keyTimes.push(entry);
    requestAnimationFrame((frameTime) => { entry.frame = frameTime; });
  }, true);
  document.addEventListener("DOMContentLoaded", () => {
    new MutationObserver(() => {
      const now = performance.now();
      for (const entry of window.keyTimes) if (entry.shown === null) entry.shown = now;
    }).observe(document.getElementById("screen-rows"), { subtree: true, characterData: true, childList: true });
  });
}

// The time from navigation to the title's mark, over `loads` loads.
async function titleTimes(page, url) {
  const times = [];
  for (let load = 0; load < loads; ++load) {
    await page.goto(url, { waitUntil: "domcontentloaded" });
    const mark = await page.waitForFunction(
      () => performance.getEntriesByName("brelko42-title")[0]?.startTime,
      { timeout: 20000, polling: 5 },
    );
    times.push(await mark.jsonValue());
  }
  return times;
}

const size = await siteSize();
const site = await openBenchBrowser(siteDir);
try {
  const slowPage = await site.newPage({ cpuSlowdown: slowdown });
  const slowTitleTimes = await titleTimes(slowPage, site.url);
  await slowPage.close();
  const page = await site.newPage();
  await page.evaluateOnNewDocument(watchKeys);
  const titleTimesAsIs = await titleTimes(page, site.url);

  await page.keyboard.type("x");
  await page.waitForFunction(() => document.getElementById("screen-rows").textContent.includes("Enter Material Name"), { timeout: 10000 });
  await page.evaluate(() => { window.keyTimes.length = 0; });
  for (let key = 0; key < keys; ++key) {
    await page.keyboard.type(String.fromCharCode(97 + (key % 26)));
    await page.waitForFunction(() => window.keyTimes.at(-1)?.frame !== null, { timeout: 5000, polling: "raf" });
  }
  const keyTimes = await page.evaluate(() => window.keyTimes);
  const delays = keyTimes.map((entry) => entry.shown - entry.down);
  const beforeFrame = keyTimes.filter((entry) => entry.shown !== null && entry.shown <= entry.frame).length;

  console.log(`site ${siteDir}`);
  for (const line of size.files) console.log(`  ${line}`);
  console.log(`size: ${(size.raw / 1024).toFixed(1)} KB, gzip ${(size.gzip / 1024).toFixed(1)} KB (limit ${limits.gzipKB} KB)`);
  console.log(`title after navigation: median ${median(titleTimesAsIs).toFixed(1)} ms, worst ${Math.max(...titleTimesAsIs).toFixed(1)} ms over ${loads} loads (limit ${limits.titleMs} ms)`);
  console.log(`title after navigation, CPU ${slowdown} times slower: median ${median(slowTitleTimes).toFixed(1)} ms, worst ${Math.max(...slowTitleTimes).toFixed(1)} ms over ${loads} loads`);
  console.log(`key to grid: median ${median(delays).toFixed(2)} ms, worst ${Math.max(...delays).toFixed(2)} ms; ${beforeFrame} of ${keys} keys on the grid before the next animation frame`);
  const met = size.gzip / 1024 <= limits.gzipKB && median(titleTimesAsIs) <= limits.titleMs && beforeFrame === keys;
  console.log(met ? "all within their limits" : "NOT within the limits");
  process.exitCode = met ? 0 : 1;
} finally {
  await site.close();
}
