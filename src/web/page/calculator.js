"use strict";
// The calculator view: labelled fields, results as they are typed, the column curve, the table
// with its downloads, and a link that holds the fields. Every check, number and drawing comes
// from calculator.wasm (the batch tool's readers and outputs); this script only shows them.
// It goes out with page.js, read in the page's head, so that the module's request starts
// while the page is still being read; it touches the page from setUp on only.

const brelkoCalculator = (() => {
  // The module's bytes, fetched as soon as this script runs (it follows page.js).
  const moduleBytes = brelkoModuleBytes("calculator.wasm");

  // Example values of each unit; a stress is labelled in the unit, a length in the unit of r.
  const units = {
    psi: { E: "29000000", Fy: "36000", L: "120", r: "2", length: "in" },
    ksi: { E: "29000", Fy: "36", L: "120", r: "2", length: "in" },
    MPa: { E: "200000", Fy: "250", L: "3000", r: "50", length: "mm" },
  };
  const fieldNames = ["name", "E", "Fy", "id", "K", "L", "r", "shape", "axis", "from", "to"];
  const defaults = { name: "", E: "29000", Fy: "36", unit: "ksi", id: "", K: "1", L: "120", r: "2",
    shape: "", axis: "", from: "1", to: "200" };

  let calculator = null;
  let wasm = null;
  // The first results are shown alone; the curve and the table follow after their frame.
  let curveHeld = false;
  let view, form, results, curveBox, tableBody, status;
  let unit = defaults.unit;
  const shown = { tableKey: "", range: [0, 0], tableTask: 0, addressTask: 0, svg: "", csv: "", points: null, mark: null, units: "", rows: "", material: "" };
  const inputs = {};
  // While a shape is named, the r field shows the shape's r and cannot be typed in; the r typed
  // before waits here (null while the field is the user's) and comes back when the shape goes.
  let typedR = null;
  const rHints = { typed: "not used while a shape is named", shape: "taken from the shape named below; clear the shape to type r" };

  // The answer's sections, as calculator_answer.hpp writes them.
  function sectionsOf(text) {
    const sections = {};
    for (const section of text.split("\x1e")) {
      const separator = section.indexOf("\x1f");
      if (separator > 0) sections[section.slice(0, separator)] = section.slice(separator + 1);
    }
    return sections;
  }

  // The batch tool's JSON with every number kept as the text it was written as.
  function parseKeepingNumbers(text) {
    return JSON.parse(text, (key, value, context) =>
      (typeof value === "number" && context && "source" in context ? context.source : value));
  }

  function setField(name, value) {
    if (name === "r" && typedR !== null) typedR = value;
    else inputs[name].value = value;
  }

  // A field's text as the user typed it (r's too, while a shape fills the field).
  function typedValue(name) {
    return name === "r" && typedR !== null ? typedR : inputs[name].value;
  }

  function fieldValues() {
    const values = { unit };
    for (const name of fieldNames) values[name] = typedValue(name);
    return values;
  }

  // The r field is the shape's while a shape is named and the user's again once it is cleared.
  function holdTypedR(shapeNamed) {
    if (shapeNamed === (typedR !== null)) return;
    if (shapeNamed) {
      typedR = inputs.r.value;
    } else {
      inputs.r.value = typedR;
      typedR = null;
    }
    inputs.r.readOnly = shapeNamed;
    setText("calc-r-hint", shapeNamed ? rHints.shape : rHints.typed);
  }

  function showMessage(name, message) {
    const input = inputs[name];
    const box = document.getElementById(`calc-${name}-message`);
    if (box.textContent !== message) box.textContent = message;
    if (message) input.setAttribute("aria-invalid", "true");
    else input.removeAttribute("aria-invalid");
  }

  function setText(id, text) {
    const element = document.getElementById(id);
    if (element.textContent !== text) element.textContent = text;
  }

  function showCase(sections) {
    const solved = sections["case-json"] ? parseKeepingNumbers(sections["case-json"]) : null;
    const row = solved ? solved.rows[0] : null;
    results.dataset.solved = row ? "yes" : "no";
    setText("calc-Cc", solved ? solved.Cc : "");
    setText("calc-KLr", row ? row.KLr : "");
    setText("calc-Scr", row ? row.Scr : "");
    setText("calc-FS", row ? row.FS : "");
    setText("calc-Fa", row ? row.Fa : "");
    setText("calc-Type", row ? row.Type : "");
    setText("calc-screen-Scr", row ? sections["screen-Scr"] : "");
    setText("calc-screen-Fa", row ? sections["screen-Fa"] : "");
    setText("calc-fault", sections.fault || sections["message:form"] || (row ? "" : "No result until every field above is accepted."));
    return row;
  }

  // The table's formats, as the exports number them.
  const tableFormats = { csv: 0, json: 1, svg: 2 };

  // The batch tool's table in one format for the fields as they stand: its text, or "" with
  // the formula's failure beside the table.
  function tableText(format) {
    const sections = sectionsOf(wasm.table(calculator, tableFormats[format]));
    setText("calc-table-fault", sections["table-fault"] || "");
    return sections.table || "";
  }

  // The rows of the batch tool's CSV, with the material they were filled for.
  function showTable(csv, material) {
    shown.material = material;
    if (csv === shown.csv) return;
    shown.csv = csv;
    const cellsOfRows = csv.split("\n").slice(1).filter(Boolean).map((line) => line.split(","));
    const rows = cellsOfRows.map((cells) =>
      `<tr><th scope="row">${cells[0]}</th><td>${cells[1]}</td><td>${cells[2]}</td><td>${cells[3]}</td><td>${cells[4]}</td></tr>`);
    tableBody.innerHTML = rows.join("");
    shown.rows = cellsOfRows.length ? `KL/r ${cellsOfRows[0][0]} to ${cellsOfRows.at(-1)[0]}` : "no range";
    for (const button of view.querySelectorAll(".needs-table")) button.disabled = !csv;
  }

  // The caption says what the rows are of, also on paper: the range, and the material as the
  // batch tool read it ("name\nE\nFy") in the unit chosen.
  function showCaption() {
    const [name, E, Fy] = shown.material.split("\n");
    setText("calc-table-range", `Allowable stresses, ${shown.rows}`);
    setText("calc-table-material", E ? `${name ? `${name}: ` : ""}E = ${E} ${unit}, Fy = ${Fy} ${unit}` : "");
  }

  function showCurve(svg) {
    if (svg === shown.svg) return;
    shown.svg = svg;
    shown.points = null;
    shown.mark = null;
    curveBox.innerHTML = svg.slice(Math.max(0, svg.indexOf("<svg")));
    const drawing = curveBox.querySelector("svg");
    if (drawing) {
      drawing.removeAttribute("width");
      drawing.removeAttribute("height");
      drawing.setAttribute("role", "img");
      drawing.setAttribute("aria-labelledby", "calc-curve-caption");
    }
  }

  // Where a KL/r falls on the drawn curve: the curve holds one point for each whole KL/r of
  // the range, in order, joined by straight lines; between two of them the place is on the
  // line that joins them.
  function curvePoints() {
    shown.points ??= [...curveBox.querySelectorAll("#short-part, #slender-part")].flatMap((part) =>
      (part.tagName === "circle"
        ? [[Number(part.getAttribute("cx")), Number(part.getAttribute("cy"))]]
        : part.getAttribute("points").split(" ").map((pair) => pair.split(",").map(Number))));
    return shown.points;
  }

  function placeOnCurve(KLr) {
    const points = curvePoints();
    const [lowest, highest] = shown.range;
    if (points.length !== highest - lowest + 1 || KLr < lowest || KLr > highest) return null;
    const step = Math.min(Math.floor(KLr - lowest), points.length - 2);
    if (step < 0) return { x: points[0][0], y: points[0][1] };
    const along = KLr - lowest - step;
    const [[x0, y0], [x1, y1]] = [points[step], points[step + 1]];
    return { x: x0 + (x1 - x0) * along, y: y0 + (y1 - y0) * along };
  }

  // The mark is drawn again only when it moves or its label changes.
  function markColumn(row) {
    const drawing = curveBox.querySelector("svg");
    if (!drawing) return;
    const place = row && placeOnCurve(Number(row.KLr));
    const markKey = place ? `${place.x} ${place.y} ${row.KLr} ${row.Fa}` : row ? `outside ${row.KLr}` : "";
    if (markKey === shown.mark) return;
    shown.mark = markKey;
    drawing.querySelector("#column-mark")?.remove();
    let note = "";
    if (place) {
      const { x, y } = place;
      const mark = document.createElementNS("http://www.w3.org/2000/svg", "g");
      mark.id = "column-mark";
      // The label on the side of the mark with more room, so it stays inside the drawing.
      const onLeft = x > drawing.viewBox.baseVal.width / 2;
      mark.innerHTML = `<circle cx="${x}" cy="${y}" r="6" fill="#ffd23f" stroke="black" stroke-width="2"/>` +
        `<text x="${onLeft ? x - 10 : x + 10}" y="${y - 10}" text-anchor="${onLeft ? "end" : "start"}" font-size="13" font-weight="bold">KL/r = ${row.KLr}, Fa = ${row.Fa}</text>`;
      drawing.append(mark);
    } else if (row) {
      note = `This column (KL/r = ${row.KLr}) lies outside the curve's range.`;
    }
    setText("calc-mark-note", note);
  }

  // A length is in r's unit: the unit's, or the shape's (inches for a US label, millimetres
  // for an SI one) as the batch tool says it.
  function showUnits(sections) {
    const length = sections["shape-units"] || units[unit].length;
    if (shown.units === `${unit} ${length}`) return;
    shown.units = `${unit} ${length}`;
    for (const element of view.querySelectorAll(".stress-unit")) element.textContent = unit;
    for (const element of view.querySelectorAll(".length-unit")) element.textContent = length;
  }

  // Results, curve and table for the fields as they stand; then the address holds them.
  function update() {
    if (!calculator) return;
    holdTypedR(inputs.shape.value !== "");
    for (const name of fieldNames) wasm.set(calculator, name, typedValue(name));
    const sections = sectionsOf(wasm.answer(calculator));
    if (typedR !== null) inputs.r.value = sections["shape-r"] || "";
    for (const name of fieldNames) showMessage(name, sections[`message:${name}`] || "");
    const row = showCase(sections);
    // The table and the curve change with the material and the range only.
    const tableKey = sections["table-key"] || "";
    if (curveHeld) {
      view.dataset.table = "pending";
    } else if (tableKey !== shown.tableKey) {
      shown.tableKey = tableKey;
      shown.range = (sections["table-range"] || "0 0").split(" ").map(Number);
      showCurve(tableKey ? tableText("svg") : "");
      // The table's rows cost more than a frame has: they follow in a task of their own.
      clearTimeout(shown.tableTask);
      view.dataset.table = "pending";
      const material = sections["table-material"] || "";
      shown.tableTask = setTimeout(() => {
        showTable(tableKey ? tableText("csv") : "", material);
        showCaption();
        view.dataset.table = "shown";
      });
    } else {
      showCaption();
    }
    markColumn(row);
    showUnits(sections);
    setText("calc-shape-note", sections["shape-note"] || "");
    keepAddress();
  }

  // The address follows the fields a moment after the last key: browsers refuse more than a
  // few hundred changes of the address in a short time, and fast typing would reach that.
  function keepAddress() {
    clearTimeout(shown.addressTask);
    shown.addressTask = setTimeout(() => {
      if (location.hash.startsWith("#calculator")) history.replaceState(history.state, "", linkOf(fieldValues()));
    }, 200);
  }

  function address() {
    return linkOf(fieldValues());
  }

  // Every field in the address; the optional texts only when they hold something, and r only
  // when no shape gives it.
  function linkOf(values) {
    const query = new URLSearchParams();
    for (const name of ["name", "E", "Fy", "unit", "id", "K", "L", "r", "shape", "axis", "from", "to"]) {
      if (name === "r" && values.shape !== "") continue;
      if (values[name] !== "" || defaults[name] !== "") query.set(name, values[name]);
    }
    return `#calculator?${query}`;
  }

  // The fields from an address such as "#calculator?E=29000&Fy=36&unit=ksi&K=1&L=120&r=2".
  function restore(hash) {
    const query = hash.includes("?") ? new URLSearchParams(hash.slice(hash.indexOf("?") + 1)) : null;
    const values = { ...defaults };
    if (query) {
      unit = units[query.get("unit")] ? query.get("unit") : defaults.unit;
      // The numbers left out are the examples of the unit the address names.
      for (const name of ["E", "Fy", "L", "r"]) values[name] = units[unit][name];
      for (const name of fieldNames) if (query.has(name)) values[name] = query.get(name);
      for (const name of ["name", "id", "shape", "axis"]) if (!query.has(name)) values[name] = "";
    } else {
      unit = defaults.unit;
    }
    inputs.unit.value = unit;
    for (const name of fieldNames) setField(name, values[name]);
    update();
  }

  function chooseUnit() {
    const previous = units[unit];
    unit = inputs.unit.value;
    // Values that were the previous unit's examples become the new unit's.
    for (const name of ["E", "Fy", "L", "r"]) {
      if (typedValue(name) === previous[name] || typedValue(name) === "") setField(name, units[unit][name]);
      inputs[name].placeholder = units[unit][name];
    }
    update();
  }

  function download(text, name, type) {
    brelkoDownload(new Blob([text], { type }), name);
  }

  function printTable() {
    document.documentElement.classList.add("printing-table");
    window.addEventListener("afterprint", () => document.documentElement.classList.remove("printing-table"), { once: true });
    window.print();
  }

  async function copyLink() {
    const link = new URL(address(), location.href).href;
    try {
      await navigator.clipboard.writeText(link);
      status.textContent = "The link is copied.";
    } catch {
      status.textContent = `Copy this link: ${link}`;
    }
  }

  function field(name, label, { unitClass = "", hint = "", mode = "decimal", type = "text" } = {}) {
    const unitText = unitClass ? ` (<span class="${unitClass}"></span>)` : "";
    const hintText = hint ? `<span class="hint" id="calc-${name}-hint">${hint}</span>` : "";
    const described = `calc-${name}-message${hint ? ` calc-${name}-hint` : ""}`;
    return `<div class="field" id="calc-${name}-field"><label for="calc-${name}">${label}${unitText}</label>` +
      `<input id="calc-${name}" name="${name}" type="${type}" inputmode="${mode}" autocomplete="off" spellcheck="false" aria-describedby="${described}">` +
      `${hintText}<span class="message" id="calc-${name}-message" aria-live="polite"></span></div>`;
  }

  function result(name, label, unitClass = "", screen = false) {
    const unitText = unitClass ? ` <span class="${unitClass}"></span>` : "";
    const screenText = screen ? `<span class="screen-figure">text screen <output id="calc-screen-${name}"></output></span>` : "";
    return `<div class="result"><dt>${label}</dt><dd><output id="calc-${name}"></output>${unitText}${screenText}</dd></div>`;
  }

  const markup = `
<h2 id="calc-heading">Column calculator</h2>
<form id="calc-form" novalidate aria-labelledby="calc-heading">
  <fieldset><legend>Material</legend>
    ${field("name", "Material name", { mode: "text" })}
    <div class="field"><label for="calc-unit">Unit of stress</label>
      <select id="calc-unit" name="unit"><option value="psi">psi</option><option value="ksi">ksi</option><option value="MPa">MPa</option></select></div>
    ${field("E", "Modulus of elasticity E", { unitClass: "stress-unit" })}
    ${field("Fy", "Yield strength Fy", { unitClass: "stress-unit" })}
  </fieldset>
  <fieldset><legend>Column</legend>
    ${field("id", "Column identification", { mode: "text" })}
    ${field("K", "Effective length factor K", { hint: "0.5 to 20" })}
    ${field("L", "Unbraced length L", { unitClass: "length-unit" })}
    ${field("r", "Radius of gyration r", { unitClass: "length-unit", hint: rHints.typed })}
    ${field("shape", "Shape (instead of r)", { mode: "text", hint: "for example W14X90" })}
    <p id="calc-shape-note" class="hint" aria-live="polite"></p>
    <div class="field" id="calc-axis-field"><label for="calc-axis">Axis of the shape</label>
      <select id="calc-axis" name="axis" aria-describedby="calc-axis-message"><option value="">the one of least r</option><option value="x">x</option><option value="y">y</option><option value="z">z</option></select>
      <span class="message" id="calc-axis-message" aria-live="polite"></span></div>
  </fieldset>
</form>
<section id="calc-results" aria-labelledby="calc-results-heading">
  <h3 id="calc-results-heading">Results</h3>
  <dl>
    ${result("Cc", "Cc")}
    ${result("KLr", "KL/r")}
    ${result("Scr", "Critical stress Scr", "stress-unit", true)}
    ${result("FS", "Factor of safety FS")}
    ${result("Fa", "Allowable stress Fa", "stress-unit", true)}
    ${result("Type", "Column type")}
  </dl>
  <p id="calc-fault" class="message" aria-live="polite"></p>
  <p class="link-row"><button type="button" id="calc-copy-link">Copy link</button> <span id="calc-status" role="status"></span></p>
</section>
<figure id="calc-curve-figure">
  <div id="calc-curve"></div>
  <figcaption id="calc-curve-caption">Allowable stress Fa (<span class="stress-unit"></span>) against KL/r, with this column marked. <span id="calc-mark-note"></span></figcaption>
</figure>
<section id="calc-table-section" aria-labelledby="calc-table-heading">
  <h3 id="calc-table-heading">Table</h3>
  <div class="range">
    ${field("from", "Lowest KL/r", { mode: "numeric" })}
    ${field("to", "Highest KL/r", { mode: "numeric" })}
  </div>
  <p class="table-actions">
    <button type="button" id="calc-csv" class="needs-table">Download CSV</button>
    <button type="button" id="calc-json" class="needs-table">Download JSON</button>
    <button type="button" id="calc-print" class="needs-table">Print table</button>
  </p>
  <p id="calc-table-fault" class="message" aria-live="polite"></p>
  <div class="table-box" id="calc-table-box" tabindex="0" role="region" aria-labelledby="calc-table-heading">
    <table id="calc-table">
      <caption><span id="calc-table-range"></span> <span id="calc-table-material"></span></caption>
      <thead><tr><th scope="col">KL/r</th><th scope="col">Scr (<span class="stress-unit"></span>)</th><th scope="col">FS</th><th scope="col">Fa (<span class="stress-unit"></span>)</th><th scope="col">Type</th></tr></thead>
      <tbody></tbody>
    </table>
  </div>
</section>`;

  function setUp(container) {
    view = container;
    view.innerHTML = markup;
    form = view.querySelector("#calc-form");
    results = view.querySelector("#calc-results");
    curveBox = view.querySelector("#calc-curve");
    tableBody = view.querySelector("#calc-table tbody");
    status = view.querySelector("#calc-status");
    for (const name of [...fieldNames, "unit"]) inputs[name] = view.querySelector(`#calc-${name}`);
    view.addEventListener("input", (event) => { if (event.target !== inputs.unit) update(); });
    form.addEventListener("submit", (event) => event.preventDefault());
    inputs.unit.addEventListener("change", chooseUnit);
    inputs.axis.addEventListener("change", update);
    view.querySelector("#calc-copy-link").addEventListener("click", copyLink);
    view.querySelector("#calc-csv").addEventListener("click", () => download(tableText("csv"), "brelko42-table.csv", "text/csv"));
    view.querySelector("#calc-json").addEventListener("click", () => download(tableText("json"), "brelko42-table.json", "application/json"));
    view.querySelector("#calc-print").addEventListener("click", printTable);
    restore("");
  }

  // The module's imports: the C library's, which the exports never need but for the memory's
  // growth (nothing to do here: the memory's bytes are looked up anew at each call); an exit
  // stops the call that made it.
  function moduleImports() {
    return {
      env: { emscripten_notify_memory_growth() {} },
      wasi_snapshot_preview1: {
        proc_exit(code) {
          throw new Error(`calculator.wasm stopped with exit status ${code}`);
        },
      },
    };
  }

  // The exports with their texts passed through the module's memory as UTF-8 ending in a zero.
  function calculatorOf(bytes) {
    const module = new WebAssembly.Module(bytes);
    const { exports } = new WebAssembly.Instance(module, moduleImports());
    // The static constructors.
    exports._initialize();
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    const memory = () => new Uint8Array(exports.memory.buffer);
    const copyIn = (text) => {
      const bytes = encoder.encode(text);
      const at = exports.malloc(bytes.length + 1);
      memory().set(bytes, at);
      memory()[at + bytes.length] = 0;
      return at;
    };
    const copyOut = (at) => {
      const bytes = memory();
      return decoder.decode(bytes.subarray(at, bytes.indexOf(0, at)));
    };
    // The form keeps each field's text: only a field that changed is handed over again.
    const given = {};
    return {
      handle: exports.brelko42_calculator_new(),
      set(handle, name, value) {
        if (given[name] === value) return;
        given[name] = value;
        const field = copyIn(name);
        const typed = copyIn(value);
        exports.brelko42_calculator_set(handle, field, typed);
        exports.free(typed);
        exports.free(field);
      },
      answer: (handle) => copyOut(exports.brelko42_calculator_answer(handle)),
      table: (handle, format) => copyOut(exports.brelko42_calculator_table(handle, format)),
    };
  }

  function startWith(bytes, drawn) {
    wasm = calculatorOf(bytes);
    calculator = wasm.handle;
    view.dataset.ready = "yes";
    curveHeld = true;
    update();
    performance.mark("brelko42-calculator-ready");
    // The curve's drawing, with its own texts and their fonts, would make the first frame's
    // layout half as long again: it comes in a task after that frame, for the fields as they
    // are then, and the table's rows after it.
    brelkoAfterPaint(() => {
      try {
        curveHeld = false;
        update();
      } finally {
        drawn();
      }
    });
  }

  function startFailed(error) {
    console.error(error);
    calculator = null;
    view.dataset.ready = "failed";
    setText("calc-fault", `The calculator could not be started: ${error.message || String(error)}. Reload the page to try again.`);
  }

  // Once set up: the module made (at once when its bytes are in), then the first results.
  // Started once; each `then` follows the first results and their curve, or the failure shown
  // in their place.
  let started = null;
  function start(then = null) {
    started ??= new Promise((done) => {
      const fail = (error) => {
        startFailed(error);
        done();
      };
      const startOrFail = (bytes) => {
        try {
          startWith(bytes, done);
        } catch (error) {
          fail(error);
        }
      };
      if (moduleBytes.bytes) startOrFail(moduleBytes.bytes);
      else moduleBytes.loaded.then(startOrFail, fail);
    });
    if (then) started.then(then);
  }

  return { setUp, start, restore, address };
})();
