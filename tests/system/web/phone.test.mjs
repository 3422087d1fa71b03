// The page on a phone (Pixel 5 emulated: its viewport, touch and user agent): a tap on the
// screen gives the focus to its text input, the single-column road is typed as a soft keyboard
// sends it (text through Input.insertText, a word through an input method's composition, Enter
// as a key event), Esc and Ins come from the soft-key row, and the result screen is the
// terminal's.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { goldenRecords, openPage, readGolden } from "./page_session.mjs";

let session;
let input;
before(async () => {
  session = await openPage({ device: "Pixel 5" });
  input = await session.page.createCDPSession();
});
after(async () => {
  await session?.close();
});

// What a soft keyboard sends: a word as inserted text, Enter as a key.
async function softType(text) {
  for (const [index, line] of text.split("\r").entries()) {
    if (index > 0) {
      await input.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: "\r" });
      await input.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
    }
    if (line) await input.send("Input.insertText", { text: line });
  }
}

// What an input method sends: the word growing in a composition, then committed.
async function compose(word) {
  for (let length = 1; length <= word.length; ++length) {
    await input.send("Input.imeSetComposition", { text: word.slice(0, length), selectionStart: length, selectionEnd: length });
  }
  await input.send("Input.insertText", { text: word });
}

async function softKey(name) {
  await session.page.tap(`#soft-keys button[data-key="${name}"]`);
}

// The terminal road's first screen that shows `text`, from its cursor on (the keys left off).
async function terminalScreen(text) {
  const record = goldenRecords(await readGolden("terminal_single_road.txt")).find((screen) => screen.includes(text));
  return record.slice(record.indexOf(", cursor"));
}

test("the single-column road typed as a phone does, with the soft-key row", { timeout: 120000 }, async () => {
  await session.settle("Written by Quennard, PE");
  assert.ok(await session.page.$eval("#soft-keys", (row) => row.checkVisibility()), "the soft-key row is shown on a touch screen");
  await session.page.evaluate(() => document.activeElement.blur());
  await session.page.tap("#screen-box");
  assert.equal(await session.page.evaluate(() => document.activeElement.id), "keyboard", "a tap gives the focus to the text input");

  await softType("x");
  await session.settle("Enter Material Name / Specification");
  await softType("wrong");
  await softKey("Escape");
  await softType("36");
  await softKey("Home");
  await softKey("Insert");
  await softType("A");
  await session.settle();
  assert.equal((await session.rows())[8].trimEnd(), "               A36", "Esc erased the line, Ins inserted before it");
  await softKey("Insert");
  await softType("\r29000000\r36000\rY\rC\r");
  await session.settle("Enter Column Identification");
  await compose("Column C-1");
  await session.settle();
  assert.equal((await session.rows())[5].trimEnd(), "       Column C-1", "the composed word typed once");
  await softType("\rY\r1\r120\r2\rY\r");
  await session.settle("CRITICAL / ALLOWABLE COLUMN STRESSES");
  await session.screenshot("phone_result.png");
  const shown = await session.screenRecord("");
  assert.equal(shown.slice(shown.indexOf(", cursor")), await terminalScreen("CRITICAL / ALLOWABLE COLUMN STRESSES"), "the result screen is the terminal's");
  assert.equal(await session.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true, "nothing wider than the phone's screen");
});

// The text screen's address opens the page at its top, as the calculator's does: the view's
// control and the page's heading stay above the screen, not scrolled off a phone's screen.
test("the address of either view opens a phone's page at its top", { timeout: 60000 }, async () => {
  const origin = new URL(session.page.url()).origin;
  for (const hash of ["#screen", "#calculator"]) {
    await session.page.goto("about:blank");
    await session.page.goto(`${origin}/${hash}`, { waitUntil: "load" });
    await session.page.waitForFunction(() => document.documentElement.dataset.state !== "loading", { timeout: 20000 });
    const shown = await session.page.evaluate(() => ({ scrolled: window.scrollY, control: document.getElementById("views").getBoundingClientRect().top }));
    assert.deepEqual({ hash, ...shown, control: shown.control >= 0 }, { hash, scrolled: 0, control: true });
  }
});
