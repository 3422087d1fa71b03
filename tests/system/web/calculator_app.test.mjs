// The site as an app, in headless chromium through puppeteer: chromium finds nothing that stops
// installing it, and the installed app opens at the calculator; a new build of the site, once the
// browser has found it, replaces the copy kept for offline use, so the next load (and the next
// one offline) is the new build.
import assert from "node:assert/strict";
import { cp, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { serveSite } from "../../../scripts/serve_site.mjs";
import { CalculatorPage, close, launch, siteDir } from "./calculator_page.mjs";

let site;
let copyDir;

before(async () => {
  site = await launch();
  copyDir = await mkdtemp(join(tmpdir(), "brelko42-site-"));
});

after(async () => {
  if (site) await close(site);
  if (copyDir) await rm(copyDir, { recursive: true, force: true });
});

test("chromium can install the page as an app, which opens at the calculator", { timeout: 60000 }, async () => {
  const calculator = await CalculatorPage.open(site, "#screen");
  await calculator.page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await calculator.page.createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const manifest = await cdp.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, [], "the manifest is read without errors");
  const start = new URL(JSON.parse(manifest.data).start_url, manifest.url);
  await calculator.go(start.href);
  const shown = await calculator.page.evaluate(() => ({
    calculator: document.getElementById("calc-form").checkVisibility(),
    screen: document.getElementById("screen-rows").checkVisibility(),
  }));
  assert.deepEqual(shown, { calculator: true, screen: false }, `the app's start ${start.hash} shows the calculator`);
  await calculator.page.close();
});

// A build differs from the one before in its files and in the version the service worker
// carries (a digest of them, the only long hexadecimal word in the worker).
async function makeNewBuild(folder, title) {
  const index = join(folder, "index.html");
  const page = await readFile(index, "utf8");
  assert.ok(page.includes("<title>brelko42</title>"), "the page's title as the build writes it");
  await writeFile(index, page.replace("<title>brelko42</title>", `<title>${title}</title>`));
  const workerFile = join(folder, "site-worker.js");
  const worker = await readFile(workerFile, "utf8");
  const versions = new Set(worker.match(/\b[0-9a-f]{16,64}\b/g));
  assert.equal(versions.size, 1, "one version in the worker");
  const [version] = versions;
  await writeFile(workerFile, worker.replaceAll(version, [...version].reverse().join("")));
}

test("a new build replaces the kept copy: the next load and the next one offline show it", { timeout: 120000 }, async () => {
  await cp(siteDir, copyDir, { recursive: true });
  assert.ok((await readdir(copyDir)).includes("site-worker.js"));
  const server = await serveSite(copyDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const page = await site.browser.newPage();
  try {
    await page.goto(`${origin}/#calculator`, { waitUntil: "load" });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
    const keptBefore = await page.evaluate(() => caches.keys());

    await makeNewBuild(copyDir, "brelko42, the next build");
    // The browser looks for a new worker on its own schedule; the page asks now, as the
    // browser would at a later visit.
    const taken = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const incoming = registration.installing || registration.waiting;
      if (!incoming) return "no new worker";
      const activated = new Promise((done) => incoming.addEventListener("statechange", () => incoming.state === "activated" && done()));
      const waited = new Promise((done) => setTimeout(done, 15000));
      await Promise.race([activated, waited]);
      return incoming.state;
    });
    assert.equal(taken, "activated", "the new build's worker takes over");
    await page.reload({ waitUntil: "load" });
    assert.equal(await page.title(), "brelko42, the next build", "the load after the update");
    const keptAfter = await page.evaluate(() => caches.keys());
    assert.equal(keptAfter.length, keptBefore.length, "the old copy is dropped for the new one");
    assert.notDeepEqual(keptAfter, keptBefore, "the new copy is kept under the new version");

    await page.setOfflineMode(true);
    const closed = new Promise((done) => server.close(done));
    server.closeAllConnections();
    await closed;
    await page.reload({ waitUntil: "load" });
    await page.waitForSelector("#calculator-view[data-ready=yes]", { visible: true, timeout: 15000 });
    assert.equal(await page.title(), "brelko42, the next build", "offline, the new build");
  } finally {
    await page.close();
    if (server.listening) {
      server.closeAllConnections();
      server.close();
    }
  }
});
