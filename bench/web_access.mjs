// What axe-core finds on the page at four moments of a run (the title, the material name
// prompt, the single-column result screen, the ended page), at a desktop size and in a phone's
// viewport: every rule violated, with its impact and the number of elements. Needs the built
// site and `npm ci`.
// Usage: node bench/web_access.mjs [SITE_DIR]
import { createRequire } from "node:module";
import { resolve } from "node:path";

import { boundRun, openBenchBrowser, waitForScreen } from "./web_bench_page.mjs";

const siteDir = resolve(process.argv[2] || "build-web/site");
const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

boundRun("web_access", 180);

// Each moment: the keys that lead to it from the one before and a text that shows it is there.
const moments = [
  ["title", "", "Written by Quennard, PE"],
  ["name prompt", "x", "Enter Material Name / Specification"],
  ["result screen", "A36\r29000000\r36000\rY\rC\rC-1\rY\r1\r120\r2\rY\r", "CRITICAL / ALLOWABLE COLUMN STRESSES"],
  ["ended page", " E2\r", "End"],
];

async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key === "\r") await page.keyboard.press("Enter");
    else await page.keyboard.type(key);
  }
}

async function violations(page) {
  await page.addScriptTag({ path: axePath });
  return page.evaluate(async () => {
    const result = await axe.run(document);
    return result.violations.map((rule) => ({ id: rule.id, impact: rule.impact, nodes: rule.nodes.length }));
  });
}

const site = await openBenchBrowser(siteDir);
let serious = 0;
try {
  for (const [device, viewport] of [["desktop 1366 x 768", { width: 1366, height: 768 }],
    ["phone 390 x 844", { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }]]) {
    const page = await site.newPage({ viewport });
    await page.goto(site.url, { waitUntil: "load" });
    for (const [name, keys, shown] of moments) {
      await typeKeys(page, keys);
      await waitForScreen(page, shown);
      if (name === "ended page") await page.waitForSelector("#ended:not([hidden])", { timeout: 10000 });
      const found = await violations(page);
      serious += found.filter((rule) => rule.impact === "serious" || rule.impact === "critical").length;
      const listed = found.map((rule) => `${rule.id} (${rule.impact}, ${rule.nodes} element${rule.nodes === 1 ? "" : "s"})`);
      console.log(`${device}, ${name}: ${listed.length === 0 ? "no violation" : listed.join(", ")}`);
    }
    await page.close();
  }
  console.log(`${serious} serious or critical violations in all`);
  process.exitCode = serious === 0 ? 0 : 1;
} finally {
  await site.close();
}
