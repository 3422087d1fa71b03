// The page for a screen reader and for the keyboard alone: axe-core finds no serious or
// critical violation at four moments of a run, the live region tells the new prompt, Shift-Tab
// leaves the screen while the program runs, and after the end Tab reaches every button and
// Enter and Space press them.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { after, before, test } from "node:test";

import { openPage } from "./page_session.mjs";

const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

const title = "Written by Quennard, PE";
const namePrompt = "Enter Material Name / Specification";

// Each moment: the keys that lead to it from the one before and a text that shows it is there.
const moments = [
  ["the title", "", title],
  ["a prompt", "x", namePrompt],
  ["the result screen", "A36\r29000000\r36000\rY\rC\rC-1\rY\r1\r120\r2\rY\r", "CRITICAL / ALLOWABLE COLUMN STRESSES"],
  ["the ended page", " E2\r", "End"],
];

// To the end of a run that printed: the table of 1 to 200 and its hard copy.
const printingRun = "xA36\r29000000\r36000\rY\rT\r1\r200\rY\r";

let session;
before(async () => {
  session = await openPage();
});
after(async () => {
  await session?.close();
});

async function seriousViolations() {
  if (!(await session.page.evaluate(() => typeof axe !== "undefined"))) await session.page.addScriptTag({ path: axePath });
  return session.page.evaluate(async () => {
    const result = await axe.run(document);
    return result.violations.filter((rule) => ["serious", "critical"].includes(rule.impact))
      .map((rule) => `${rule.id}: ${rule.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  });
}

async function ended() {
  await session.page.waitForSelector("#ended:not([hidden])", { timeout: 15000 });
}

test("axe-core: no serious or critical violation at the title, a prompt, the result screen and the end", { timeout: 90000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  for (const [moment, keys, shown] of moments) {
    await session.type(keys);
    await session.settle(shown);
    if (moment === "the ended page") await ended();
    assert.deepEqual(await seriousViolations(), [], moment);
  }
  assert.equal(await session.page.$$eval("h1", (headings) => headings.length), 1, "one heading");
});

test("the live region tells the rows that changed and the new prompt, without padding", { timeout: 30000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle(title);
  const atTitle = await session.page.$eval("#announcer", (region) => ({ text: region.textContent, live: region.getAttribute("aria-live") }));
  assert.equal(atTitle.live, "polite");
  assert.ok(atTitle.text.split("\n").includes("AISC Column Formula"), `the title's texts: ${JSON.stringify(atTitle.text)}`);
  await session.type("x");
  await session.settle(namePrompt);
  const lines = (await session.page.$eval("#announcer", (region) => region.textContent)).split("\n");
  assert.ok(lines.includes(namePrompt), `the prompt announced: ${JSON.stringify(lines)}`);
  assert.ok(lines.every((line) => line === line.trim() && line !== ""), "no padding, no empty rows");
});

test("while the program runs, Shift-Tab takes the focus out of the screen and is no key", { timeout: 30000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle(title);
  await session.type("x");
  await session.settle(namePrompt);
  const read = await session.keysRead();
  assert.equal(await session.page.evaluate(() => document.activeElement.id), "keyboard", "the screen's input has the focus");
  await session.chord("Shift", "Tab");
  assert.notEqual(await session.page.evaluate(() => document.activeElement.id), "keyboard", "the focus left the screen");
  assert.equal(await session.keysRead(), read, "no key reached the program");
  await session.press("x");
  assert.equal(await session.keysRead(), read, "a key with the focus elsewhere is not the program's");
  await session.press("Tab");
  assert.equal(await session.page.evaluate(() => document.activeElement.id), "keyboard", "Tab comes back to the screen");
});

test("after the end Tab reaches every button, and Enter and Space press them", { timeout: 90000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle(title);
  await session.type(printingRun);
  await ended();
  await session.page.evaluate(() => {
    window.printed = 0;
    window.print = () => ++window.printed;
  });
  const reached = [await session.page.evaluate(() => document.activeElement.id)];
  for (let tab = 0; tab < 3; ++tab) {
    await session.press("Tab");
    reached.push(await session.page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(reached, ["run-again", "save", "print", "paper"], "the order of the focus from the end");

  await session.page.focus("#print");
  await session.press("Space");
  await session.press("Enter");
  assert.equal(await session.page.evaluate(() => window.printed), 2, "Space and Enter on Print print");

  await session.page.focus("#save");
  const saved = new Promise((done) => session.cdp.once("Browser.downloadWillBegin", (event) => done(event.suggestedFilename)));
  await session.press("Enter");
  assert.equal(await saved, "brelko42-print.txt", "Enter on Save downloads the paper");

  for (const key of ["Enter", "Space"]) {
    await session.page.focus("#run-again");
    await session.press(key);
    await session.settle(title);
    assert.equal(await session.page.evaluate(() => document.activeElement.id), "keyboard", `${key} on Run again runs the program, the screen takes the focus`);
    await session.type("x\x03");
    await session.settle("Hit any key to return to system");
    await session.type("k");
    await ended();
  }
});
