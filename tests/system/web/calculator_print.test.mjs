// The calculator on paper, printed through chromium's own print path (puppeteer's page.pdf, the
// print stylesheet). After the "Print table" button: the caption names the range and the
// material, every page begins with the header row, every other line is one whole row of the
// batch tool's table, in order, and nothing but the table is printed. The browser's own print
// of the view: the fields as filled, the results, the curve and the whole table, no controls.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { CalculatorPage, jsonNumberText, native, screenshotDir, sharedCalculator } from "./calculator_page.mjs";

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

// The caption's material line for the batch tool's reading of the material, in the unit chosen.
function materialLine(fields) {
  const table = native("table", "-E", fields.E, "--Fy", fields.Fy, "--from", "1", "--to", "1",
    ...(fields.name ? ["--name", fields.name] : []), "--format", "json").out;
  const { name } = JSON.parse(table).material;
  return `${name ? `${name}: ` : ""}E = ${jsonNumberText(table, "E")} ${fields.unit}, Fy = ${jsonNumberText(table, "Fy")} ${fields.unit}`;
}

// The table's caption as the page shows it, one line for the range and one for the material.
async function captionLines(page) {
  return page.$$eval("#calc-table caption > *", (lines) => lines.map((line) => line.textContent.trim()));
}

const shared = sharedCalculator();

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
    await shared.calculator.fillAll({ K: "1", L: "120", r: "2", shape: "", id: "", ...fields });
    const shownRows = await shared.calculator.tableRows();
    const header = await shared.calculator.page.$$eval("#calc-table thead th", (cells) => cells.map((cell) => cell.textContent.trim()).join(" "));
    assert.ok(header.includes(`(${fields.unit})`), `${name}: the headings carry the unit`);
    const caption = await captionLines(shared.calculator.page);
    assert.deepEqual(caption, [`Allowable stresses, KL/r ${fields.from} to ${fields.to}`, materialLine(fields)], `${name}: the caption`);

    const pdf = await printTable(shared.calculator.page, format);
    await writeFile(join(screenshotDir, kept), pdf);
    const pages = await printedPages(pdf);
    const expected = native("table", "-E", fields.E, "--Fy", fields.Fy, "--from", fields.from, "--to", fields.to,
      ...(fields.name ? ["--name", fields.name] : []), "--format", "csv").out.trimEnd().split("\n").slice(1);
    assert.deepEqual(shownRows, expected, `${name}: the table on the screen`);

    const printed = [];
    pages.forEach((lines, index) => {
      const body = index === 0 && lines[0] === caption[0] && lines[1] === caption[1] ? lines.slice(2) : lines;
      assert.equal(body[0], header, `${name}: page ${index + 1} begins with the header row`);
      assert.ok(body.length > 1, `${name}: page ${index + 1} holds rows`);
      printed.push(...body.slice(1).map((line) => line.split(" ").join(",")));
    });
    assert.deepEqual(pages[0].slice(0, 2), caption, `${name}: the caption heads the first page`);
    assert.deepEqual(printed, expected, `${name}: every row once, whole, in order, and nothing else`);
    if (fields.from === "1") assert.ok(pages.length > 1, `${name}: the whole range takes more than one page`);

    const back = await shared.calculator.page.evaluate(() => ({
      printing: document.documentElement.classList.contains("printing-table"),
      formShown: document.getElementById("calc-form").checkVisibility(),
    }));
    assert.deepEqual(back, { printing: false, formShown: true }, `${name}: after printing the page is as it was`);
  }
  assert.deepEqual(shared.calculator.errors, []);
});

// name, the fields typed in this order (unit first), the paper, the PDF kept beside the screenshots
const viewCases = [
  ["ksi, r typed, on Letter", { unit: "ksi", name: "A36 plate", E: "29000", Fy: "36", id: "C-14", K: "1.2", L: "150", r: "2.25", shape: "", axis: "", from: "1", to: "200" }, "Letter", "calculator-view-letter.pdf"],
  ["MPa, a shape, on A4", { unit: "MPa", name: "S355", E: "210000", Fy: "355", id: "", K: "0.7", L: "5000", r: "40", shape: "W360X134", axis: "y", from: "20", to: "160" }, "A4", "calculator-view-a4.pdf"],
];

// The fields as a reader finds them on paper: each label's first words, then its value on the
// same line before the next label.
function fieldsOnPaper(lines, labels, values) {
  const starts = labels.map((label) => label.split(" ").slice(0, 2).join(" "));
  const found = {};
  for (const [index, start] of starts.entries()) {
    for (const line of lines) {
      const at = line.indexOf(start);
      if (at < 0) continue;
      const after = line.slice(at + start.length);
      const next = Math.min(...starts.map((other) => after.indexOf(other)).filter((place) => place >= 0), after.length);
      if (` ${after.slice(0, next)} `.includes(` ${values[index]} `)) found[start] = values[index];
    }
  }
  return found;
}

test("the browser's own print of the calculator has the fields as filled, the results, the curve and the table", { timeout: 240000 }, async () => {
  for (const [name, fields, format, kept] of viewCases) {
    await shared.calculator.fillAll(fields);
    const rows = await shared.calculator.tableRows();
    const shown = await shared.calculator.page.evaluate(() => {
      const controls = [...document.querySelectorAll("#calc-form input, #calc-form select, #calc-table-section input")];
      return {
        labels: controls.map((control) => document.querySelector(`label[for="${control.id}"]`).textContent.trim()),
        values: controls.map((control) => (control.tagName === "SELECT" ? control.selectedOptions[0].textContent : control.value)),
        results: [...document.querySelectorAll("#calc-results output")].map((output) => output.textContent),
        mark: document.querySelector("#column-mark text").textContent,
        cc: document.querySelector("#cc-label").textContent,
      };
    });
    const caption = await captionLines(shared.calculator.page);
    const pdf = await shared.calculator.page.pdf({ format, timeout: 60000 });
    await writeFile(join(screenshotDir, kept), pdf);
    const lines = (await printedPages(pdf)).flat();
    const text = ` ${lines.join(" ")} `;

    const filled = shown.values.map((value, index) => [shown.labels[index], value]).filter(([, value]) => value !== "");
    const paper = fieldsOnPaper(lines, filled.map(([label]) => label), filled.map(([, value]) => value));
    assert.deepEqual(Object.values(paper), filled.map(([, value]) => value), `${name}: every field filled, beside its label`);
    for (const figure of shown.results) assert.ok(text.includes(` ${figure} `), `${name}: the result ${figure} on paper`);
    for (const label of [shown.mark, shown.cc]) assert.ok(text.includes(label), `${name}: the curve's "${label}" on paper`);
    const printedRows = lines.filter((line) => /^\d+ \S+ \S+ \S+ (Short|Slender)$/.test(line)).map((line) => line.split(" ").join(","));
    assert.deepEqual(printedRows, rows, `${name}: every row of the table, in order`);
    for (const line of caption) assert.ok(lines.includes(line), `${name}: the caption's "${line}" on paper`);
    for (const control of ["Copy link", "Download CSV", "Print table", "Printer", "Text screen"]) {
      assert.ok(!text.includes(control), `${name}: "${control}" is not printed`);
    }
  }
  assert.deepEqual(shared.calculator.errors, []);
});
