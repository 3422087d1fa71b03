// The line editor's keys as the page's key events give them, at the material name prompt
// (row 9 from column 16): one row a case, each from a fresh page, the line read from the grid,
// the cursor's cell and shape from the page.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openPage } from "./page_session.mjs";

const promptRow = 9;
const promptColumn = 16;

// {Name} is a key of the page; Ctrl-Name that key with Ctrl held; anything else is typed.
const keyNames = {
  Home: "Home", End: "End", Ins: "Insert", Del: "Delete", BS: "Backspace", Esc: "Escape",
  Tab: "Tab", Left: "ArrowLeft", Right: "ArrowRight", Up: "ArrowUp", F5: "F5",
  "Ctrl-Left": ["Control", "ArrowLeft"], "Ctrl-Right": ["Control", "ArrowRight"],
  "Ctrl-End": ["Control", "End"], "Alt-x": ["Alt", "x"],
};

const eight = " ".repeat(8);
const full = "a".repeat(255);

// name, keys, line left, cursor (offset into the line), cursor shape, beeps
const cases = [
  ["typing", "A36", "A36", 3, "underline", 0],
  ["typing beyond ASCII", "Stahl Ü—€", "Stahl Ü—€", 9, "underline", 0],
  ["overwrite replaces under the cursor", "abc{Left}{Left}X", "aXc", 2, "underline", 0],
  ["Home, then overwrite", "abc{Home}X", "Xbc", 1, "underline", 0],
  ["Ins inserts with a block cursor", "abc{Home}{Ins}XY", "XYabc", 2, "block", 0],
  ["Ins again overwrites with an underline", "ab{Ins}{Ins}{Home}X", "Xb", 1, "underline", 0],
  ["End after Home", "abc{Home}{Ins}{End}", "abc", 3, "underline", 0],
  ["Ctrl-Left to the word before", "ab cd ef{Ctrl-Left}", "ab cd ef", 6, "underline", 0],
  ["Ctrl-Right to the next word", "ab cd ef{Home}{Ctrl-Right}", "ab cd ef", 3, "underline", 0],
  ["Ctrl-End deletes to the end", "abcdef{Left}{Left}{Left}{Ctrl-End}", "abc", 3, "underline", 0],
  ["Esc erases the line", "abc{Left}{Esc}", "", 0, "underline", 0],
  ["Tab to the next multiple of 8", "abc{Tab}x", "abc     x", 9, "underline", 0],
  ["Tab from the start", "{Tab}", eight, 8, "underline", 0],
  ["Backspace at the start deletes under the cursor", "abc{Home}{BS}", "bc", 0, "underline", 0],
  ["Backspace at the end", "abc{BS}", "ab", 2, "underline", 0],
  ["Del under the cursor", "abc{Left}{Left}{Del}", "ac", 1, "underline", 0],
  ["Up beeps", "ab{Up}", "ab", 2, "underline", 1],
  ["a function key is a key without a character", "ab{F5}", "ab", 2, "underline", 1],
  ["Alt with a key is a key without a character", "ab{Alt-x}", "ab", 2, "underline", 1],
  ["the 255th character taken", full.slice(1) + "a", full, 255, "underline", 0],
  ["the 256th character refused", full + "b", full, 255, "underline", 1],
];

let session;
before(async () => {
  session = await openPage();
});
after(async () => {
  await session?.close();
});

async function atNamePrompt() {
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  await session.type("x");
  await session.settle("Enter Material Name / Specification");
}

async function typeScript(script) {
  for (const [, name, text] of script.matchAll(/\{([^}]+)\}|([^{]+)/g)) {
    if (text !== undefined) {
      await session.type(text);
      continue;
    }
    const key = keyNames[name];
    assert.ok(key, `unknown key {${name}}`);
    if (Array.isArray(key)) await session.chord(...key);
    else await session.press(key);
  }
}

