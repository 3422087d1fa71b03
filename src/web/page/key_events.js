"use strict";
// From the browser's key events and typed text to the program's keys, as the terminal gives
// them. The key codes and their packed form are the program's own (the key list, written from
// the program when the site is built). Nothing here touches the page.

const brelkoKeyEvents = (() => {
  const Key = brelkoKeyList.codes;
  const characterBase = 2 ** brelkoKeyList.characterBits;

  // The browser keeps these with Ctrl: paste, and its own new tab, close, new window, reload
  // and print.
  const browserCtrlLetters = new Set(["v", "t", "w", "n", "r", "p"]);
  const modifierOnly = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
    "ScrollLock", "Dead", "Unidentified", "Process", "Compose"]);

  function pack(code, character = 0) {
    return code * characterBase + character;
  }

  function namedKey(event, ctrl) {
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
      Tab: Key.Tab,
      PageUp: Key.NoCharacter,
      PageDown: Key.NoCharacter,
    };
    if (!(event.key in named)) return undefined;
    const code = named[event.key];
    const ctrlKeys = [Key.CtrlEnter, Key.CtrlEnd, Key.CtrlLeft, Key.CtrlRight];
    if (ctrl && !ctrlKeys.includes(code)) return null;
    return pack(code);
  }

  // The letter of a Ctrl chord: the one the key gives in the layout, else the key's place.
  function ctrlLetter(event) {
    if (/^[a-z]$/i.test(event.key)) return event.key.toLowerCase();
    const place = /^Key([A-Z])$/.exec(event.code || "");
    return place ? place[1].toLowerCase() : null;
  }

  // A Ctrl chord with a letter is the code the terminal receives (1 to 26); the program reads
  // it as the terminal does. Ctrl-C with text selected copies it.
  function ctrlChord(event, hasSelection) {
    const letter = ctrlLetter(event);
    if (letter === null || event.shiftKey) return null;
    if (browserCtrlLetters.has(letter)) return null;
    if (letter === "c" && hasSelection) return null;
    return pack(Key.Control, letter.charCodeAt(0) - 96);
  }

  // The packed key for a keydown, or null to leave the event to the browser (or, for a key
  // an input method or soft keyboard sends as text, to the input events). Shift-Tab is the
  // browser's: it takes the focus out of the screen.
  function keyOfEvent(event, hasSelection) {
    if (event.isComposing || event.metaKey || event.keyCode === 229) return null;
    if (modifierOnly.has(event.key)) return null;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    const ctrl = event.ctrlKey && !altGraph;
    const alt = event.altKey && !altGraph;
    if (event.key === "Tab" && event.shiftKey) return null;
    if (/^F\d+$/.test(event.key)) return ctrl || alt ? null : pack(Key.NoCharacter);
    if (alt) return pack(Key.Alt);
    const named = namedKey(event, ctrl);
    if (named !== undefined) return named;
    if (ctrl) return ctrlChord(event, hasSelection);
    const characters = [...event.key];
    if (characters.length === 1) return pack(Key.Character, characters[0].codePointAt(0));
    return null;
  }

  // Text typed as a whole (a paste, a soft keyboard's word, an input method's result): line
  // ends are Enter, a tab is Tab, other control characters are not typed.
  function keysOfText(text) {
    const keys = [];
    text.split(/\r\n|\r|\n/).forEach((line, index) => {
      if (index > 0) keys.push(pack(Key.Enter));
      for (const character of line) {
        const codePoint = character.codePointAt(0);
        if (character === "\t") keys.push(pack(Key.Tab));
        else if (codePoint >= 0x20 && codePoint !== 0x7f) keys.push(pack(Key.Character, codePoint));
      }
    });
    return keys;
  }

  // What an input event that is not text stands for: the soft keyboard's Enter and deletes.
  const editingInputs = {
    insertLineBreak: pack(Key.Enter),
    insertParagraph: pack(Key.Enter),
    deleteContentBackward: pack(Key.Backspace),
    deleteContentForward: pack(Key.Delete),
  };

  function keyOfEditingInput(inputType) {
    return editingInputs[inputType] ?? null;
  }

  // The keys of the soft-key row, by the name on the button's data-key.
  const softKeys = {
    Escape: pack(Key.Escape), Tab: pack(Key.Tab), Insert: pack(Key.Insert), Delete: pack(Key.Delete),
    Home: pack(Key.Home), End: pack(Key.End), Left: pack(Key.Left), Right: pack(Key.Right),
    Up: pack(Key.Up), Down: pack(Key.Down), CtrlC: pack(Key.Control, 3),
  };

  function keyOfSoftKey(name) {
    return softKeys[name] ?? null;
  }

  const ctrlC = pack(Key.Control, 3);

  return Object.freeze({ keyOfEvent, keysOfText, keyOfEditingInput, keyOfSoftKey, ctrlC });
})();
