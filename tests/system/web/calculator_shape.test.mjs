// The calculator with r taken from a shape, on a desktop and on a phone: the note under the shape
// field is the batch tool's first report line, the r it gives is the batch tool's and fills the r
// field, which cannot be typed in meanwhile, the results and the mark on the curve are those of
// that r, and both are on the screen where the user looks; the link holds the shape, and once the
// shape is cleared the r typed before is back. Each view is kept as a screenshot beside the site
// (build-web/screenshots/).
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { KnownDevices } from "puppeteer-core";

import { CalculatorPage, close, jsonNumberText, launch, native } from "./calculator_page.mjs";

// name, the device (none: the desktop window), the fields typed in this order (unit first, r
// before the shape), the screenshot
const cases = [
  ["desktop, a US shape on its least-r axis", null, { unit: "ksi", E: "29000", Fy: "50", K: "1", L: "168", r: "2.5", shape: "W14X90", axis: "" }, "calculator-shape-desktop"],
  ["phone, a US shape on its least-r axis", "Pixel 5", { unit: "ksi", E: "29000", Fy: "50", K: "1", L: "168", r: "2.5", shape: "W14X90", axis: "" }, "calculator-shape-phone"],
  ["desktop, an SI shape about x", null, { unit: "MPa", E: "200000", Fy: "345", K: "0.8", L: "6000", r: "75", shape: "W360X134", axis: "x" }, "calculator-shape-si-desktop"],
];

function solveArguments(fields) {
  return ["solve", "-E", fields.E, "--Fy", fields.Fy, "-K", fields.K, "-L", fields.L, "--shape", fields.shape,
    ...(fields.axis ? ["--axis", fields.axis] : [])];
}

// The r field as the user meets it: its text, whether it takes keys, and what a screen reader
// hears as its description.
async function rField(page) {
  return page.$eval("#calc-r", (input) => ({
    value: input.value,
    readOnly: input.readOnly,
    description: input.getAttribute("aria-describedby").split(" ").map((id) => document.getElementById(id).textContent).join(" ").trim(),
  }));
}

