// The calculator view under test: the built site on a free loopback port in headless chromium,
// helpers that fill its fields through real key events and read the results back, and the
// native brelko42 whose `solve` and `table` answers the page must equal.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdir, mkdtemp, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import puppeteer from "puppeteer-core";

import { serveSite } from "../../../scripts/serve_site.mjs";

const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
export const siteDir = process.env.BRELKO42_SITE || join(sourceDir, "build-web/site");
export const screenshotDir = join(dirname(siteDir), "screenshots");
const binary = process.env.BRELKO42_BINARY || join(sourceDir, "build/brelko42");

// The native tool's answer: standard output, or the refusal's first line without "brelko42: ".
export function native(...args) {
  const run = spawnSync(binary, args, { encoding: "utf8", env: { LANG: "C.UTF-8", LC_ALL: "C.UTF-8", PATH: "/usr/bin:/bin" }, timeout: 10000 });
  if (run.error) throw run.error;
  return { status: run.status, out: run.stdout, refusal: run.stderr.split("\n")[0].replace(/^brelko42: /, "") };
}

// A number of the batch tool's JSON as the text it was written as.
export function jsonNumberText(json, key) {
  const found = new RegExp(`"${key}": ([^,}\\s]+)`).exec(json);
  return found ? found[1] : null;
}

export async function launch() {
  await readFile(join(siteDir, "index.html"));
  execFileSync(binary, ["--version"]);
  const server = await serveSite(siteDir, 0);
  const browser = await puppeteer.launch({
    executablePath: process.env.BRELKO42_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
    defaultViewport: { width: 1280, height: 900 },
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  return { server, browser, origin };
}

export async function close({ server, browser }) {
  await browser.close();
  if (!server.listening) return;
  const closed = new Promise((done) => server.close(done));
  server.closeAllConnections();
  await closed;
}

// One site and browser for a test file's tests, with the calculator open in a page; closed
// after them. Its `site` and `calculator` are there once the file's tests run.
export function sharedCalculator() {
  const shared = { site: null, calculator: null };
  before(async () => {
    shared.site = await launch();
    shared.calculator = await CalculatorPage.open(shared.site);
  });
  after(async () => {
    if (shared.site) await close(shared.site);
  });
  return shared;
}

export class CalculatorPage {
  constructor(page, cdp) {
    Object.assign(this, { page, cdp });
    this.errors = [];
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  static async open(site, address = "#calculator") {
    const page = await site.browser.newPage();
    const cdp = await site.browser.target().createCDPSession();
    const calculator = new CalculatorPage(page, cdp);
    await calculator.go(`${site.origin}/${address}`);
    return calculator;
  }

  // Ready once the first results' curve and table, which follow them, are shown too.
  async go(url) {
    await this.page.goto(url, { waitUntil: "load" });
    await this.page.waitForSelector("#calculator-view[data-ready=yes][data-table=shown]", { timeout: 15000 });
  }

  // Replaces a field's text by typing: the text selected, then typed over or deleted.
  async fill(name, value) {
    const selector = `#calc-${name}`;
    if (name === "unit" || name === "axis") {
      await this.page.select(selector, value);
      return;
    }
    await this.page.focus(selector);
    await this.page.$eval(selector, (input) => input.select());
    if (value === "") await this.page.keyboard.press("Backspace");
    else await this.page.keyboard.type(value);
  }

  async fillAll(fields) {
    if (fields.unit) await this.fill("unit", fields.unit);
    for (const [name, value] of Object.entries(fields)) if (name !== "unit") await this.fill(name, value);
  }

  // The table's rows follow the results in a task of their own.
  async tableRows() {
    await this.page.waitForSelector("#calculator-view[data-table=shown]");
    return this.page.$$eval("#calc-table tbody tr", (trs) => trs.map((tr) => [...tr.cells].map((cell) => cell.textContent).join(",")));
  }

  async fields() {
    return this.page.$$eval("#calc-form input, #calc-form select, #calc-table-section input",
      (inputs) => Object.fromEntries(inputs.map((input) => [input.name, input.value])));
  }

  async results() {
    return this.page.evaluate(() => {
      const text = (id) => document.getElementById(id).textContent;
      return {
        Cc: text("calc-Cc"), KLr: text("calc-KLr"), Scr: text("calc-Scr"), FS: text("calc-FS"),
        Fa: text("calc-Fa"), Type: text("calc-Type"), screenScr: text("calc-screen-Scr"), screenFa: text("calc-screen-Fa"),
        solved: document.getElementById("calc-results").dataset.solved,
      };
    });
  }

  async message(name) {
    return this.page.$eval(`#calc-${name}-message`, (box) => box.textContent);
  }

  // Clicks a download button and returns the downloaded file's name and text; each download
  // goes to a folder of its own, so no earlier file is read instead.
  async download(selector) {
    const folder = await mkdtemp(join(tmpdir(), "brelko42-calculator-"));
    await this.cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
    const done = new Promise((resolveDone, failed) => {
      const timer = setTimeout(() => failed(new Error("no download within 10 s")), 10000);
      const progress = (event) => {
        if (event.state !== "completed") return;
        clearTimeout(timer);
        this.cdp.off("Browser.downloadProgress", progress);
        resolveDone();
      };
      this.cdp.on("Browser.downloadProgress", progress);
    });
    const suggested = new Promise((resolveName) => this.cdp.once("Browser.downloadWillBegin", (event) => resolveName(event.suggestedFilename)));
    await this.page.click(selector);
    const name = await suggested;
    await done;
    return { name, text: await readFile(join(folder, name), "utf8") };
  }

  async screenshot(name, options = {}) {
    await mkdir(screenshotDir, { recursive: true });
    await this.page.screenshot({ path: join(screenshotDir, name), ...options });
  }
}
