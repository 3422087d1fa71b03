// The web page under test: the built site served on a free loopback port, opened in
// headless chromium through puppeteer-core, with helpers that type real key events and read
// the screen grid, the cursor and the paper back from the page.
import { mkdir, mkdtemp, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer, { KnownDevices } from "puppeteer-core";

import { serveSite } from "../../../scripts/serve_site.mjs";

const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
export const siteDir = process.env.BRELKO42_SITE || join(sourceDir, "build-web/site");
export const goldenDir = join(sourceDir, "tests/golden");
export const screenshotDir = join(dirname(siteDir), "screenshots");

// How long the program may take to be waiting again after keys; far above what it needs.
const settleTimeout = 15000;

export async function readGolden(name) {
  return readFile(join(goldenDir, name), "utf8");
}

export function withCrLf(text) {
  return text.replace(/\r?\n/g, "\r\n");
}

// The page opened on the built site, or on another folder (`site`); `device` is a phone that
// puppeteer knows (its viewport, touch and user agent), `javaScript: false` a browser without
// it, `beforeLoad` a function run in the page before its own scripts.
export async function openPage({ site = siteDir, device = null, javaScript = true, beforeLoad = null } = {}) {
  try {
    await readFile(join(siteDir, "index.html"));
  } catch {
    throw new Error(`no site at ${siteDir}: build it with emcmake cmake -S . -B build-web && cmake --build build-web`);
  }
  const server = await serveSite(site, 0);
  const browser = await puppeteer.launch({
    executablePath: process.env.BRELKO42_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1400,700"],
    defaultViewport: { width: 1400, height: 700 },
  });
  const page = await browser.newPage();
  if (device) await page.emulate(KnownDevices[device]);
  if (!javaScript) await page.setJavaScriptEnabled(false);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const downloads = await mkdirTemporary();
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  // Leaving a page with unsaved paper asks first; the tests leave it.
  page.on("dialog", (dialog) => dialog.accept());
  const url = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(url, { waitUntil: "load" });
  return new PageSession(browser, server, page, cdp, downloads, errors);
}

function mkdirTemporary() {
  return mkdtemp(join(tmpdir(), "brelko42-downloads-"));
}

export class PageSession {
  constructor(browser, server, page, cdp, downloads, errors) {
    Object.assign(this, { browser, server, page, cdp, downloads, errors });
  }

  async close() {
    await this.browser.close();
    await new Promise((done) => this.server.close(done));
  }

  // Waits until the program waits for a key with nothing typed left to read and, when given,
  // `text` stands on the screen.
  async settle(text = "") {
    await this.page.waitForFunction(
      (wanted) => {
        const state = document.documentElement.dataset.state;
        const screen = [...document.querySelectorAll("#screen-rows .row")].map((row) => row.textContent).join("\n");
        return (state === "waiting" || state === "ended") && brelkoPage.keysPending() === 0 && screen.includes(wanted);
      },
      { timeout: settleTimeout, polling: "raf" },
      text,
    );
  }

  // Types through real key events: "\r" is Enter, "\x03" Ctrl-C, everything else a character;
  // one beyond the US keyboard goes as a key event carrying that character, as a keyboard
  // of another layout sends it.
  async type(keys) {
    for (const character of keys) {
      if (character === "\x03") await this.chord("Control", "c");
      else if (character === "\r") await this.page.keyboard.press("Enter");
      else if (/^[ -~]$/.test(character)) await this.page.keyboard.type(character);
      else await this.typeBeyondLayout(character);
    }
  }

  async typeBeyondLayout(character) {
    this.input ??= await this.page.createCDPSession();
    await this.input.send("Input.dispatchKeyEvent", { type: "keyDown", key: character, text: character, unmodifiedText: character });
    await this.input.send("Input.dispatchKeyEvent", { type: "keyUp", key: character });
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  async chord(modifier, key) {
    await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    await this.page.keyboard.up(modifier);
  }

  // The 25 rows of the grid as the page shows them.
  async rows() {
    return this.page.$$eval("#screen-rows .row", (rows) => rows.map((row) => row.textContent));
  }

  async cursor() {
    return this.page.$eval("#screen-rows", (screen) => ({
      row: Number(screen.dataset.cursorRow),
      column: Number(screen.dataset.cursorColumn),
      shape: screen.dataset.cursorShape,
    }));
  }

  // How many keys the program has read since the page was loaded.
  async keysRead() {
    return this.page.evaluate(() => Number(document.documentElement.dataset.keysRead || 0));
  }

  async beeps() {
    return this.page.evaluate(() => Number(document.documentElement.dataset.beeps || 0));
  }

  async state() {
    return this.page.evaluate(() => document.documentElement.dataset.state);
  }

  // The screen as the terminal road's golden files keep it: its cursor, then its rows with
  // their numbers, trailing blanks and trailing empty rows left off.
  async screenRecord(keys) {
    const { row, column } = await this.cursor();
    const rows = (await this.rows()).map((text) => text.trimEnd());
    while (rows.length > 0 && rows[rows.length - 1] === "") rows.pop();
    const numbered = rows.map((text, index) => `${String(index + 1).padStart(2, "0")}|${text}\n`);
    return `== after "${printable(keys)}", cursor at row ${row}, column ${column}\n${numbered.join("")}`;
  }

  async paperText() {
    return this.page.$eval("#paper", (paper) => paper.textContent);
  }

  // Clicks "Save" and returns the bytes of the file the browser downloaded.
  async savePaper() {
    const done = new Promise((resolveDone, failed) => {
      const timer = setTimeout(() => failed(new Error("no download within 10 s")), 10000);
      this.cdp.on("Browser.downloadProgress", (event) => {
        if (event.state === "completed") {
          clearTimeout(timer);
          resolveDone();
        }
      });
    });
    const suggested = new Promise((resolveName) => this.cdp.once("Browser.downloadWillBegin", (event) => resolveName(event.suggestedFilename)));
    await this.page.click("#save");
    const name = await suggested;
    await done;
    return { name, bytes: await readFile(join(this.downloads, name)) };
  }

  async screenshot(name) {
    await mkdir(screenshotDir, { recursive: true });
    await this.page.screenshot({ path: join(screenshotDir, name) });
  }
}

export function printable(keys) {
  return keys.replaceAll("\r", "<Enter>").replaceAll("\x03", "<Ctrl-C>");
}

// The records of a golden road file, each beginning with its "== after" line.
export function goldenRecords(text) {
  return text.split(/(?=^== after )/m);
}
