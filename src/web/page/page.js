"use strict";
// The screen view: keys from a text input that keeps the focus (so that a tap brings up a
// phone's keyboard) and from the soft-key row, the screen grid and the title canvas, what a
// screen reader is told at each wait, loading the program, and the end of a run with "Run
// again". The program itself is brelko42.wasm; it calls the functions of brelkoPage. This script
// comes first and starts loading the program at once; the page's other scripts (the key list,
// the key events, the paper, the bell) are deferred and used from the page's set-up on.

// The view the address asks for is known before the page is read, so that the first layout
// is the shown view's alone (views.js keeps it from then on).
document.documentElement.dataset.view = location.hash.startsWith("#calculator") ? "calculator" : "screen";

// A module's bytes (the program's, the calculator's) are fetched while the page is still
// being read, and the module is made from them at once when it is needed, so that it can
// start within the page's set-up. A request's load event comes as soon as the bytes are in;
// a fetch's body, and a module compiled from it, would be handed over only after the page's
// first frame. `bytes` holds them once in; `loaded` settles then, or with what went wrong,
// which is reported where the module is made, not as an unhandled rejection.
function brelkoModuleBytes(file) {
  const module = { bytes: null };
  module.loaded = new Promise((resolve, reject) => {
    if (typeof WebAssembly !== "object") {
      reject(new Error("this browser has no WebAssembly"));
      return;
    }
    const request = new XMLHttpRequest();
    request.open("GET", file);
    request.responseType = "arraybuffer";
    request.addEventListener("load", () => {
      if (request.status !== 200) {
        reject(new Error(`${file}: HTTP ${request.status}`));
        return;
      }
      module.bytes = request.response;
      resolve(request.response);
    });
    request.addEventListener("error", () => reject(new Error(`${file} could not be loaded from the site`)));
    request.send();
  });
  module.loaded.catch(() => {});
  return module;
}

// The program's bytes, asked for once: at once in the screen view; in the calculator view when
// the program starts, after the calculator's first results (the head's preload has them on
// their way meanwhile, and their arrival is no task for the calculator's first frame to wait
// behind).
const brelkoProgram = (() => {
  let program = null;
  return () => (program ??= brelkoModuleBytes("brelko42.wasm"));
})();
if (document.documentElement.dataset.view !== "calculator") brelkoProgram();

// Once the frame that shows what the page has just made is on the screen: a task after the
// next frame's callbacks, for work that frame need not wait for.
function brelkoAfterPaint(work) {
  requestAnimationFrame(() => setTimeout(work));
}

// Hands a file to the browser's downloads, for the paper and the calculator's table alike.
function brelkoDownload(blob, fileName) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

