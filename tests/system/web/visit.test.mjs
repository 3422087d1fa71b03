// A first visit: one heading, every file the page asks for is there (its icon included), the
// page says which kind of wait the program is at, the paper grows with the window and is
// never below 12 px, and leaving with paper not saved asks first (and not once it is saved).
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openPage } from "./page_session.mjs";

let session;
before(async () => {
  session = await openPage();
});
after(async () => {
  await session?.close();
});

test("every file the page asks for is served, the icon included; one heading", { timeout: 30000 }, async () => {
  const missing = [];
  const asked = [];
  const watch = (response) => {
    asked.push(new URL(response.url()).pathname);
    if (response.status() >= 400) missing.push(`${response.status()} ${response.url()}`);
  };
  session.page.on("response", watch);
  await session.page.reload({ waitUntil: "networkidle0" });
  await session.settle("Written by Quennard, PE");
  session.page.off("response", watch);
  assert.deepEqual(missing, []);
  assert.ok(await session.page.$eval("link[rel=icon]", (link) => link.href.endsWith("favicon.svg")), "an icon is linked");
  assert.equal(await session.page.$$eval("h1", (headings) => headings.length), 1);
});

// where, the keys to it, the hint under the screen
const waits = [
  ["the title", "", "Written by Quennard, PE", "The program waits for a key."],
  ["a line prompt", "x", "Enter Material Name / Specification", "The program waits for a line: type it and press Enter."],
];

for (const [where, keys, shown, hint] of waits) {
  test(`at ${where} the page says what is awaited`, { timeout: 30000 }, async () => {
    await session.page.reload({ waitUntil: "load" });
    await session.settle("Written by Quennard, PE");
    await session.type(keys);
    await session.settle(shown);
    assert.equal(await session.page.$eval("#wait-hint", (element) => element.textContent), hint);
  });
}

test("the paper grows with the window, at 12 px at least", { timeout: 30000 }, async () => {
  const sizes = [];
  for (const [width, height] of [[1366, 768], [1920, 1080], [2560, 1440]]) {
    await session.page.setViewport({ width, height });
    sizes.push(await session.page.$eval("#paper", (paper) => ({
      font: parseFloat(getComputedStyle(paper).fontSize),
      width: paper.getBoundingClientRect().width,
      cutOff: paper.scrollWidth > paper.clientWidth,
    })));
  }
  await session.page.setViewport({ width: 1400, height: 700 });
  assert.ok(sizes.every((size) => size.font >= 12), `fonts of ${sizes.map((size) => size.font)} px`);
  assert.ok(sizes[1].width > sizes[0].width && sizes[2].font > sizes[0].font, "wider and larger on a larger window");
  assert.ok(sizes.every((size) => !size.cutOff), "80 columns without scrolling on a desktop");
});

test("leaving with paper not saved asks first; once saved it does not", { timeout: 60000 }, async () => {
  await session.page.reload({ waitUntil: "load" });
  await session.settle("Written by Quennard, PE");
  for (const [keys, shown] of [["xA36\r29000000\r36000\rY\rC\rC-1\rY\r1\r120\r2\rY\r", "CRITICAL / ALLOWABLE"], [" ", "Enter  -P-  to print"], ["P", "Enter  -P-  to print"]]) {
    await session.type(keys);
    await session.settle(shown);
  }
  const asked = [];
  const record = (dialog) => asked.push(dialog.type());
  session.page.on("dialog", record);
  await session.page.reload({ waitUntil: "load" });
  assert.deepEqual(asked, ["beforeunload"], "unsaved paper: asked");

  await session.settle("Written by Quennard, PE");
  for (const [keys, shown] of [["xA36\r29000000\r36000\rY\rC\rC-1\rY\r1\r120\r2\rY\r", "CRITICAL / ALLOWABLE"], [" ", "Enter  -P-  to print"], ["P", "Enter  -P-  to print"]]) {
    await session.type(keys);
    await session.settle(shown);
  }
  await session.savePaper();
  await session.page.reload({ waitUntil: "load" });
  session.page.off("dialog", record);
  assert.deepEqual(asked, ["beforeunload"], "saved paper: not asked again");
});
