// The site server against hostile clients: malformed requests, other methods, links out of
// the site, a bad command line, and a thousand slow connections held while others are served.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { serveSite } from "../../../scripts/serve_site.mjs";

const script = resolve(dirname(fileURLToPath(import.meta.url)), "../../../scripts/serve_site.mjs");
const outside = mkdtempSync(join(tmpdir(), "brelko42-outside-"));
const site = mkdtempSync(join(tmpdir(), "brelko42-site-"));
// Beside the site, its name the site's with more after it: outside all the same.
const twin = site + "-twin";
let server;
let port;

before(async () => {
  writeFileSync(join(site, "index.html"), "<p>page</p>\n");
  mkdirSync(join(site, "inner"));
  writeFileSync(join(site, "inner", "kept.txt"), "inside\n");
  writeFileSync(join(outside, "secret.txt"), "secret\n");
  symlinkSync(join(outside, "secret.txt"), join(site, "secret.txt"));
  symlinkSync(outside, join(site, "away"));
  mkdirSync(twin);
  writeFileSync(join(twin, "secret.txt"), "secret\n");
  symlinkSync(twin, join(site, "twin"));
  symlinkSync(join(site, "inner", "kept.txt"), join(site, "near.txt"));
  server = await serveSite(site, 0);
  port = server.address().port;
});

after(() => {
  server.closeAllConnections();
  server.close();
  rmSync(site, { recursive: true, force: true });
  rmSync(outside, { recursive: true, force: true });
  rmSync(twin, { recursive: true, force: true });
});

// One request written as it stands (no client tidies the path), the whole answer read back.
function rawRequest(text, toPort = port) {
  return new Promise((done, failed) => {
    const socket = net.connect(toPort, "127.0.0.1");
    let answer = "";
    socket.setTimeout(5000, () => socket.destroy(new Error(`no answer to ${JSON.stringify(text)}`)));
    socket.on("data", (data) => (answer += data));
    socket.on("end", () => done(answer));
    socket.on("error", failed);
    socket.write(text);
  });
}

function request(method, path, toPort = port) {
  return rawRequest(`${method} ${path} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n`, toPort);
}

function status(answer) {
  return Number(answer.split(" ")[1]);
}

test("a malformed request gets 400 and the server goes on serving", async () => {
  const cases = [
    ["a lone percent sign", "/%"],
    ["a cut UTF-8 escape", "/%E0%A4%A"],
    ["an escaped NUL", "/index.html%00"],
    ["a percent sign before non-hex", "/%zz"],
  ];
  for (const [name, path] of cases) {
    assert.equal(status(await request("GET", path)), 400, name);
    assert.equal(status(await request("GET", "/")), 200, `the next request after ${name}`);
  }
  assert.equal(status(await request("GET", "//")), 200, "a doubled slash is the site's root");
  assert.equal(status(await rawRequest("GET / HTTP/1.1\r\nHost: x\r\nBad Header\r\n\r\n")), 400, "a header without a colon");
  assert.equal(status(await request("GET", "/")), 200, "the request after a bad header line");
});

test("only GET and HEAD are answered", async () => {
  for (const method of ["POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE"]) {
    const answer = await request(method, "/index.html");
    assert.equal(status(answer), 405, method);
    assert.match(answer, /^Allow: GET, HEAD\r$/m, method);
    assert.doesNotMatch(answer, /<p>page<\/p>/, method);
  }
  const head = await request("HEAD", "/index.html");
  assert.equal(status(head), 200, "HEAD");
  assert.doesNotMatch(head, /<p>page<\/p>/, "HEAD has no body");
  assert.match(await request("GET", "/index.html"), /<p>page<\/p>/, "GET");
});

test("nothing outside the site folder is read", async () => {
  const cases = [
    ["a link to a file outside", "/secret.txt", 403],
    ["a file below a link to a folder outside", "/away/secret.txt", 403],
    ["a link to a folder whose name begins with the site's", "/twin/secret.txt", 403],
    ["dot-dot steps", "/../" + outside.split("/").pop() + "/secret.txt", 403],
    ["escaped dot-dot steps", "/%2e%2e/%2e%2e/etc/passwd", 403],
  ];
  for (const [name, path, code] of cases) {
    const answer = await request("GET", path);
    assert.equal(status(answer), code, name);
    assert.doesNotMatch(answer, /secret|root:/, name);
  }
  assert.match(await request("GET", "/near.txt"), /inside/, "a link that stays inside the site is served");
});

function runScript(...args) {
  return spawnSync(process.execPath, [script, ...args], { encoding: "utf8", timeout: 10000 });
}

test("a bad command line gets the usage or a plain reason, never a stack trace", () => {
  for (const [name, args, code, message] of [
    ["a port that is not a number", [site, "abc"], 2, /^usage: /],
    ["a port above 65535", [site, "99999"], 2, /^usage: /],
    ["a negative port", [site, "-1"], 2, /^usage: /],
    ["no site folder", [], 2, /^usage: /],
    ["a missing site folder", [join(site, "missing"), "0"], 1, /site folder .*missing cannot be read/],
    ["a file for the site folder", [join(site, "index.html"), "0"], 1, /is not a folder/],
  ]) {
    const run = runScript(...args);
    assert.equal(run.status, code, `${name}: ${run.stderr}`);
    assert.match(run.stderr, message, name);
    assert.doesNotMatch(run.stderr, /^\s+at /m, `${name} shows no stack trace`);
  }
});

// The server in a process of its own, limited to 1,024 descriptors as most systems are by
// default, so slow connections could take them all.
async function startLimitedServer() {
  const child = spawn("sh", ["-c", 'ulimit -n 1024 && exec "$0" "$1" "$2" 0', process.execPath, script, site], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = await new Promise((done, failed) => {
    child.stdout.once("data", (data) => done(String(data)));
    child.once("exit", (code) => failed(new Error(`the server ended with ${code}`)));
  });
  return { child, port: Number(new URL(address.trim()).port) };
}

test("1,003 slow connections held do not keep other clients out", { timeout: 60000 }, async () => {
  const limited = await startLimitedServer();
  const slow = [];
  try {
    for (let i = 0; i < 1003; i++) {
      const socket = net.connect(limited.port, "127.0.0.1");
      socket.on("error", () => {});
      socket.write("GET / HTTP/1.1\r\nHost: x\r\n");
      slow.push(socket);
    }
    await new Promise((done) => setTimeout(done, 1000));
    const trickle = setInterval(() => slow.forEach((socket) => socket.write("X-Slow: 1\r\n")), 500);
    try {
      for (let i = 0; i < 20; i++) {
        assert.equal(status(await request("GET", "/", limited.port)), 200, `normal request ${i + 1}`);
      }
      assert.ok(slow.filter((socket) => !socket.destroyed).length > 0, "slow connections are still held");
    } finally {
      clearInterval(trickle);
    }
  } finally {
    slow.forEach((socket) => socket.destroy());
    limited.child.kill();
  }
});