const brelkoPage = (() => {
  const rows = 25;
  const columns = 80;
  // A paste is typed in slices, the browser free between them; each slice is sized from the
  // time the one before took, so that the program reads it within about this many ms.
  const pasteSliceMs = 12;

  const root = document.documentElement;
  let screen, screenBox, cursor, canvas, ended, runAgain, keyboard, announcer, waitHint, failure;
  const rowElements = [];

  // Keys typed and not yet read (typed ahead while the page loads included), the rest of a
  // paste still to be typed, and the program's wait when it waits for one.
  const typed = [];
  let paste = null;
  let waiting = null;
  let waits = 0;
  let keysRead = 0;
  // The rows as they were last announced.
  let announcedRows = [];

  let programLoaded = false;
  // In the calculator view the program waits until the calculator's first results are on the
  // screen (views.js lets it go): the title is not what that view shows first. Its runtime's
  // script waits with it: made and run before those results, it and the program's module
  // would take the page's thread from them (the head's preloads fetch both files all the same).
  let startHeld = root.dataset.view === "calculator";
  let failedEarly = null;
  let titlePending = false;

  function setState(state) {
    root.dataset.state = state;
  }

  // Every key the program reads is counted, so that a test can see a paste typed whole.
  function handOver(packed) {
    ++keysRead;
    root.dataset.keysRead = String(keysRead);
    return packed;
  }

  function pushKey(packed) {
    if (root.dataset.state === "ended" || root.dataset.state === "failed") return;
    if (waiting) {
      const resume = waiting;
      waiting = null;
      setState("running");
      resume(handOver(packed));
    } else {
      typed.push(packed);
    }
  }

  function pushKeys(keys) {
    for (const key of keys) pushKey(key);
  }

  // The next slice runs as a task of its own: a message is not delayed as a timer is.
  const sliceChannel = new MessageChannel();

  function typePasteSlice() {
    if (!paste) return;
    const now = performance.now();
    if (paste.sliceStart !== null) {
      const took = Math.max(1, now - paste.sliceStart);
      paste.sliceSize = Math.round(Math.min(8192, Math.max(32, paste.sliceSize * pasteSliceMs / took)));
    }
    paste.sliceStart = now;
    if (typed.length === 0) {
      const slice = paste.keys.slice(paste.next, paste.next + paste.sliceSize);
      paste.next += slice.length;
      if (paste.next >= paste.keys.length) paste = null;
      pushKeys(slice);
    }
    if (paste) sliceChannel.port2.postMessage(null);
  }

  function startPaste(text) {
    const keys = brelkoKeyEvents.keysOfText(text);
    if (keys.length === 0) return;
    if (paste) paste.keys = paste.keys.concat(keys);
    else {
      paste = { keys, next: 0, sliceSize: 128, sliceStart: null };
      typePasteSlice();
    }
  }

  // Ctrl-C breaks into a paste being typed: the rest of it is not typed.
  function breakIn(packed) {
    if (packed !== brelkoKeyEvents.ctrlC || !paste) return;
    paste = null;
    typed.length = 0;
  }

  function fromScreen(event) {
    return screenBox.contains(event.target);
  }

  function onKeyDown(event) {
    if (!fromScreen(event)) return;
    const packed = brelkoKeyEvents.keyOfEvent(event, Boolean(String(window.getSelection())));
    if (packed === null) return;
    event.preventDefault();
    breakIn(packed);
    pushKey(packed);
  }

  function onPaste(event) {
    if (!fromScreen(event)) return;
    event.preventDefault();
    startPaste(event.clipboardData ? event.clipboardData.getData("text/plain") : "");
  }

  // Text from a soft keyboard: typed as it comes and kept out of the input, so that nothing is
  // typed twice. An input method's composition is typed when it is done.
  function onBeforeInput(event) {
    if (event.isComposing || event.inputType === "insertCompositionText") return;
    const editing = brelkoKeyEvents.keyOfEditingInput(event.inputType);
    if (editing !== null) {
      event.preventDefault();
      pushKey(editing);
    } else if (event.inputType === "insertText" && event.data) {
      event.preventDefault();
      pushKeys(brelkoKeyEvents.keysOfText(event.data));
    }
  }

  function takeInputText() {
    const text = keyboard.value;
    keyboard.value = "";
    if (text) pushKeys(brelkoKeyEvents.keysOfText(text));
  }

  function onInput(event) {
    if (!event.isComposing) takeInputText();
  }

  function onSoftKey(event) {
    const button = event.target.closest("button[data-key]");
    if (!button) return;
    const packed = brelkoKeyEvents.keyOfSoftKey(button.dataset.key);
    if (packed === null) return;
    breakIn(packed);
    pushKey(packed);
    focusScreen();
  }

  // Focusing lays the page out first: not again when the input has the focus already.
  function focusScreen() {
    if (root.dataset.state === "ended" || root.dataset.state === "failed" || document.activeElement === keyboard) return;
    keyboard.focus({ preventScroll: true });
  }

  // Cells are 8 by 14 like the graphics mode's, so the title frame lies exactly under the
  // grid; the font is sized so that its advance is one cell.
  function fitScreen() {
    const room = document.getElementById("console");
    const below = ["soft-keys", "wait-hint", "ended"].map((id) => document.getElementById(id))
      .filter((element) => !element.hidden && element.offsetHeight > 0)
      .reduce((sum, element) => sum + element.offsetHeight + 8, 0);
    const width = room.clientWidth;
    const widthOnly = getComputedStyle(room).getPropertyValue("--fit").trim() === "width";
    const height = widthOnly ? Infinity : Math.max(0, room.clientHeight - below);
    const cellWidth = Math.max(3, Math.min(width / columns, (height / rows) * 8 / 14));
    const measure = document.getElementById("measure");
    const advance = measure.getBoundingClientRect().width / columns / 100;
    // On the screen's box, where they are used: set on the page's root they would restyle
    // every element of the page.
    screenBox.style.setProperty("--cell-width", `${cellWidth}px`);
    screenBox.style.setProperty("--cell-height", `${cellWidth * 14 / 8}px`);
    screenBox.style.setProperty("--font-size", `${cellWidth / advance}px`);
  }

  function blankRows() {
    const blank = " ".repeat(columns);
    for (const element of rowElements) element.textContent = blank;
    announcedRows = [];
  }

  // At a wait: the rows changed since the last wait and the prompt's row, without padding.
  function announce(cursorRow) {
    const now = rowElements.map((element) => element.textContent.trimEnd());
    const lines = [];
    now.forEach((text, index) => {
      const changed = text !== (announcedRows[index] ?? "");
      if (text !== "" && (changed || index === cursorRow - 1)) lines.push(text.trim());
    });
    announcedRows = now;
    announcer.textContent = lines.join("\n");
  }

  function showWait(line) {
    root.dataset.wait = line ? "line" : "key";
    waitHint.textContent = line ? "The program waits for a line: type it and press Enter." : "The program waits for a key.";
  }

  function showEnd() {
    setState("ended");
    waiting = null;
    paste = null;
    ended.hidden = false;
    keyboard.disabled = true;
    waitHint.textContent = "";
    announcer.textContent = [...rowElements.map((element) => element.textContent.trim()).filter(Boolean), "The program has ended."].join("\n");
    fitScreen();
    runAgain.focus();
  }

  function run() {
    waiting = null;
    // Only a run after an end changes the room, by the end's row that goes; the first run's
    // screen was fitted by the set-up.
    const endShown = !ended.hidden;
    ended.hidden = true;
    keyboard.disabled = false;
    setState("running");
    if (endShown) fitScreen();
    focusScreen();
    Module.ccall("brelko42_run", "number", [], [], { async: true })
      .then(showEnd, (error) => {
        console.error(error);
        showEnd();
      });
  }

  // A program that could not be loaded says so on the page, not only in the console.
  function loadFailed(reason) {
    if (root.dataset.state !== "loading") return;
    if (!failure) {
      failedEarly = reason;
      return;
    }
    setState("failed");
    failure.hidden = false;
    failure.querySelector("#failure-reason").textContent = reason;
    keyboard.disabled = true;
    waitHint.textContent = "";
  }

  function loadProgram() {
    if (startHeld) return;
    if (typeof WebAssembly !== "object") {
      loadFailed("This browser has no WebAssembly, which the program needs. A current browser runs it.");
      return;
    }
    const script = document.createElement("script");
    script.src = "brelko42.js";
    script.async = true;
    script.addEventListener("error", () => loadFailed("brelko42.js could not be loaded from the site."));
    document.head.append(script);
  }

  // The program runs once it is loaded and the page is set up, whichever comes last.
  function startWhenReady() {
    if (!programLoaded || !failure || startHeld || root.dataset.state !== "loading") return;
    run();
  }

  function setUp() {
    screen = document.getElementById("screen-rows");
    screenBox = document.getElementById("screen-box");
    cursor = document.getElementById("cursor");
    canvas = document.getElementById("title");
    ended = document.getElementById("ended");
    runAgain = document.getElementById("run-again");
    keyboard = document.getElementById("keyboard");
    announcer = document.getElementById("announcer");
    waitHint = document.getElementById("wait-hint");
    failure = document.getElementById("load-failure");
    brelkoPaper.setUp();
    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("paste", onPaste);
    sliceChannel.port1.onmessage = typePasteSlice;
    keyboard.addEventListener("beforeinput", onBeforeInput);
    keyboard.addEventListener("input", onInput);
    keyboard.addEventListener("compositionend", takeInputText);
    // A click or tap on the screen gives the focus back to it (and brings up a phone's keyboard),
    // unless it selected text to copy.
    screenBox.addEventListener("click", () => {
      if (!String(window.getSelection())) focusScreen();
    });
    const softKeys = document.getElementById("soft-keys");
    softKeys.addEventListener("pointerdown", (event) => event.preventDefault());
    softKeys.addEventListener("click", onSoftKey);
    for (const button of document.querySelectorAll("#printer button")) {
      button.addEventListener("mousedown", (event) => event.preventDefault());
    }
    runAgain.addEventListener("click", () => { blankRows(); run(); });
    // A hidden screen has no room to fit (nor its measure a width): it is fitted when shown.
    new ResizeObserver(([entry]) => {
      if (entry.contentRect.width > 0) fitScreen();
    }).observe(document.getElementById("console"));
    // The page is laid out once before its first frame: by the focus, with the screen still
    // empty, and read by the fit; the screen's rows and the sizes the fit sets are laid out
    // with the frame. A hidden screen is fitted when it is first shown (by the observer) and
    // takes no focus: either would lay out the page once more before the calculator's first
    // frame.
    if (root.dataset.view !== "calculator") {
      focusScreen();
      fitScreen();
    }
    for (let row = 0; row < rows; ++row) {
      const element = document.createElement("div");
      element.className = "row";
      rowElements.push(element);
      screen.append(element);
    }
    blankRows();
    if (failedEarly !== null) loadFailed(failedEarly);
    startWhenReady();
  }

  return Object.freeze({
    setUp,
    run,
    loadProgram,
    loadFailed,

    programLoaded() {
      programLoaded = true;
      startWhenReady();
    },

    releaseStart() {
      if (!startHeld) return;
      startHeld = false;
      loadProgram();
      startWhenReady();
    },

    // A key typed before this wait, or -1.
    takeTypedKey() {
      return typed.length === 0 ? -1 : handOver(typed.shift());
    },

    nextKey(line) {
      ++waits;
      root.dataset.waits = String(waits);
      if (typed.length > 0) return Promise.resolve(handOver(typed.shift()));
      showWait(line);
      if (!paste) announce(Number(screen.dataset.cursorRow));
      setState("waiting");
      return new Promise((resolve) => { waiting = resolve; });
    },

    // Keys typed and not yet read by the program, what is left of a paste included.
    keysPending() {
      return typed.length + (paste ? paste.keys.length - paste.next : 0);
    },

    discardKeys() {
      typed.length = 0;
    },

    showScreen(text, row, column, insert) {
      const lines = text.split("\n");
      for (let index = 0; index < rows; ++index) {
        if (rowElements[index].textContent !== lines[index]) rowElements[index].textContent = lines[index];
      }
      screenBox.style.setProperty("--cursor-row", String(row - 1));
      screenBox.style.setProperty("--cursor-column", String(column - 1));
      cursor.className = insert ? "block" : "underline";
      screen.dataset.cursorRow = String(row);
      screen.dataset.cursorColumn = String(column);
      screen.dataset.cursorShape = insert ? "block" : "underline";
      if (titlePending) {
        titlePending = false;
        performance.mark("brelko42-title");
      }
    },

    // colours: one byte a pixel; words: the RGBA word (in memory order) of each byte value.
    showFrame(colours, words, width, height) {
      const image = new ImageData(width, height);
      const pixels = new Uint32Array(image.data.buffer);
      for (let at = 0; at < pixels.length; ++at) pixels[at] = words[colours[at]];
      canvas.getContext("2d").putImageData(image, 0, 0);
      canvas.hidden = false;
      screenBox.classList.add("graphics");
      titlePending = true;
    },

    hideFrame() {
      canvas.hidden = true;
      screenBox.classList.remove("graphics");
    },

    beep() {
      root.dataset.beeps = String(Number(root.dataset.beeps || 0) + 1);
      brelkoBell.ring();
    },

    print(bytes) {
      brelkoPaper.print(bytes);
    },

    paperSetUp() {
      brelkoPaper.paperSetUp();
    },
  });
})();

var Module = {
  instantiateWasm(imports, receiveInstance) {
    const start = (bytes) => {
      const module = new WebAssembly.Module(bytes);
      receiveInstance(new WebAssembly.Instance(module, imports), module);
    };
    const failed = (error) => brelkoPage.loadFailed(`The program could not be started: ${String(error)}`);
    const program = brelkoProgram();
    if (program.bytes) {
      try {
        start(program.bytes);
      } catch (error) {
        failed(error);
      }
    } else {
      program.loaded.then(start).catch(failed);
    }
    return {};
  },
  onRuntimeInitialized() {
    brelkoPage.programLoaded();
  },
  // Only while loading: a run that stops ends as any other end does.
  onAbort(what) {
    brelkoPage.loadFailed(`The program could not be started: ${String(what || "it stopped while loading")}`);
  },
};

brelkoPage.loadProgram();
document.addEventListener("DOMContentLoaded", brelkoPage.setUp);
