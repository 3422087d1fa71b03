// Ctrl with a letter as the terminal takes it, at a line prompt and at single-key waits: the
// break key only at a line prompt, the codes the terminal receives elsewhere, and the browser's
// own Ctrl-C over a selection. Then a long paste: typed whole, one bell, and Ctrl-C breaks in.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openPage } from "./page_session.mjs";

const title = "Written by Quennard, PE";
const namePrompt = "Enter Material Name / Specification";
const reviewMenu = "Enter  -P-  to print";
const toReviewMenu = [["x", namePrompt], ["A36\r", "Modulus"], ["29000000\r", "Yield"], ["36000\r", "Are Values Correct"],
  ["Y\r", "single column solution"], ["C\r", "Enter Column Identification"], ["C-1\r", "Is Identification Correct"],
  ["Y\r", "Enter K"], ["1\r", "Enter L"], ["120\r", "Enter R"], ["2\r", "Are Values Correct"],
  ["Y\r", "CRITICAL / ALLOWABLE COLUMN STRESSES"], [" ", reviewMenu]];

// Where the case starts: the title, the material name prompt with `typed` on it, the menu.
const places = {
  title: [],
  "name prompt": [["x", namePrompt]],
  "review menu": toReviewMenu,
};

// place, what is typed first, the chord's letter, with a selection on the screen, then the
// text the screen shows, the beeps, the keys the program read for the chord
const cases = [
  ["name prompt", "", "c", false, "*Break*", 0, 1],
  ["name prompt", "ab", "a", false, "               ab", 1, 1],
  ["name prompt", "ab", "h", false, "               a ", 0, 1],
  ["name prompt", "ab", "m", false, "Modulus of elasticity", 0, 1],
  ["name prompt", "ab", "c", true, "               ab", 0, 0],
  ["title", "", "c", false, namePrompt, 0, 1],
  ["title", "", "a", false, namePrompt, 0, 1],
  ["review menu", "", "a", false, "Letter selected must be either R, P, or E", 0, 1],
  ["review menu", "", "c", false, "Letter selected must be either R, P, or E", 0, 1],
];

let session;
before(async () => {
  session = await openPage();
});
after(async () => {
  await session?.close();
});

async function goTo(place) {
  await session.page.reload({ waitUntil: "load" });
  await session.settle(title);
  for (const [keys, shown] of places[place]) {
    await session.type(keys);
    await session.settle(shown);
  }
}

for (const [place, first, letter, selected, shown, beeps, read] of cases) {
  test(`Ctrl-${letter.toUpperCase()}${selected ? " over a selection" : ""} at the ${place}`, { timeout: 60000 }, async () => {
    await goTo(place);
    if (first) {
      await session.type(first);
      await session.settle();
    }
    if (selected) await session.page.evaluate(() => window.getSelection().selectAllChildren(document.querySelector("#screen-rows .row:nth-child(7)")));
    const before = { beeps: await session.beeps(), read: await session.keysRead() };
    await session.chord("Control", letter);
    await session.settle(shown);
    assert.equal((await session.beeps()) - before.beeps, beeps, "beeps");
    assert.equal((await session.keysRead()) - before.read, read, "keys the program read");
  });
}

const fiftyKilobytes = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ".repeat(1000).slice(0, 50 * 1024);

// A paste; with `ctrlC`, Ctrl-C in the task after the paste's first slice, so that it comes
// while the paste is typed however fast or slow the machine is.
async function paste(text, ctrlC = false) {
  await session.page.evaluate((pasted, thenCtrlC) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    document.activeElement.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    if (!thenCtrlC) return;
    setTimeout(() => {
      const chord = { key: "c", code: "KeyC", ctrlKey: true, bubbles: true, cancelable: true };
      document.getElementById("keyboard").dispatchEvent(new KeyboardEvent("keydown", chord));
    }, 0);
  }, text, ctrlC);
}

test("a 50 KB paste is typed whole, in order, with one bell", { timeout: 60000 }, async () => {
  await goTo("name prompt");
  const before = { beeps: await session.beeps(), read: await session.keysRead() };
  await paste(fiftyKilobytes);
  await session.settle();
  assert.equal((await session.keysRead()) - before.read, fiftyKilobytes.length, "every pasted key read");
  assert.equal((await session.beeps()) - before.beeps, 1, "one bell for the keys past the line's 255");
  const rows = await session.rows();
  const line = [...rows.slice(8).join("")].slice(15, 15 + 255).join("");
  assert.equal(line, fiftyKilobytes.slice(0, 255), "the line holds the paste's first 255 characters in order");
});

test("Ctrl-C during a long paste breaks at once", { timeout: 60000 }, async () => {
  await goTo("name prompt");
  const before = await session.keysRead();
  await paste(fiftyKilobytes, true);
  await session.settle("Hit any key to return to system");
  // The report follows what was typed of the paste, which may end anywhere in a row: the
  // report can run over a row's end.
  assert.ok((await session.rows()).join("").includes("*Break*"), "the break report");
  assert.ok((await session.keysRead()) - before < fiftyKilobytes.length, "the rest of the paste was not typed");
});
