// Both roads of the program through the page, typed as key events: the grid at every wait
// equals the terminal's screens in the golden road files (the title apart, which the page
// draws as a picture and the terminal as blocks), and the paper saved from the page is what
// the terminal program writes to its printer's file.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { goldenRecords, openPage, readGolden, withCrLf } from "./page_session.mjs";

const material = [
  ["x", "Enter Material Name / Specification"],
  ["A36\r", "Modulus of elasticity"],
  ["29000000\r", "Yield strength"],
  ["36000\r", "Are Values Correct"],
];

// Types each step's keys and keeps the screen once the program waits again; a step with a
// file name leaves a screenshot for a person to look at.
async function travel(session, steps) {
  const records = [];
  for (const [keys, waitFor, screenshot] of steps) {
    await session.type(keys);
    await session.settle(waitFor);
    records.push(await session.screenRecord(keys));
    if (screenshot) await session.screenshot(screenshot);
  }
  return records;
}

// The golden records after the title's, each compared on its own so that a failure names
// the step.
async function expectRoad(records, goldenName) {
  const golden = goldenRecords(await readGolden(goldenName)).slice(1);
  assert.equal(records.length, golden.length, `${goldenName}: number of screens`);
  records.forEach((record, index) => assert.equal(record, golden[index], `${goldenName}: screen ${index + 2}`));
}

let session;
before(async () => {
  session = await openPage();
});
after(async () => {
  await session?.close();
});

test("the table road 1 to 200 with the closing menu and the registration form", { timeout: 120000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  const records = await travel(session, [
    ...material,
    ["Y\r", "single column solution"],
    ["T\r", "Enter lowest value"],
    ["1\r", "Enter highest value"],
    ["200\r", "Print hard copy", "table.png"],
    ["N\r", "Enter choice by number"],
    ["1\r", "Press any key to begin"],
    ["k", "Print hard copy"],
  ]);
  await expectRoad(records, "terminal_table_road.txt");
  await session.type("Y\r");
  await session.page.waitForSelector("#ended:not([hidden])", { timeout: 15000 });

  const saved = await session.savePaper();
  assert.equal(saved.name, "brelko42-print.txt");
  const expected = withCrLf((await readGolden("registration_form.txt")) + (await readGolden("hardcopy_1_200.txt")));
  assert.ok(saved.bytes.equals(Buffer.from(expected, "utf8")), "the saved paper is the registration form, then the hard copy of 1 to 200, CR LF");
  assert.equal(await session.paperText(), expected.replaceAll("\r", ""), "the paper panel shows every printed line");
});

test("the single-column road with three changes and two printings", { timeout: 120000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  await session.screenshot("title.png");
  const records = await travel(session, [
    ...material,
    ["Y\r", "single column solution"],
    ["C\r", "Enter Column Identification"],
    ["Column C-1\r", "Is Identification Correct"],
    ["Y\r", "Enter K"],
    ["1\r", "Enter L"],
    ["120\r", "Enter R"],
    ["2\r", "Are Values Correct"],
    ["Y\r", "CRITICAL / ALLOWABLE COLUMN STRESSES", "result.png"],
    [" ", "Enter  -P-  to print"],
    ["P", "Enter  -P-  to print"],
    ["R", "Enter letter K, L, or  r"],
    ["L\r", "Enter  L"],
    ["240\r", "CRITICAL / ALLOWABLE COLUMN STRESSES"],
    [" ", "Enter  -P-  to print"],
    ["R", "Enter letter K, L, or  r"],
    ["r\r", "Enter  r"],
    ["1.5\r", "CRITICAL / ALLOWABLE COLUMN STRESSES"],
    [" ", "Enter  -P-  to print"],
    ["R", "Enter letter K, L, or  r"],
    ["K\r", "Enter  K"],
    ["25\r", "CRITICAL / ALLOWABLE COLUMN STRESSES"],
    [" ", "Enter  -P-  to print"],
    ["P", "Enter  -P-  to print"],
    ["E", "Enter choice by number"],
    ["2\r", "End"],
  ]);
  await expectRoad(records, "terminal_single_road.txt");
  assert.equal(await session.state(), "ended");

  const saved = await session.savePaper();
  const expected = withCrLf(await readGolden("terminal_single_printout.txt"));
  assert.ok(saved.bytes.equals(Buffer.from(expected, "utf8")), "the saved paper is the golden report of both printings, CR LF");

  await session.page.emulateMediaType("print");
  const printed = await session.page.evaluate(() => {
    const shown = (id) => document.getElementById(id).checkVisibility();
    const sheet = getComputedStyle(document.querySelector("#print-view .sheet"));
    return { console: shown("console"), buttons: shown("printer-bar"), paper: shown("print-view"), font: sheet.fontFamily, whiteSpace: sheet.whiteSpace };
  });
  await session.page.emulateMediaType(null);
  assert.deepEqual({ ...printed, font: /monospace/.test(printed.font) },
    { console: false, buttons: false, paper: true, font: true, whiteSpace: "pre" }, "on paper only the paper, in a monospace font");
});
