// The title in the page (the canvas against the frame the native program computes, pixel for
// pixel, and the texts in their cells over it), then the end of a run: the break key's
// report, "Run again" without a reload, and the paper kept from the run before.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";

import { openPage, readGolden, withCrLf } from "./page_session.mjs";

// The frame dumped by the native tool as a binary PPM: its width, height and RGB bytes.
async function nativeFrame() {
  const tool = process.env.BRELKO42_FRAME_DUMP;
  assert.ok(tool, "BRELKO42_FRAME_DUMP names the native title_frame_dump tool");
  const path = join(await mkdtemp(join(tmpdir(), "brelko42-frame-")), "title.ppm");
  await promisify(execFile)(tool, [path], { timeout: 10000 });
  const bytes = await readFile(path);
  const header = bytes.subarray(0, 20).toString("latin1").match(/^P6\n(\d+) (\d+)\n255\n/);
  assert.ok(header, "a binary PPM");
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

let session;
before(async () => {
  session = await openPage();
});
after(async () => {
  await session?.close();
});

test("the title canvas is the native frame pixel for pixel, its texts in their cells", { timeout: 60000 }, async () => {
  const frame = await nativeFrame();
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  const canvas = await session.page.$eval("#title", (canvas) => {
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const box = canvas.getBoundingClientRect();
    const grid = document.getElementById("screen-rows").getBoundingClientRect();
    return {
      width: canvas.width, height: canvas.height, hidden: canvas.hidden,
      rgba: Array.from(pixels), rendering: getComputedStyle(canvas).imageRendering,
      box: [box.left, box.top, box.width, box.height], grid: [grid.left, grid.top, grid.width, grid.height],
    };
  });
  assert.equal(canvas.hidden, false);
  assert.deepEqual([canvas.width, canvas.height], [frame.width, frame.height]);
  let differing = 0;
  let first = null;
  for (let pixel = 0; pixel < frame.width * frame.height; ++pixel) {
    for (let channel = 0; channel < 3; ++channel) {
      if (canvas.rgba[pixel * 4 + channel] !== frame.rgb[pixel * 3 + channel]) {
        ++differing;
        first ??= { x: pixel % frame.width, y: Math.floor(pixel / frame.width) };
        break;
      }
    }
  }
  assert.equal(differing, 0, `pixels differing from the native frame, the first at ${JSON.stringify(first)}`);
  assert.ok(["pixelated", "crisp-edges"].includes(canvas.rendering), `scaled without smoothing, not ${canvas.rendering}`);
  canvas.box.forEach((value, index) => assert.ok(Math.abs(value - canvas.grid[index]) < 0.5, "the picture lies under the grid"));

  const rows = await session.rows();
  const texts = [[10, 31, "AISC Column Formula"], [12, 34, "Main Members"], [17, 34, "Release 0.0"], [21, 25, "Written by Quennard, PE"]];
  for (const [row, column, text] of texts) {
    assert.equal(rows[row - 1].slice(column - 1, column - 1 + text.length), text, `${text} at row ${row}, column ${column}`);
  }

  await session.type("x");
  await session.settle("Enter Material Name / Specification");
  assert.equal(await session.page.$eval("#title", (title) => title.hidden), true, "the picture is gone");
  const material = await session.rows();
  assert.deepEqual(material.slice(0, 6).map((row) => row.trimEnd()), ["", "", "", "", "", ""], "the rows above the prompt empty");
  assert.equal(material[6].trimEnd(), "               Enter Material Name / Specification");
  assert.deepEqual(await session.cursor(), { row: 9, column: 16, shape: "underline" }, "the key of the title is not typed into the name");
});

test("Ctrl-C gives the break report; Run again starts afresh and the paper stays", { timeout: 60000 }, async () => {
  // A window whose height limits the screen, so that the end's row takes room from it.
  await session.page.setViewport({ width: 1400, height: 500 });
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  const screenHeight = () => session.page.$eval("#screen-box", (box) => box.getBoundingClientRect().height);
  const heightAtStart = await screenHeight();
  for (const [keys, waitFor] of [["x", "Enter Material"], ["A36\r", "Modulus"], ["29000000\r", "Yield"], ["36000\r", "Are Values Correct"],
    ["Y\r", "single column solution"], ["T\r", "Enter lowest value"], ["1\r", "Enter highest value"], ["200\r", "Print hard copy"]]) {
    await session.type(keys);
    await session.settle(waitFor);
  }
  await session.type("Y\r");
  await session.page.waitForSelector("#ended:not([hidden])", { timeout: 15000 });
  const printed = withCrLf(await readGolden("hardcopy_1_200.txt"));

  await session.page.click("#run-again");
  await session.settle("Written by Quennard, PE");
  assert.equal(await session.page.$eval("#title", (title) => title.hidden), false, "the title's picture again");
  for (const [keys, waitFor] of [["x", "Enter Material"], ["A36\r", "Modulus"], ["29000000\r", "Yield"], ["36000\r", "Are Values Correct"],
    ["Y\r", "single column solution"], ["C\r", "Enter Column Identification"]]) {
    await session.type(keys);
    await session.settle(waitFor);
  }
  await session.type("col\x03");
  await session.settle("Hit any key to return to system");
  const rows = await session.rows();
  assert.equal(rows[5].trimEnd(), "       col*Break*");
  assert.equal(rows[6].trimEnd(), "Hit any key to return to system");
  assert.equal(await session.state(), "waiting", "the report waits for a key");
  await session.type("k");
  await session.page.waitForSelector("#ended:not([hidden])", { timeout: 15000 });
  assert.match(await session.page.$eval("#ended", (ended) => ended.textContent), /The program has ended\./);
  assert.ok(await screenHeight() < heightAtStart, "the screen makes room for the end's row");
  assert.equal(await session.page.evaluate(() => document.activeElement.id), "run-again", "Run again takes the focus");

  await session.page.click("#run-again");
  await session.settle("Written by Quennard, PE");
  assert.equal(await session.page.$eval("#ended", (ended) => ended.hidden), true);
  assert.equal((await session.rows())[9].slice(30, 49), "AISC Column Formula", "the title afresh");
  assert.equal(await screenHeight(), heightAtStart, "the screen takes the end's room back");
  const saved = await session.savePaper();
  assert.ok(saved.bytes.equals(Buffer.from(printed, "utf8")), "the paper of the first run is kept");
});
