// Writes the site's scripts and style sheets minified: comments and blanks dropped, the names
// inside functions shortened (the scripts' top-level names, which the page's files share, are
// kept). Several inputs go out as one file, in the order given: the page's scripts are classic
// scripts sharing one global scope, so one file of them behaves as the files one after another,
// and the browser fetches and compiles one file instead of several. Without the build's node
// packages (npm ci not run yet) the files go in as they are, and the build says so.
// Usage: node minify_page.mjs OUTPUT INPUT...
import { readFile, writeFile } from "node:fs/promises";

const [output, ...inputs] = process.argv.slice(2);
const sources = await Promise.all(inputs.map((input) => readFile(input, "utf8")));

async function minified() {
  if (output.endsWith(".css")) {
    const { default: CleanCSS } = await import("clean-css");
    const result = new CleanCSS({ level: 1 }).minify(sources.join("\n"));
    if (result.errors.length) throw new Error(result.errors.join("\n"));
    return result.styles;
  }
  const { minify } = await import("terser");
  const files = Object.fromEntries(inputs.map((input, index) => [input, sources[index]]));
  const result = await minify(files, { ecma: 2020, compress: { passes: 2 }, mangle: true });
  return result.code;
}

let text;
try {
  text = await minified();
} catch (error) {
  if (error.code !== "ERR_MODULE_NOT_FOUND") throw error;
  console.warn(`minify_page: ${inputs.join(" ")} copied as they are (${error.message.split("\n")[0]}); npm ci installs the minifiers`);
  text = sources.join(output.endsWith(".css") ? "\n" : ";\n");
}
await writeFile(output, text);