// Whether an element lies wholly inside the window once scrolled into view, and inside another.
async function shownWithin(page, selector, outerSelector) {
  return page.$eval(selector, (element, outer) => {
    element.scrollIntoView({ block: "center" });
    const box = element.getBoundingClientRect();
    const frame = outer ? document.querySelector(outer).getBoundingClientRect() : { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    const inWindow = box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
    const inFrame = box.left >= frame.left && box.top >= frame.top && box.right <= frame.right && box.bottom <= frame.bottom;
    return box.width > 0 && box.height > 0 && inWindow && inFrame;
  }, outerSelector);
}

// KL/r and Fa where the mark stands, read off the curve's axes as a reader would: each axis's
// numbered ticks (the row of numbers under the plot, the column beside it) give its scale.
async function markReading(page) {
  return page.$eval("#calc-curve svg", (svg) => {
    const centre = (element) => {
      const box = element.getBBox();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    };
    const numbers = [...svg.querySelectorAll("text")].filter((text) => /^-?\d+(\.\d+)?$/.test(text.textContent.trim()))
      .map((text) => ({ value: Number(text.textContent), ...centre(text) }));
    const bottom = Math.max(...numbers.map((tick) => tick.y));
    const xTicks = numbers.filter((tick) => Math.abs(tick.y - bottom) < 1).sort((a, b) => a.x - b.x);
    const yTicks = numbers.filter((tick) => Math.abs(tick.y - bottom) >= 1).sort((a, b) => b.y - a.y);
    const scale = (ticks, axis, at) => {
      const [first, last] = [ticks[0], ticks.at(-1)];
      return first.value + ((at - first[axis]) / (last[axis] - first[axis])) * (last.value - first.value);
    };
    const mark = centre(svg.querySelector("#column-mark circle"));
    return { KLr: scale(xTicks, "x", mark.x), Fa: scale(yTicks, "y", mark.y), FaSpan: yTicks.at(-1).value - yTicks[0].value };
  });
}

let site;

before(async () => {
  site = await launch();
});

after(async () => {
  if (site) await close(site);
});

test("a shape's r is said under its field, used in the results and marked on the curve", { timeout: 240000 }, async () => {
  for (const [name, device, fields, screenshot] of cases) {
    const calculator = await CalculatorPage.open(site);
    if (device) {
      await calculator.page.emulate(KnownDevices[device]);
      await calculator.page.reload({ waitUntil: "load" });
      await calculator.page.waitForSelector("#calculator-view[data-ready=yes][data-table=shown]", { timeout: 15000 });
    }
    await calculator.fillAll(fields);
    const report = native(...solveArguments(fields));
    const solved = native(...solveArguments(fields), "--format", "json");
    assert.equal(solved.status, 0, `${name}: native solve refused: ${solved.refusal}`);
    const answer = JSON.parse(solved.out);

    const shown = await calculator.page.evaluate(() => ({
      note: document.getElementById("calc-shape-note").textContent,
      length: document.querySelector("#calc-L-field .length-unit").textContent,
      mark: document.querySelector("#calc-curve #column-mark text")?.textContent ?? "",
      wide: document.documentElement.scrollWidth > innerWidth,
    }));
    assert.equal(shown.note, report.out.split("\n")[0], `${name}: the note is the report's shape line`);
    assert.ok(shown.note.endsWith(`r = ${jsonNumberText(solved.out, "r")} ${answer.shape.units}`), `${name}: the note's r is the shape's`);
    assert.equal(shown.length, answer.shape.units, `${name}: L in the shape's unit`);
    const results = await calculator.results();
    for (const key of ["KLr", "Scr", "Fa"]) assert.equal(results[key], jsonNumberText(solved.out, key), `${name}: ${key}`);
    assert.equal(results.Type, answer.rows[0].Type, `${name}: Type`);
    assert.equal(shown.mark, `KL/r = ${results.KLr}, Fa = ${results.Fa}`, `${name}: the mark on the curve`);
    assert.equal(shown.wide, false, `${name}: no wider than the window`);
    const filled = await rField(calculator.page);
    assert.equal(filled.value, jsonNumberText(solved.out, "r"), `${name}: the r field shows the shape's r`);
    assert.equal(filled.readOnly, true, `${name}: the shape's r is not typed over`);
    assert.match(filled.description, /shape/, `${name}: the r field says where its r comes from`);
    const reading = await markReading(calculator.page);
    // A number's drawn box is off its place by up to half a unit at a phone's scale: within a
    // quarter of a KL/r, a mark put at the whole KL/r next to it (0.4 and 0.8 away in these cases) is still told.
    assert.ok(Math.abs(reading.KLr - Number(results.KLr)) < 0.25, `${name}: the mark stands at KL/r ${results.KLr}, not ${reading.KLr}`);
    assert.ok(Math.abs(reading.Fa - Number(results.Fa)) < 0.01 * reading.FaSpan, `${name}: the mark stands at Fa ${results.Fa}, not ${reading.Fa}`);

    assert.ok(await shownWithin(calculator.page, "#calc-shape-note"), `${name}: the note on the screen`);
    await calculator.screenshot(`${screenshot}-note.png`);
    assert.ok(await shownWithin(calculator.page, "#column-mark circle", "#calc-curve svg"), `${name}: the mark inside the curve, on the screen`);
    await calculator.screenshot(`${screenshot}-curve.png`);
    await calculator.screenshot(`${screenshot}-full.png`, { fullPage: true });

    await calculator.page.click("#calc-copy-link");
    const link = new URL(await calculator.page.evaluate(() => navigator.clipboard.readText()));
    const held = new URLSearchParams(link.hash.slice(link.hash.indexOf("?") + 1));
    assert.deepEqual([held.get("shape"), held.get("axis") ?? "", held.has("r")], [fields.shape, fields.axis, false],
      `${name}: the link holds the shape and axis typed, not the shape's r`);
    const opened = await CalculatorPage.open(site, link.hash);
    assert.deepEqual((await rField(opened.page)).value, filled.value, `${name}: the link opens with the shape's r`);
    await opened.page.close();

    await calculator.fill("shape", "");
    const typed = await rField(calculator.page);
    assert.deepEqual([typed.value, typed.readOnly], [fields.r, false], `${name}: the shape cleared, the r typed before is back`);
    assert.notEqual(typed.description, filled.description, `${name}: the r field no longer speaks of the shape`);
    const own = native("solve", "-E", fields.E, "--Fy", fields.Fy, "-K", fields.K, "-L", fields.L, "-r", fields.r, "--format", "json");
    assert.equal((await calculator.results()).KLr, jsonNumberText(own.out, "KLr"), `${name}: the results are the typed r's`);
    assert.deepEqual(calculator.errors, [], `${name}: page errors`);
    await calculator.page.close();
  }
});
