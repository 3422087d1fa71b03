// A 50 KB paste into the page at the material name prompt, as a user pastes a long text by
// mistake: how long until the program waits again with every key read, the longest task the
// browser's main thread ran meanwhile (long tasks are those over 50 ms), and how many times
// the bell rang. Needs the built site and `npm ci`.
// Usage: node bench/web_paste.mjs [SITE_DIR] [KILOBYTES]
import { resolve } from "node:path";

import { boundRun, openBenchBrowser, waitForScreen } from "./web_bench_page.mjs";

const siteDir = resolve(process.argv[2] || "build-web/site");
const kilobytes = Number(process.argv[3] || 50);
const limits = { totalMs: 1000, taskMs: 50, bells: 1 };

boundRun("web_paste", 120);

function watchLongTasks() {
  window.longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
  }).observe({ type: "longtask", buffered: true });
}

const site = await openBenchBrowser(siteDir);
try {
  const page = await site.newPage();
  await page.evaluateOnNewDocument(watchLongTasks);
  await page.goto(site.url, { waitUntil: "load" });
  await waitForScreen(page, "Written by Quennard, PE");
  await page.keyboard.type("x");
  await waitForScreen(page, "Enter Material Name / Specification");

  const text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ".repeat(1024).slice(0, kilobytes * 1024);
  const start = await page.evaluate((pasted) => {
    window.longTasks.length = 0;
    const bellsBefore = Number(document.documentElement.dataset.beeps || 0);
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    const at = performance.now();
    document.activeElement.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    return { at, bellsBefore };
  }, text);
  await waitForScreen(page, text.slice(0, 60), 60000);
  const result = await page.evaluate(() => ({
    at: performance.now(),
    bells: Number(document.documentElement.dataset.beeps || 0),
    longTasks: window.longTasks,
  }));
  // A long task still running when the screen settled is reported once it ends.
  await new Promise((done) => setTimeout(done, 200));
  const longTasks = await page.evaluate(() => window.longTasks);
  const totalMs = result.at - start.at;
  const longest = Math.max(0, ...longTasks);
  const bells = result.bells - start.bellsBefore;
  console.log(`site ${siteDir}`);
  console.log(`paste of ${text.length} characters at the name prompt`);
  console.log(`typed in ${totalMs.toFixed(0)} ms (limit ${limits.totalMs} ms)`);
  console.log(`longest task ${longest.toFixed(0)} ms, ${longTasks.length} tasks over 50 ms (limit ${limits.taskMs} ms)`);
  console.log(`bell rang ${bells} times (limit ${limits.bells})`);
  const met = totalMs <= limits.totalMs && longTasks.length === 0 && bells <= limits.bells;
  console.log(met ? "all within their limits" : "NOT within the limits");
  process.exitCode = met ? 0 : 1;
} finally {
  await site.close();
}
