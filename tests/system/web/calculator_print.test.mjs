// The calculator's table on paper, printed through chromium's own print path (puppeteer's
// page.pdf, the print stylesheet) after the "Print table" button: every page begins with the
// header row, every other line is one whole row of the batch tool's table, in order, and
// nothing but the table is printed.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { CalculatorPage, close, launch, native, screenshotDir } from "./calculator_page.mjs";

// name, the fields typed (unit first), the paper, the PDF kept beside the screenshots
const cases = [
  ["ksi, the whole range on Letter", { unit: "ksi", name: "A36", E: "29000", Fy: "36", from: "1", to: "200" }, "Letter", "calculator-table-letter.pdf"],
  ["MPa, the whole range on A4", { unit: "MPa", name: "S355", E: "210000", Fy: "355", from: "1", to: "200" }, "A4", "calculator-table-a4.pdf"],
  ["psi, a range that fits one page", { unit: "psi", name: "", E: "29000000", Fy: "50000", from: "150", to: "200" }, "Letter", "calculator-table-short.pdf"],
];

// The text of each printed page, as poppler lays it out, in blank-separated words per line.
async function printedPages(pdf) {
  const folder = await mkdtemp(join(tmpdir(), "brelko42-print-"));
  try {
    const file = join(folder, "table.pdf");
    await writeFile(file, pdf);
    const run = spawnSync("pdftotext", ["-layout", "-enc", "UTF-8", file, "-"],
      { encoding: "utf8", timeout: 20000, env: { LANG: "C.UTF-8", LC_ALL: "C.UTF-8", PATH: "/usr/bin:/bin" } });
    if (run.error) throw run.error;
    assert.equal(run.status, 0, `pdftotext: ${run.stderr}`);
    const pages = run.stdout.split("\f").map((page) => page.split("\n").map((line) => line.trim().split(/\s+/).join(" ")).filter(Boolean));
    return pages.filter((lines) => lines.length > 0);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

let site;
let calculator;

before(async () => {
  site = await launch();
  calculator = await CalculatorPage.open(site);
});

after(async () => {
  if (site) await close(site);
});

// The browser's print dialog cannot be driven headless: window.print is taken over so that the
// button's request is seen, and the PDF is what the dialog would have printed at that moment.
async function printTable(page, format) {
  await page.evaluate(() => {
    window.print = () => { window.printedWith = document.documentElement.className; };
  });
  await page.click("#calc-print");
  const asked = await page.evaluate(() => window.printedWith);
  assert.match(asked ?? "", /\bprinting-table\b/, "the button asks for a print with the table alone");
  return page.pdf({ format, timeout: 60000 });
}

test("the printed table has its header row on every page, whole rows in order, and nothing else", { timeout: 240000 }, async () => {
  await mkdir(screenshotDir, { recursive: true });
  for (const [name, fields, format, kept] of cases) {
    await calculator.fillAll({ K: "1", L: "120", r: "2", shape: "", id: "", ...fields });
    const shownRows = await calculator.tableRows();
    const { header, caption } = await calculator.page.evaluate(() => ({
      header: [...document.querySelectorAll("#calc-table thead th")].map((cell) => cell.textContent.trim()).join(" "),
      caption: document.querySelector("#calc-table caption").textContent.trim(),
    }));
    assert.ok(header.includes(`(${fields.unit})`), `${name}: the headings carry the unit`);

    const pdf = await printTable(calculator.page, format);
    await writeFile(join(screenshotDir, kept), pdf);
    const pages = await printedPages(pdf);
    const expected = native("table", "-E", fields.E, "--Fy", fields.Fy, "--from", fields.from, "--to", fields.to,
      ...(fields.name ? ["--name", fields.name] : []), "--format", "csv").out.trimEnd().split("\n").slice(1);
    assert.deepEqual(shownRows, expected, `${name}: the table on the screen`);

    const printed = [];
    pages.forEach((lines, index) => {
      const body = index === 0 && lines[0] === caption ? lines.slice(1) : lines;
      assert.equal(body[0], header, `${name}: page ${index + 1} begins with the header row`);
      assert.ok(body.length > 1, `${name}: page ${index + 1} holds rows`);
      printed.push(...body.slice(1).map((line) => line.split(" ").join(",")));
    });
    assert.equal(pages[0][0], caption, `${name}: the caption heads the first page`);
    assert.deepEqual(printed, expected, `${name}: every row once, whole, in order, and nothing else`);
    if (fields.from === "1") assert.ok(pages.length > 1, `${name}: the whole range takes more than one page`);

    const back = await calculator.page.evaluate(() => ({
      printing: document.documentElement.classList.contains("printing-table"),
      formShown: document.getElementById("calc-form").checkVisibility(),
    }));
    assert.deepEqual(back, { printing: false, formShown: true }, `${name}: after printing the page is as it was`);
  }
  assert.deepEqual(calculator.errors, []);
});