// The line as it stands in the grid from the prompt's cell, wrapping into the rows below.
async function lineOnScreen(length) {
  const rows = await session.rows();
  const cells = [...rows.slice(promptRow - 1).join("")].slice(promptColumn - 1);
  return cells.slice(0, length).join("");
}

function cellOf(offset) {
  const index = (promptRow - 1) * 80 + (promptColumn - 1) + offset;
  return { row: Math.floor(index / 80) + 1, column: (index % 80) + 1 };
}

for (const [name, script, line, offset, shape, beeps] of cases) {
  test(`line editor: ${name}`, { timeout: 30000 }, async () => {
    await atNamePrompt();
    const beepsBefore = await session.beeps();
    await typeScript(script);
    await session.settle();
    assert.equal(await lineOnScreen([...line].length + 1), line + " ", "the line on the screen, a blank after it");
    const cursor = await session.cursor();
    const expectedCell = cellOf(offset);
    assert.deepEqual({ row: cursor.row, column: cursor.column }, expectedCell, "the cursor's cell");
    assert.equal(cursor.shape, shape, "the cursor's shape");
    assert.equal((await session.beeps()) - beepsBefore, beeps, "beeps");
  });
}

test("a paste types its characters; Enter ends the line", { timeout: 30000 }, async () => {
  await atNamePrompt();
  await session.page.evaluate(() => {
    const data = new DataTransfer();
    data.setData("text/plain", "A 572\tGr 50\nunused");
    document.getElementById("screen-rows").dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true }));
  });
  await session.settle("Modulus of elasticity");
  const rows = await session.rows();
  assert.equal(rows[8].trimEnd(), "               A 572   Gr 50", "the tab typed as blanks to the next multiple of 8");
  assert.equal((await session.rows())[12].slice(48, 54), "unused", "the rest typed into the next prompt");
});

test("the browser keeps its own shortcuts: Ctrl with a letter other than C is not taken", { timeout: 30000 }, async () => {
  await atNamePrompt();
  const taken = await session.page.evaluate(() => {
    const event = new KeyboardEvent("keydown", { key: "t", code: "KeyT", ctrlKey: true, cancelable: true, bubbles: true });
    document.getElementById("screen-rows").dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(taken, false);
  assert.equal(await session.page.evaluate(() => brelkoPage.keysPending()), 0);
});

// Keys that stay the browser's or the input method's: nothing is taken from them, nothing typed.
const browserKeys = [
  ["Ctrl-T", { key: "t", code: "KeyT", ctrlKey: true }],
  ["Ctrl-Shift-A", { key: "A", code: "KeyA", ctrlKey: true, shiftKey: true }],
  ["Ctrl-Shift-C", { key: "C", code: "KeyC", ctrlKey: true, shiftKey: true }],
  ["Shift-Tab", { key: "Tab", code: "Tab", shiftKey: true }],
  ["Meta-a", { key: "a", code: "KeyA", metaKey: true }],
  ["a key the input method is composing (key code 229)", { key: "a", code: "KeyA" }, 229],
];

test("keys left to the browser or the input method are not taken", { timeout: 30000 }, async () => {
  await atNamePrompt();
  for (const [name, init, keyCode] of browserKeys) {
    const taken = await session.page.evaluate((init, keyCode) => {
      const event = new KeyboardEvent("keydown", { ...init, cancelable: true, bubbles: true });
      if (keyCode !== null) Object.defineProperty(event, "keyCode", { get: () => keyCode });
      document.getElementById("screen-rows").dispatchEvent(event);
      return event.defaultPrevented;
    }, init, keyCode ?? null);
    assert.equal(taken, false, `${name}: taken from the browser`);
    assert.equal(await session.page.evaluate(() => brelkoPage.keysPending()), 0, `${name}: typed`);
  }
});

test("Alt with a key at the title leaves it no more than Alt alone does; the next key does", { timeout: 30000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  await typeScript("{Alt-x}");
  await session.settle();
  assert.ok((await session.rows()).join("\n").includes("Written by Quennard, PE"), "still the title");
  await session.type("x");
  await session.settle("Enter Material Name / Specification");
});
