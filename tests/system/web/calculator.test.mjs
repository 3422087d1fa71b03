// The calculator view against the native batch tool: a table of columns whose shown results
// equal `brelko42 solve --format json` and whose downloads equal `brelko42 table` byte for
// byte; refused values with the tool's own message; the shareable link; the site offline;
// axe-core, the keyboard order, and a phone.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { test } from "node:test";
import { KnownDevices } from "puppeteer-core";

import { CalculatorPage, jsonNumberText, native, sharedCalculator } from "./calculator_page.mjs";

const require = createRequire(import.meta.url);

// Cc of E = 29000 and Fy = 36 as the batch tool writes it: L = Cc with K = r = 1 is KL/r at Cc.
const ksiCc = "126.09918";

// name, the fields typed (unit first), then the table's range when not 1 to 200
const cases = [
  ["psi, short", { unit: "psi", E: "29000000", Fy: "36000", K: "1", L: "120", r: "2" }],
  ["psi, slender, named", { unit: "psi", name: "A36", E: "29000000", Fy: "36000", id: "C-7", K: "2", L: "150", r: "2" }],
  ["ksi, short", { unit: "ksi", E: "29000", Fy: "36", K: "1", L: "120", r: "2" }],
  ["ksi, slender, range 50 to 150", { unit: "ksi", E: "29000", Fy: "50", K: "1.2", L: "300", r: "2.5", from: "50", to: "150" }],
  ["ksi, KL/r exactly at Cc", { unit: "ksi", E: "29000", Fy: "36", K: "1", L: ksiCc, r: "1" }],
  ["MPa, short", { unit: "MPa", E: "200000", Fy: "250", K: "1", L: "3000", r: "50" }],
  ["MPa, slender, range 120 to 200", { unit: "MPa", name: "S355", E: "210000", Fy: "355", K: "0.7", L: "12000", r: "40", from: "120", to: "200" }],
  ["K at 0.5", { unit: "ksi", E: "29000", Fy: "36", K: "0.5", L: "240", r: "2" }],
  ["K at 20", { unit: "ksi", E: "29000", Fy: "36", K: "20", L: "12", r: "2" }],
  ["decimals typed as the prompt reads them", { unit: "ksi", E: "2.9e4", Fy: "36.0", K: ".8", L: "144.5", r: "1.75" }],
  ["slender, large K and short L", { unit: "psi", E: "29000000", Fy: "50000", K: "10", L: "40", r: "1.5" }],
  ["MPa, K at 20", { unit: "MPa", E: "200000", Fy: "250", K: "20", L: "100", r: "25" }],
  ["a US shape on its least-r axis", { unit: "ksi", E: "29000", Fy: "50", K: "1", L: "168", shape: "W14X90" }],
  ["a US shape about x, spelt loosely", { unit: "ksi", E: "29000", Fy: "50", K: "1", L: "168", shape: "w14 x 90", axis: "x" }],
  ["an SI shape about y", { unit: "MPa", E: "200000", Fy: "345", K: "1", L: "4000", shape: "W360X134", axis: "y" }],
  ["an angle about z", { unit: "ksi", E: "29000", Fy: "36", K: "1", L: "60", shape: "L4X4X1/2" }],
];

function solveArguments(fields) {
  const args = ["solve", "-E", fields.E, "--Fy", fields.Fy, "-K", fields.K, "-L", fields.L];
  if (fields.shape) args.push("--shape", fields.shape, ...(fields.axis ? ["--axis", fields.axis] : []));
  else args.push("-r", fields.r);
  if (fields.name) args.push("--name", fields.name);
  if (fields.id) args.push("--id", fields.id);
  return [...args, "--format", "json"];
}

function tableArguments(fields, format) {
  return ["table", "-E", fields.E, "--Fy", fields.Fy, "--from", fields.from || "1", "--to", fields.to || "200",
    ...(fields.name ? ["--name", fields.name] : []), "--format", format];
}

// A fresh form: the optional fields emptied, so that a case sets only what it names.
const blank = { name: "", id: "", shape: "", axis: "", from: "1", to: "200" };

const shared = sharedCalculator();

