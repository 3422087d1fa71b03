// Loading the page: keys typed before the program is ready are read by the title, and a page
// whose program cannot run says why on the page itself: a site without its .wasm or with a
// damaged one, a browser without WebAssembly, and one without JavaScript; a site without the
// calculator's module says so in the calculator.
import assert from "node:assert/strict";
import { cp, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { openPage, siteDir } from "./page_session.mjs";

// A copy of the site, changed by `damage`.
async function damagedSite(damage) {
  const copy = await mkdtemp(join(tmpdir(), "brelko42-site-"));
  await cp(siteDir, copy, { recursive: true });
  await damage(copy);
  return copy;
}

// name, how the site or the browser is damaged, the element that must be shown, a text it holds
const failures = [
  ["the site without its .wasm", { site: (dir) => rm(join(dir, "brelko42.wasm")) }, "#load-failure", /could not be started/],
  ["a damaged .wasm", { site: (dir) => writeFile(join(dir, "brelko42.wasm"), "not a WebAssembly module") }, "#load-failure", /could not be started/],
  ["a browser without WebAssembly", { beforeLoad: () => { delete globalThis.WebAssembly; } }, "#load-failure", /no WebAssembly/],
  ["a browser without JavaScript", { javaScript: false }, "#no-script", /needs JavaScript/],
];

for (const [name, damage, shown, text] of failures) {
  test(`${name}: the page says what failed within 5 s`, { timeout: 30000 }, async () => {
    const site = damage.site ? await damagedSite(damage.site) : siteDir;
    const session = await openPage({ site, javaScript: damage.javaScript ?? true, beforeLoad: damage.beforeLoad ?? null });
    try {
      await session.page.waitForSelector(`${shown}:not([hidden])`, { visible: true, timeout: 5000 });
      const message = await session.page.$eval(shown, (element) => element.textContent);
      assert.match(message, text);
    } finally {
      await session.close();
      if (site !== siteDir) await rm(site, { recursive: true });
    }
  });
}

test("a site without its calculator.wasm: the calculator says what failed, the program still starts", { timeout: 30000 }, async () => {
  const site = await damagedSite((dir) => rm(join(dir, "calculator.wasm")));
  const session = await openPage({ site });
  try {
    // Loaded at the calculator, where the program waits for the calculator's first results.
    await session.page.goto(`${session.page.url()}#calculator`);
    await session.page.reload({ waitUntil: "load" });
    await session.page.waitForSelector("#calculator-view[data-ready=failed]", { timeout: 5000 });
    assert.match(await session.page.$eval("#calc-fault", (element) => element.textContent), /calculator could not be started/);
    await session.page.waitForFunction(() => document.documentElement.dataset.state === "waiting", { timeout: 5000 });
  } finally {
    await session.close();
    await rm(site, { recursive: true });
  }
});

test("keys typed while the page loads are read by the title", { timeout: 30000 }, async () => {
  // The program's script is held back until the test lets it go, so the keys come first.
  const session = await openPage({
    beforeLoad: () => {
      const append = Element.prototype.append;
      window.releaseProgram = null;
      Element.prototype.append = function (...nodes) {
        if (this === document.head && nodes[0]?.src?.endsWith("brelko42.js")) {
          window.releaseProgram = () => append.apply(this, nodes);
          return;
        }
        append.apply(this, nodes);
      };
    },
  });
  try {
    assert.equal(await session.state(), "loading");
    await session.type("xA36\r");
    await session.page.evaluate(() => window.releaseProgram());
    await session.settle("Modulus of elasticity");
    assert.equal((await session.rows())[8].trimEnd(), "               A36", "the name typed ahead, the first key taken by the title");
  } finally {
    await session.close();
  }
});
