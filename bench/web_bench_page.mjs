// What the web benchmarks share: the built site served on a free loopback port and a headless
// chromium opened on it, optionally with the CPU slowed down through the DevTools protocol.
import puppeteer from "puppeteer-core";

import { serveSite } from "../scripts/serve_site.mjs";

// Nothing a benchmark does may hang: the whole run is bounded.
export function boundRun(name, seconds) {
  setTimeout(() => {
    console.error(`${name}: no result within ${seconds} s`);
    process.exit(1);
  }, seconds * 1000).unref();
}

export async function openBenchBrowser(siteDir) {
  const server = await serveSite(siteDir, 0);
  const browser = await puppeteer.launch({
    executablePath: process.env.BRELKO42_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  return {
    browser,
    url: `http://127.0.0.1:${server.address().port}/`,
    async newPage({ cpuSlowdown = 1, viewport = { width: 1366, height: 768 } } = {}) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      if (cpuSlowdown !== 1) {
        const cdp = await page.createCDPSession();
        await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpuSlowdown });
      }
      return page;
    },
    async close() {
      await browser.close();
      server.close();
    },
  };
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Waits until the program waits for a key, nothing typed is left and `text` is on the screen.
export async function waitForScreen(page, text, timeout = 30000) {
  await page.waitForFunction(
    (wanted) => {
      const state = document.documentElement.dataset.state;
      const screen = [...document.querySelectorAll("#screen-rows .row")].map((row) => row.textContent).join("\n");
      return (state === "waiting" || state === "ended") && brelkoPage.keysPending() === 0 && screen.includes(wanted);
    },
    { timeout, polling: 10 },
    text,
  );
}
