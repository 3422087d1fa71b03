// The web page's three figures: the site's size gzip-compressed, the time from navigation to
// the title on the screen, and how long a typed key takes to reach the grid, against the next
// animation frame. Needs the built site and `npm ci`.
// Usage: node bench/web_speed.mjs [SITE_DIR] [LOADS]
import { readdir, readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

import { serveSite } from "../scripts/serve_site.mjs";

const siteDir = resolve(process.argv[2] || "build-web/site");
const loads = Number(process.argv[3] || 20);
const keys = 40;
const limits = { gzipKB: 400, titleMs: 300 };

// Nothing here may hang: the whole run is bounded.
setTimeout(() => {
  console.error("web_speed: no result within 120 s");
  process.exit(1);
}, 120000).unref();

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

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
    }).observe(document.getElementById("screen"), { subtree: true, characterData: true, childList: true });
  });
}

const size = await siteSize();
const server = await serveSite(siteDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.BRELKO42_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
});
try {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchKeys);
  const titleTimes = [];
  for (let load = 0; load < loads; ++load) {
    await page.goto(url, { waitUntil: "domcontentloaded" });
    const mark = await page.waitForFunction(
      () => performance.getEntriesByName("brelko42-title")[0]?.startTime,
      { timeout: 10000, polling: 5 },
    );
    titleTimes.push(await mark.jsonValue());
  }

  await page.keyboard.type("x");
  await page.waitForFunction(() => document.getElementById("screen").textContent.includes("Enter Material Name"), { timeout: 10000 });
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
  console.log(`title after navigation: median ${median(titleTimes).toFixed(1)} ms, worst ${Math.max(...titleTimes).toFixed(1)} ms over ${loads} loads (limit ${limits.titleMs} ms)`);
  console.log(`key to grid: median ${median(delays).toFixed(2)} ms, worst ${Math.max(...delays).toFixed(2)} ms; ${beforeFrame} of ${keys} keys on the grid before the next animation frame`);
  const met = size.gzip / 1024 <= limits.gzipKB && median(titleTimes) <= limits.titleMs && beforeFrame === keys;
  console.log(met ? "all within their limits" : "NOT within the limits");
  process.exitCode = met ? 0 : 1;
} finally {
  await browser.close();
  server.close();
}
