// The paper printed as continuous forms are: a report, then the registration form after the
// user set the paper up. With print media the page shows the sheets alone, 66 lines to a
// page, the form beginning a page of its own; the PDF of Letter and of A4 has one page a
// sheet, so each sheet fits the printable height. Save is disabled while nothing is printed.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openPage, readGolden } from "./page_session.mjs";

const linesPerPage = 66;

const road = [
  ["x", "Enter Material Name / Specification"], ["A36\r29000000\r36000\r", "Are Values Correct"],
  ["Y\rC\rC-1\rY\r1\r120\r2\r", "Are Values Correct"], ["Y\r", "CRITICAL / ALLOWABLE COLUMN STRESSES"],
  [" ", "Enter  -P-  to print"], ["P", "Enter  -P-  to print"], ["E", "Enter choice by number"],
  ["1\r", "Press any key to begin"], ["k", "Enter  -P-  to print"],
];

let session;
before(async () => {
  session = await openPage();
});
after(async () => {
  await session?.close();
});

function pdfPages(pdf) {
  return (Buffer.from(pdf).toString("latin1").match(/\/Type\s*\/Page(?![s\w])/g) || []).length;
}

test("a report, then the registration form on a page of its own, in 66-line pages", { timeout: 120000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  assert.equal(await session.page.$eval("#save", (button) => button.disabled), true, "Save disabled while nothing is printed");
  for (const [keys, shown] of road) {
    await session.type(keys);
    await session.settle(shown);
  }
  assert.equal(await session.page.$eval("#save", (button) => button.disabled), false, "Save enabled once something is printed");

  const paper = await session.paperText();
  const form = await readGolden("registration_form.txt");
  const formAt = paper.indexOf(form);
  assert.ok(formAt > 0, "the form follows the report on the paper");
  const lines = (text) => text.replace(/\n$/, "").split("\n").length;
  const reportPages = Math.ceil(lines(paper.slice(0, formAt)) / linesPerPage);
  const expectedPages = reportPages + Math.ceil(lines(paper.slice(formAt)) / linesPerPage);

  await session.page.emulateMediaType("print");
  const sheets = await session.page.$$eval("#print-view .sheet", (elements) => elements.map((sheet) => ({
    text: sheet.textContent,
    breakAfter: getComputedStyle(sheet).breakAfter,
    shown: sheet.checkVisibility(),
  })));
  await session.screenshot("print_view.png");
  const screenShown = await session.page.$eval("#screen-box", (box) => box.checkVisibility());
  await session.page.emulateMediaType(null);

  assert.equal(screenShown, false, "on paper only the sheets");
  assert.equal(sheets.length, expectedPages, "pages of 66 lines, the form on a new page");
  assert.ok(sheets.every((sheet) => sheet.shown && lines(sheet.text) <= linesPerPage), "every sheet shown, none longer than 66 lines");
  assert.ok(sheets[reportPages].text.startsWith(form.replace(/\n$/, "")), "the form begins the page after the report's");
  assert.equal(sheets[reportPages - 1].breakAfter, "page", "a page break before the form");
  for (const format of ["Letter", "A4"]) {
    assert.equal(pdfPages(await session.page.pdf({ format })), expectedPages, `${format}: one printed page a sheet`);
  }
});