test("each column's results equal the batch tool's solve, its downloads the batch tool's table", async () => {
  for (const [name, fields] of cases) {
    await shared.calculator.fillAll({ ...blank, ...fields });
    const solved = native(...solveArguments(fields));
    assert.equal(solved.status, 0, `${name}: native solve refused: ${solved.refusal}`);
    const shown = await shared.calculator.results();
    assert.equal(shown.solved, "yes", `${name}: no result shown`);
    for (const key of ["Cc", "KLr", "Scr", "FS", "Fa"]) {
      assert.equal(shown[key], jsonNumberText(solved.out, key), `${name}: ${key}`);
    }
    assert.equal(shown.Type, JSON.parse(solved.out).rows[0].Type, `${name}: Type`);
    const report = native(...solveArguments(fields).slice(0, -2)).out;
    const screen = report.split("\n").find((line) => /Short|Slender/.test(line)).trim().split(/\s+/);
    if (fields.shape) {
      const note = await shared.calculator.page.$eval("#calc-shape-note", (box) => box.textContent);
      assert.equal(note, report.split("\n")[0], `${name}: the shape's line`);
      const length = await shared.calculator.page.$eval("#calc-L-field .length-unit", (box) => box.textContent);
      assert.equal(length, JSON.parse(solved.out).shape.units, `${name}: L's unit`);
      const r = await shared.calculator.page.$eval("#calc-r", (input) => input.value);
      assert.equal(r, jsonNumberText(solved.out, "r"), `${name}: the r field shows the shape's r`);
    }
    assert.deepEqual([shown.screenScr, shown.screenFa], [screen[3], screen[5]], `${name}: the text screen's Scr and Fa`);
    for (const [button, format] of [["#calc-csv", "csv"], ["#calc-json", "json"]]) {
      const file = await shared.calculator.download(button);
      assert.equal(file.name, `brelko42-table.${format}`, `${name}: ${format} file name`);
      assert.equal(file.text, native(...tableArguments(fields, format)).out, `${name}: downloaded ${format}`);
    }
    assert.deepEqual(await shared.calculator.tableRows(), native(...tableArguments(fields, "csv")).out.trimEnd().split("\n").slice(1), `${name}: the HTML table`);
  }
  assert.deepEqual(shared.calculator.errors, []);
});

test("the curve is the batch tool's, with the column marked on it and Cc labelled", async () => {
  const fields = { ...blank, unit: "ksi", name: "A36", E: "29000", Fy: "36", K: "1", L: "120", r: "2" };
  await shared.calculator.fillAll(fields);
  const drawing = await shared.calculator.page.$eval("#calc-curve svg", (svg) => ({
    cc: svg.querySelector("#cc-label")?.textContent,
    mark: svg.querySelector("#column-mark text")?.textContent,
    parts: svg.querySelectorAll("#short-part, #slender-part").length,
    points: svg.querySelector("#short-part").getAttribute("points"),
  }));
  const svg = native(...tableArguments(fields, "svg")).out;
  assert.equal(drawing.cc, `Cc = ${ksiCc}`);
  assert.equal(drawing.mark, "KL/r = 60, Fa = 17.429693");
  assert.equal(drawing.parts, 2);
  assert.ok(svg.includes(`points="${drawing.points}"`), "the short part is the batch tool's");
  await shared.calculator.fill("Fy", "50");
  const redrawn = await shared.calculator.page.$eval("#cc-label", (label) => label.textContent);
  assert.equal(redrawn, `Cc = ${jsonNumberText(native("table", "-E", "29000", "--Fy", "50", "--format", "json").out, "Cc")}`);
});

// field, text, the native arguments that give the same refusal
const refusals = [
  ["E", "", ["solve", "-E", "", "--Fy", "36", "-K", "1", "-L", "120", "-r", "2"]],
  ["Fy", "-", ["solve", "-E", "29000", "--Fy", "-", "-K", "1", "-L", "120", "-r", "2"]],
  ["E", "29000psi", ["solve", "-E", "29000psi", "--Fy", "36", "-K", "1", "-L", "120", "-r", "2"]],
  ["K", "25", ["solve", "-E", "29000", "--Fy", "36", "-K", "25", "-L", "120", "-r", "2"]],
  ["L", "+", ["solve", "-E", "29000", "--Fy", "36", "-K", "1", "-L", "+", "-r", "2"]],
  ["shape", "W14X9O", ["solve", "-E", "29000", "--Fy", "36", "-K", "1", "-L", "120", "--shape", "W14X9O"]],
  ["axis", "z", ["solve", "-E", "29000", "--Fy", "36", "-K", "1", "-L", "120", "--shape", "W14X90", "--axis", "z"]],
  ["K", "0.49", ["solve", "-E", "29000", "--Fy", "36", "-K", "0.49", "-L", "120", "-r", "2"]],
  ["from", "0", ["table", "-E", "29000", "--Fy", "36", "--from", "0"]],
];

