// Writes one of the site's scripts or style sheets into the site minified: comments and blanks
// dropped, the names inside functions shortened (the scripts' top-level names, which the
// page's files share, are kept). Without the build's node packages (npm ci not run yet) the
// file goes in as it is, and the build says so.
// Usage: node minify_page.mjs INPUT OUTPUT
import { readFile, writeFile } from "node:fs/promises";

const [input, output] = process.argv.slice(2);
const source = await readFile(input, "utf8");

async function minified() {
  if (input.endsWith(".css")) {
    const { default: CleanCSS } = await import("clean-css");
    const result = new CleanCSS({ level: 1 }).minify(source);
    if (result.errors.length) throw new Error(result.errors.join("\n"));
    return result.styles;
  }
  const { minify } = await import("terser");
  const result = await minify(source, { ecma: 2020, compress: { passes: 2 }, mangle: true });
  return result.code;
}

let text;
try {
  text = await minified();
} catch (error) {
  if (error.code !== "ERR_MODULE_NOT_FOUND") throw error;
  console.warn(`minify_page: ${input} copied as it is (${error.message.split("\n")[0]}); npm ci installs the minifiers`);
  text = source;
}
await writeFile(output, text);
