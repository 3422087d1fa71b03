"use strict";
// The page around the program: keys from keydown and paste events, the screen grid and the
// title canvas, the printer's paper, and the end of a run with "Run again". The program
// itself is brelko42.wasm; it calls the functions of brelkoPage.

const brelkoPage = (() => {
  // The program's key codes, in the order of its KeyCode list.
  const Key = {
    Character: 0, Enter: 1, Backspace: 2, Delete: 3, Left: 4, Right: 5, Up: 6, Down: 7,
    Home: 8, End: 9, CtrlLeft: 10, CtrlRight: 11, CtrlEnd: 12, Escape: 13, Insert: 14,
    Tab: 15, Break: 16, CtrlEnter: 17, Control: 18, NoCharacter: 19, Alt: 20,
  };
  const characterBits = 2 ** 21;
  const rows = 25;
  const columns = 80;

  const root = document.documentElement;
  let screen, screenBox, cursor, canvas, paper, ended, runAgain;
  const rowElements = [];

  // Keys typed and not yet read, and the program's wait when it waits for one.
  const typed = [];
  let waiting = null;
  let waits = 0;

  const paperBytes = [];
  const paperDecoder = new TextDecoder();
  let titlePending = false;
  let audio = null;

  function setState(state) {
    root.dataset.state = state;
  }

  function pushKey(code, character = 0) {
    if (root.dataset.state === "ended" || root.dataset.state === "loading") return;
    const packed = code * characterBits + character;
    if (waiting) {
      const resume = waiting;
      waiting = null;
      setState("running");
      resume(packed);
    } else {
      typed.push(packed);
    }
  }

  // What the terminal gives for the same key; null leaves the key to the browser.
  function keyOf(event) {
    if (event.isComposing || event.metaKey) return null;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    const ctrl = event.ctrlKey && !altGraph;
    const alt = event.altKey && !altGraph;
    const named = {
      Enter: ctrl ? Key.CtrlEnter : Key.Enter,
      Escape: Key.Escape,
      Backspace: Key.Backspace,
      Delete: Key.Delete,
      Insert: Key.Insert,
      Home: Key.Home,
      End: ctrl ? Key.CtrlEnd : Key.End,
      ArrowLeft: ctrl ? Key.CtrlLeft : Key.Left,
      ArrowRight: ctrl ? Key.CtrlRight : Key.Right,
      ArrowUp: Key.Up,
      ArrowDown: Key.Down,
      Tab: event.shiftKey ? Key.NoCharacter : Key.Tab,
      PageUp: Key.NoCharacter,
      PageDown: Key.NoCharacter,
    };
    const modifierOnly = ["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
      "ScrollLock", "Dead", "Unidentified", "Process", "Compose"];
    if (modifierOnly.includes(event.key)) return null;
    if (alt) return { code: Key.Alt, character: 0 };
    if (ctrl && (event.key === "c" || event.key === "C" || event.code === "KeyC")) {
      // With text selected on the page, Ctrl-C copies it as everywhere else.
      const selection = window.getSelection && String(window.getSelection());
      if (selection) return null;
      return { code: Key.Break, character: 0 };
    }
    if (event.key in named) {
      const code = named[event.key];
      if (ctrl && ![Key.CtrlEnter, Key.CtrlEnd, Key.CtrlLeft, Key.CtrlRight].includes(code)) return null;
      return { code, character: 0 };
    }
    if (ctrl) return null;
    const characters = [...event.key];
    if (characters.length === 1) return { code: Key.Character, character: characters[0].codePointAt(0) };
    return null;
  }

  function onKeyDown(event) {
    if (/^F\d+$/.test(event.key) && !event.ctrlKey && !event.altKey && !event.metaKey) {
      // Function keys are keys without a character, and the browser keeps its own use of them.
      pushKey(Key.NoCharacter);
      return;
    }
    const key = keyOf(event);
    if (!key) return;
    event.preventDefault();
    pushKey(key.code, key.character);
  }

  // A paste types its characters: line ends become Enter, tabs Tab, other controls nothing.
  function onPaste(event) {
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    event.preventDefault();
    for (const line of text.split(/\r\n|\r|\n/).entries()) {
      if (line[0] > 0) pushKey(Key.Enter);
      for (const character of line[1]) {
        const codePoint = character.codePointAt(0);
        if (character === "\t") pushKey(Key.Tab);
        else if (codePoint >= 0x20 && codePoint !== 0x7f) pushKey(Key.Character, codePoint);
      }
    }
  }

  function focusScreen() {
    if (root.dataset.state !== "ended") screen.focus({ preventScroll: true });
  }

  // Cells are 8 by 14 like the graphics mode's, so the title frame lies exactly under the
  // grid; the font is sized so that its advance is one cell.
  function fitScreen() {
    const room = document.getElementById("console");
    const endedHeight = ended.hidden ? 0 : ended.offsetHeight + 10;
    const width = room.clientWidth;
    const height = room.clientHeight - endedHeight;
    const cellWidth = Math.max(4, Math.min(width / columns, (height / rows) * 8 / 14));
    const measure = document.getElementById("measure");
    const advance = measure.getBoundingClientRect().width / columns / 100;
    root.style.setProperty("--cell-width", `${cellWidth}px`);
    root.style.setProperty("--cell-height", `${cellWidth * 14 / 8}px`);
    root.style.setProperty("--font-size", `${cellWidth / advance}px`);
  }

  function blankRows() {
    const blank = " ".repeat(columns);
    for (const element of rowElements) element.textContent = blank;
  }

  function showEnd() {
    setState("ended");
    ended.hidden = false;
    fitScreen();
    runAgain.focus();
  }

  function run() {
    typed.length = 0;
    waiting = null;
    ended.hidden = true;
    setState("running");
    fitScreen();
    focusScreen();
    Module.ccall("brelko42_run", "number", [], [], { async: true })
      .then(showEnd, (error) => {
        console.error(error);
        showEnd();
      });
  }

  function savePaper() {
    const blob = new Blob(paperBytes, { type: "text/plain" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "brelko42-print.txt";
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function setUp() {
    screen = document.getElementById("screen");
    screenBox = document.getElementById("screen-box");
    cursor = document.getElementById("cursor");
    canvas = document.getElementById("title");
    paper = document.getElementById("paper");
    ended = document.getElementById("ended");
    runAgain = document.getElementById("run-again");
    for (let row = 0; row < rows; ++row) {
      const element = document.createElement("div");
      element.className = "row";
      rowElements.push(element);
      screen.append(element);
    }
    blankRows();
    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("paste", onPaste);
    screen.addEventListener("blur", () => requestAnimationFrame(() => {
      if (document.activeElement === document.body || document.activeElement === null) focusScreen();
    }));
    document.addEventListener("mouseup", () => {
      if (!String(window.getSelection())) focusScreen();
    });
    for (const button of document.querySelectorAll("#printer button")) {
      button.addEventListener("mousedown", (event) => event.preventDefault());
    }
    document.getElementById("save").addEventListener("click", () => { savePaper(); focusScreen(); });
    document.getElementById("print").addEventListener("click", () => { window.print(); focusScreen(); });
    runAgain.addEventListener("click", () => { blankRows(); run(); });
    new ResizeObserver(fitScreen).observe(document.getElementById("console"));
    fitScreen();
    screen.focus({ preventScroll: true });
  }

  return {
    setUp,
    run,

    nextKey() {
      ++waits;
      root.dataset.waits = String(waits);
      if (typed.length > 0) return Promise.resolve(typed.shift());
      setState("waiting");
      return new Promise((resolve) => { waiting = resolve; });
    },

    // Keys typed and not yet read by the program.
    keysPending() {
      return typed.length;
    },

    discardKeys() {
      typed.length = 0;
    },

    showScreen(text, row, column, insert) {
      const lines = text.split("\n");
      for (let index = 0; index < rows; ++index) {
        if (rowElements[index].textContent !== lines[index]) rowElements[index].textContent = lines[index];
      }
      root.style.setProperty("--cursor-row", String(row - 1));
      root.style.setProperty("--cursor-column", String(column - 1));
      cursor.className = insert ? "block" : "underline";
      screen.dataset.cursorRow = String(row);
      screen.dataset.cursorColumn = String(column);
      screen.dataset.cursorShape = insert ? "block" : "underline";
      if (titlePending) {
        titlePending = false;
        performance.mark("brelko42-title");
      }
    },

    showFrame(rgba, width, height) {
      const context = canvas.getContext("2d");
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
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
      try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.frequency.value = 880;
        gain.gain.value = 0.08;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.08);
      } catch (error) {
        // A page without sound still runs.
      }
    },

    print(bytes) {
      paperBytes.push(bytes);
      paper.append(paperDecoder.decode(bytes, { stream: true }).replace(/\r/g, ""));
      paper.scrollTop = paper.scrollHeight;
    },
  };
})();

var Module = {
  onRuntimeInitialized() {
    brelkoPage.run();
  },
};

document.addEventListener("DOMContentLoaded", brelkoPage.setUp);
