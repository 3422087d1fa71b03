// Both roads of the program through the page, typed as key events: the grid at every wait
// equals the terminal's screens in the golden road files (the title apart, which the page
// draws as a picture and the terminal as blocks), and the paper saved from the page is what
// the terminal program writes to its printer's file.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { goldenRecords, openPage, readGolden, withCrLf } from "./page_session.mjs";
import { walkRoad } from "./road_walker.mjs";

const material = [
  { shown: "Enter Material Name / Specification", keys: "A36\r" },
  { shown: "Modulus of elasticity", keys: "29000000\r" },
  { shown: "Yield strength", keys: "36000\r" },
];

// Walks the road and keeps the screen at each wait; a step with a screenshot's file name
// leaves one for a person to look at.
async function travel(session, road) {
  const records = [];
  await walkRoad(session, road, {
    atEachStep: async (step, typedBefore) => {
      records.push(await session.screenRecord(typedBefore));
      if (step.screenshot) await session.screenshot(step.screenshot);
    },
  });
  return records;
}

// The records after the title's, each compared with the golden one on its own so that a
// failure names the step.
async function expectRoad(records, goldenName) {
  const golden = goldenRecords(await readGolden(goldenName)).slice(1);
  const shown = records.slice(1);
  assert.equal(shown.length, golden.length, `${goldenName}: number of screens`);
  shown.forEach((record, index) => assert.equal(record, golden[index], `${goldenName}: screen ${index + 2}`));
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
  const records = await travel(session, [
    { shown: "Written by Quennard, PE", keys: "x" },
    ...material,
    { shown: "Are Values Correct", keys: "Y\r" },
    { shown: "single column solution", keys: "T\r" },
    { shown: "Enter lowest value", keys: "1\r" },
    { shown: "Enter highest value", keys: "200\r" },
    { shown: "Print hard copy", keys: "N\r", screenshot: "table.png" },
    { shown: "Enter choice by number", keys: "1\r" },
    { shown: "Press any key to begin", keys: "k" },
    { shown: "Print hard copy", keys: "Y\r" },
  ]);
  await expectRoad(records, "terminal_table_road.txt");
  await session.page.waitForSelector("#ended:not([hidden])", { timeout: 15000 });
  await session.screenshot("ended.png");
  const last = await session.rows();
  assert.equal(last[11].trim(), "Set up your printer", "the end keeps the last screen");
  assert.match(last[14], /Print hard copy \? +Y\/N +\? Y/, "with the question answered");

  const saved = await session.savePaper();
  assert.equal(saved.name, "brelko42-print.txt");
  const expected = withCrLf((await readGolden("registration_form.txt")) + (await readGolden("hardcopy_1_200.txt")));
  assert.ok(saved.bytes.equals(Buffer.from(expected, "utf8")), "the saved paper is the registration form, then the hard copy of 1 to 200, CR LF");
  assert.equal(await session.paperText(), expected.replaceAll("\r", ""), "the paper panel shows every printed line");
});

test("the single-column road with three changes and two printings", { timeout: 120000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  const records = await travel(session, [
    { shown: "Written by Quennard, PE", keys: "x", screenshot: "title.png" },
    ...material,
    { shown: "Are Values Correct", keys: "Y\r" },
    { shown: "single column solution", keys: "C\r" },
    { shown: "Enter Column Identification", keys: "Column C-1\r" },
    { shown: "Is Identification Correct", keys: "Y\r" },
    { shown: "Enter K", keys: "1\r" },
    { shown: "Enter L", keys: "120\r" },
    { shown: "Enter R", keys: "2\r" },
    { shown: "Are Values Correct", keys: "Y\r" },
    { shown: "CRITICAL / ALLOWABLE COLUMN STRESSES", keys: " ", screenshot: "result.png" },
    { shown: "Enter  -P-  to print", keys: "P" },
    { shown: "Enter  -P-  to print", keys: "R" },
    { shown: "Enter letter K, L, or  r", keys: "L\r" },
    { shown: "Enter  L", keys: "240\r" },
    { shown: "CRITICAL / ALLOWABLE COLUMN STRESSES", keys: " " },
    { shown: "Enter  -P-  to print", keys: "R" },
    { shown: "Enter letter K, L, or  r", keys: "r\r" },
    { shown: "Enter  r", keys: "1.5\r" },
    { shown: "CRITICAL / ALLOWABLE COLUMN STRESSES", keys: " " },
    { shown: "Enter  -P-  to print", keys: "R" },
    { shown: "Enter letter K, L, or  r", keys: "K\r" },
    { shown: "Enter  K", keys: "25\r" },
    { shown: "CRITICAL / ALLOWABLE COLUMN STRESSES", keys: " " },
    { shown: "Enter  -P-  to print", keys: "P" },
    { shown: "Enter  -P-  to print", keys: "E" },
    { shown: "Enter choice by number", keys: "2\r" },
    { shown: "End", keys: "" },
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
