// A small static server for the web page's folder, on the loopback address only.
// Usage: node scripts/serve_site.mjs SITE_DIR [PORT]; port 0 takes a free one. The address
// is printed as the first line of output once the server listens. Files are sent by `send`
// (decoding, ranges, conditional requests); this file adds what a server facing any client
// needs: GET and HEAD only, no file outside the site folder, and slow clients kept in check.
import { createServer } from "node:http";
import { realpathSync, statSync } from "node:fs";
import { sep } from "node:path";
import send from "send";

// Connections that have not sent a whole request yet (new ones, and kept-alive ones between
// requests). Past this many, the one waiting longest is closed for the newcomer, so clients
// that send a byte now and then cannot take every descriptor a default limit of 1024 allows.
const MOST_WAITING_CONNECTIONS = 256;

export function checkSiteFolder(siteDir) {
  let folder;
  try {
    folder = realpathSync(siteDir);
  } catch (error) {
    throw new Error(`the site folder ${siteDir} cannot be read (${error.code})`);
  }
  if (!statSync(folder).isDirectory()) throw new Error(`the site folder ${siteDir} is not a folder`);
  return folder;
}

function isInside(folder, path) {
  try {
    const real = realpathSync(path);
    return real === folder || real.startsWith(folder + sep);
  } catch {
    return false;
  }
}

function answer(response, status, headers = {}) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", ...headers });
  response.end(`${status}\n`);
}

function serveFile(folder, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    answer(response, 405, { Allow: "GET, HEAD" });
    return;
  }
  const files = send(request, request.url.split("?")[0], {
    root: folder,
    index: ["index.html"],
    cacheControl: false,
  });
  // send follows symbolic links: every file it is about to open is checked against the real
  // site folder first, so a link inside the site never serves a file from outside it.
  files.send = function sendInside(path, stat) {
    if (!isInside(folder, path)) return answer(response, 403);
    return Object.getPrototypeOf(files).send.call(this, path, stat);
  };
  files.on("headers", (res) => res.setHeader("Cache-Control", "no-cache"));
  files.on("error", (error) => answer(response, error.status || 500));
  files.pipe(response);
}

function keepSlowClientsInCheck(server) {
  const waiting = new Set();
  server.on("connection", (socket) => {
    if (waiting.size >= MOST_WAITING_CONNECTIONS) waiting.values().next().value.destroy();
    waiting.add(socket);
    socket.on("close", () => waiting.delete(socket));
  });
  server.on("request", (request, response) => {
    waiting.delete(request.socket);
    response.on("finish", () => {
      if (!request.socket.destroyed) waiting.add(request.socket);
    });
  });
}

export async function serveSite(siteDir, port = 0, host = "127.0.0.1") {
  const folder = checkSiteFolder(siteDir);
  const server = createServer(
    { headersTimeout: 10_000, requestTimeout: 30_000, connectionsCheckingInterval: 1_000 },
    (request, response) => serveFile(folder, request, response),
  );
  keepSlowClientsInCheck(server);
  await new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, host, done);
  });
  return server;
}

function portFrom(text) {
  const port = /^[0-9]{1,5}$/.test(text) ? Number(text) : NaN;
  return port <= 65535 ? port : undefined;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const usage = "usage: node scripts/serve_site.mjs SITE_DIR [PORT]  (PORT 0 to 65535, 0 takes a free one)";
  const [siteDir, portText = "8042", ...rest] = process.argv.slice(2);
  const port = portFrom(portText);
  if (!siteDir || port === undefined || rest.length > 0) {
    console.error(usage);
    process.exit(2);
  }
  try {
    const server = await serveSite(siteDir, port);
    console.log(`http://127.0.0.1:${server.address().port}/`);
  } catch (error) {
    console.error(`serve_site.mjs: ${error.message}`);
    process.exit(1);
  }
}