test("a refused value gets the batch tool's message beside its field, and no result", async () => {
  for (const [field, text, args] of refusals) {
    await shared.calculator.fillAll({ ...blank, unit: "ksi", E: "29000", Fy: "36", K: "1", L: "120", r: "2", ...(field === "axis" ? { shape: "W14X90" } : {}) });
    await shared.calculator.fill(field, text);
    const expected = native(...args);
    assert.equal(expected.status, 2, `${field} "${text}": native status`);
    assert.equal(await shared.calculator.message(field), expected.refusal, `${field} "${text}": message`);
    const described = await shared.calculator.page.$eval(`#calc-${field}`, (input) => ({
      invalid: input.getAttribute("aria-invalid"),
      describedBy: input.getAttribute("aria-describedby").split(" "),
    }));
    assert.equal(described.invalid, "true", `${field}: aria-invalid`);
    assert.ok(described.describedBy.includes(`calc-${field}-message`), `${field}: the message describes the field`);
    const shown = await shared.calculator.results();
    if (field === "from") {
      assert.deepEqual(await shared.calculator.tableRows(), [], "no table rows");
    } else {
      assert.equal(shown.solved, "no", `${field} "${text}": a result is shown`);
      assert.deepEqual([shown.Scr, shown.Fa, shown.Type], ["", "", ""], `${field} "${text}": results`);
    }
  }
  await shared.calculator.fill("from", "1");
  assert.equal(await shared.calculator.message("from"), "");
});

