"use strict";
// The printer's paper: the bytes the program printed, shown as text, saved byte for byte, and
// laid out for printing as continuous forms are: pages of 66 lines (11 inches at 6 lines to
// the inch), a new page where the user was asked to set the paper up or a form feed came.

const brelkoPaper = (() => {
  const linesPerPage = 66;
  const fileName = "brelko42-print.txt";

  const bytes = [];
  let byteCount = 0;
  let savedCount = 0;
  // The paper's text so far, and where in it each sheet set up by the user begins.
  let text = "";
  const sheetStarts = [];
  const decoder = new TextDecoder();
  let paper, saveButton, printView;
  let layoutPending = false;

  function unsaved() {
    return byteCount > savedCount;
  }

  function refreshSave() {
    saveButton.disabled = byteCount === 0;
    document.documentElement.dataset.paperUnsaved = unsaved() ? "yes" : "no";
  }

  // The text split into printed pages: at a sheet set up, at a form feed, and every 66 lines.
  function pages() {
    const sheets = [];
    const starts = [...sheetStarts, text.length];
    let from = 0;
    for (const start of starts) {
      if (start > from) sheets.push(text.slice(from, start));
      from = start;
    }
    const result = [];
    for (const sheet of sheets) {
      for (const part of sheet.split("\f")) {
        const lines = part.replace(/\n$/, "").split("\n");
        if (part === "") continue;
        for (let first = 0; first < lines.length; first += linesPerPage) {
          result.push(lines.slice(first, first + linesPerPage).join("\n"));
        }
      }
    }
    return result;
  }

  // The print view follows the paper, so that a print started from the browser's menu finds
  // it laid out; the writes of one moment are laid out once.
  function layOutSoon() {
    if (layoutPending) return;
    layoutPending = true;
    queueMicrotask(layOutForPrint);
  }

  function layOutForPrint() {
    layoutPending = false;
    const sheets = pages().map((page) => {
      const sheet = document.createElement("pre");
      sheet.className = "sheet";
      sheet.textContent = page;
      return sheet;
    });
    printView.replaceChildren(...sheets);
  }

  function save() {
    brelkoDownload(new Blob(bytes, { type: "text/plain" }), fileName);
    savedCount = byteCount;
    refreshSave();
  }


  function setUp() {
    paper = document.getElementById("paper");
    saveButton = document.getElementById("save");
    printView = document.getElementById("print-view");
    saveButton.addEventListener("click", save);
    document.getElementById("print").addEventListener("click", () => window.print());
    // Closing or reloading with lines not saved asks first.
    window.addEventListener("beforeunload", (event) => {
      if (!unsaved()) return;
      event.preventDefault();
      event.returnValue = "";
    });
    refreshSave();
  }

  return Object.freeze({
    setUp,

    print(printed) {
      bytes.push(printed);
      byteCount += printed.length;
      const added = decoder.decode(printed, { stream: true }).replace(/\r/g, "");
      text += added;
      paper.append(added);
      paper.scrollTop = paper.scrollHeight;
      layOutSoon();
      refreshSave();
    },

    // The user set the paper up: what is printed next begins a sheet of its own.
    paperSetUp() {
      if (sheetStarts[sheetStarts.length - 1] !== text.length) sheetStarts.push(text.length);
      layOutSoon();
    },
  });
})();