test("the copied link opens the same fields and results in a new page", async () => {
  await shared.calculator.fillAll({ ...blank, unit: "MPa", name: "S275 grade", E: "210000", Fy: "275", id: "C-1 & C-2", K: "0.85", L: "4500", r: "62.5", from: "20", to: "180" });
  const fields = await shared.calculator.fields();
  const results = await shared.calculator.results();
  await shared.calculator.page.click("#calc-copy-link");
  const link = await shared.calculator.page.evaluate(() => navigator.clipboard.readText());
  assert.match(link, /#calculator\?/);
  const other = await CalculatorPage.open(shared.site, link.slice(shared.site.origin.length + 1));
  assert.deepEqual(await other.fields(), fields);
  assert.deepEqual(await other.results(), results);
  await other.page.close();
  const shaped = await CalculatorPage.open(shared.site, "#calculator?E=29000&Fy=36&unit=ksi&K=1&L=120&r=2");
  assert.deepEqual((await shaped.results()).KLr, "60");
  await shaped.page.close();
});

// the unit an address names, the numbers it holds
const partialAddresses = [
  ["psi", {}],
  ["MPa", {}],
  ["ksi", {}],
  ["MPa", { E: "210000", L: "4500" }],
  ["psi", { Fy: "50000", r: "1.5" }],
];

test("numbers an address leaves out are the examples of the unit it names", async () => {
  for (const [unit, held] of partialAddresses) {
    // The examples as the unit chooser gives them to an untouched form.
    const chosen = await CalculatorPage.open(shared.site, "#calculator");
    await chosen.fill("unit", unit);
    const examples = await chosen.fields();
    await chosen.page.close();
    const opened = await CalculatorPage.open(shared.site, `#calculator?${new URLSearchParams({ unit, K: "1", ...held })}`);
    const fields = await opened.fields();
    const results = await opened.results();
    await opened.page.close();
    const expected = { ...examples, ...held };
    const what = `unit=${unit} with ${JSON.stringify(held)}`;
    for (const name of ["unit", "E", "Fy", "L", "r"]) assert.equal(fields[name], expected[name], `${what}: ${name}`);
    const solved = native("solve", "-E", expected.E, "--Fy", expected.Fy, "-K", "1", "-L", expected.L, "-r", expected.r, "--format", "json").out;
    assert.deepEqual([results.KLr, results.Fa], [jsonNumberText(solved, "KLr"), jsonNumberText(solved, "Fa")], `${what}: results`);
  }
});

test("opened at the calculator, the program starts after its first results and its screen is fitted when shown", async () => {
  const page = await CalculatorPage.open(shared.site, "#calculator");
  await page.page.waitForFunction(() => document.documentElement.dataset.state === "waiting", { timeout: 15000 });
  const [results, title] = await page.page.evaluate(() =>
    ["brelko42-calculator-ready", "brelko42-title"].map((name) => performance.getEntriesByName(name)[0]?.startTime));
  assert.ok(results < title, `the calculator's results (${results} ms) before the program's title (${title} ms)`);
  // A window whose height limits the screen: unfitted, its cells would be wider than the room.
  await page.page.setViewport({ width: 1400, height: 500 });
  await page.page.click("#view-screen");
  const [box, room] = await page.page.evaluate(() =>
    ["screen-box", "console"].map((id) => {
      const { width, height } = document.getElementById(id).getBoundingClientRect();
      return { width, height };
    }));
  assert.ok(box.width <= room.width && box.height <= room.height && box.width > room.width * 0.6,
    `the screen (${box.width} x ${box.height} px) fitted to its room (${room.width} x ${room.height} px)`);
  assert.equal((await page.page.$$eval("#screen-rows .row", (rows) => rows.map((row) => row.textContent)))[9].slice(30, 49), "AISC Column Formula");
  await page.page.close();
});

test("a change of view is a history entry, a change of a field is not", async () => {
  const page = await CalculatorPage.open(shared.site, "#screen");
  const length = () => page.page.evaluate(() => history.length);
  const start = await length();
  await page.page.click("#view-calculator");
  assert.equal(await length(), start + 1, "the calculator is an entry of its own");
  await page.fill("L", "150");
  await page.fill("K", "2");
  assert.equal(await length(), start + 1, "fields replace the entry");
  await page.page.click("#view-screen");
  assert.equal(await page.page.evaluate(() => [location.hash, getComputedStyle(document.getElementById("calculator-view")).display].join(" ")), "#screen none");
  await page.page.goBack();
  assert.match(await page.page.evaluate(() => location.hash), /^#calculator\?.*K=2&L=150/);
  assert.deepEqual([(await page.fields()).L, (await page.results()).KLr], ["150", "150"]);
  await page.page.close();
});

test("axe-core finds no serious or critical violation, and the keyboard reaches every field in order", async () => {
  await shared.calculator.page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  const violations = await shared.calculator.page.evaluate(async () => {
    const found = await axe.run(document.getElementById("calculator-view"));
    return found.violations.filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`);
  });
  assert.deepEqual(violations, []);
  await shared.calculator.page.focus("#view-screen");
  const order = ["view-screen"];
  while (order.length < 30 && order.at(-1) !== "") {
    await shared.calculator.page.keyboard.press("Tab");
    order.push(await shared.calculator.page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ["view-screen", "view-calculator", "calc-name", "calc-unit", "calc-E", "calc-Fy", "calc-id", "calc-K",
    "calc-L", "calc-r", "calc-shape", "calc-axis", "calc-copy-link", "calc-from", "calc-to", "calc-csv", "calc-json", "calc-print", "calc-table-box", ""]);
});

test("on a phone the form is filled by taps and typing, and the results read back", async () => {
  const phone = await CalculatorPage.open(shared.site);
  await phone.page.emulate(KnownDevices["Pixel 5"]);
  await phone.page.reload({ waitUntil: "load" });
  await phone.page.waitForSelector("#calculator-view[data-ready=yes]");
  for (const [name, value] of Object.entries({ E: "29000", Fy: "36", K: "2", L: "150", r: "2" })) {
    await phone.page.tap(`#calc-${name}`);
    await phone.page.$eval(`#calc-${name}`, (input) => input.select());
    await phone.page.keyboard.type(value);
  }
  const fits = await phone.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  assert.ok(fits, "the calculator is no wider than the phone");
  const solved = native("solve", "-E", "29000", "--Fy", "36", "-K", "2", "-L", "150", "-r", "2", "--format", "json").out;
  const shown = await phone.results();
  assert.deepEqual([shown.KLr, shown.Fa, shown.Type], [jsonNumberText(solved, "KLr"), jsonNumberText(solved, "Fa"), "Slender"]);
  await phone.page.$eval("#calc-results", (results) => results.scrollIntoView());
  await phone.screenshot("calculator-phone.png");
  await phone.screenshot("calculator-phone-full.png", { fullPage: true });
  await shared.calculator.fillAll({ ...blank, unit: "ksi", name: "A36", E: "29000", Fy: "36", id: "C-1", K: "1", L: "120", r: "2" });
  await shared.calculator.screenshot("calculator-desktop.png", { fullPage: true });
  await phone.page.close();
});

test("once opened, the site works offline: both views load and the calculator computes", async () => {
  const page = await shared.site.browser.newPage();
  await page.goto(`${shared.site.origin}/#calculator`, { waitUntil: "load" });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  await page.setOfflineMode(true);
  // The server itself goes: nothing can come from the network now.
  const closed = new Promise((done) => shared.site.server.close(done));
  shared.site.server.closeAllConnections();
  await closed;
  await page.reload({ waitUntil: "load" });
  await page.waitForSelector("#calculator-view[data-ready=yes]", { visible: true, timeout: 15000 });
  const offline = new CalculatorPage(page, null);
  await offline.fill("L", "150");
  assert.equal((await offline.results()).KLr, "75");
  await page.goto(`${shared.site.origin}/#screen`, { waitUntil: "load" });
  await page.waitForFunction(() => document.documentElement.dataset.state === "waiting", { timeout: 15000 });
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("console")).display === "none"), false);
});
