"use strict";
// The page's two views, the text screen and the calculator, chosen by the address (#screen,
// #calculator?fields) and by the control at the top: a change of view is a history entry, the
// calculator's fields replace the current one. While the calculator is shown, the keys and
// clicks that the text screen would take as the program's stay with the page.

const brelkoViews = (() => {
  const root = document.documentElement;
  let calculatorView = null;
  let calculatorMade = false;

  // The calculator's form is made when it is first needed: at once when the address shows
  // it, after the text screen's first frame otherwise.
  function makeCalculator() {
    if (calculatorMade) return;
    calculatorMade = true;
    brelkoCalculator.setUp(calculatorView);
  }

  function viewOf(hash) {
    return hash.startsWith("#calculator") ? "calculator" : "screen";
  }

  function show(hash) {
    const view = viewOf(hash);
    root.dataset.view = view;
    calculatorView.hidden = view !== "calculator";
    for (const link of document.querySelectorAll("#views a")) {
      if (link.dataset.view === view) link.setAttribute("aria-current", "page");
      else link.removeAttribute("aria-current");
    }
    if (view === "calculator") {
      makeCalculator();
      brelkoCalculator.restore(hash);
      brelkoCalculator.start();
    }
  }

  // The view's control, the calculator's fields and anything else outside the screen are
  // the page's: the text screen's key and pointer handlers on the document do not see them.
  function keepFromScreen(event) {
    if (root.dataset.view === "calculator" || event.target.closest?.("#views")) event.stopPropagation();
  }

  // The calculator link keeps the fields last shown, so that going back to the calculator
  // finds them.
  function followView(event) {
    const link = event.target.closest("#views a");
    if (!link) return;
    event.preventDefault();
    makeCalculator();
    const target = link.dataset.view === "calculator" ? brelkoCalculator.address() : "#screen";
    if (viewOf(location.hash) === link.dataset.view) return;
    // The entry left holds the fields as they stand, for the way back to it.
    if (viewOf(location.hash) === "calculator") history.replaceState(history.state, "", brelkoCalculator.address());
    history.pushState(null, "", target);
    show(target);
    // The program's keys go to the screen's own input once the screen is shown again.
    if (link.dataset.view === "screen" && !document.getElementById("keyboard").disabled) {
      document.getElementById("keyboard").focus({ preventScroll: true });
    }
  }

  function registerWorker() {
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
      navigator.serviceWorker.register("site-worker.js").catch((error) => console.warn("no offline copy:", error));
    }
  }

  function setUp() {
    calculatorView = document.getElementById("calculator-view");
    for (const type of ["keydown", "keyup", "keypress", "paste", "mouseup"]) window.addEventListener(type, keepFromScreen, true);
    document.getElementById("views").addEventListener("click", followView);
    window.addEventListener("popstate", () => show(location.hash));
    show(location.hash);
    // Once the page has loaded and the frame after it is on the screen: the worker's first
    // visit fetches every file of the site again, which the view's first frame need not share
    // the browser with, and its registration is a task that frame need not wait for.
    if (document.readyState === "complete") brelkoAfterPaint(registerWorker);
    else window.addEventListener("load", () => brelkoAfterPaint(registerWorker), { once: true });
  }

  // The view shown starts first and the other once that view's first frame is on the screen:
  // the program draws its title before it first waits, which the calculator need not wait
  // for, nor the title for the calculator's first results (page.js holds the program back in
  // the calculator view until they are shown, or the calculator has failed). The program may
  // have been loaded before this script ran.
  function hookStart(module) {
    if (root.dataset.view === "calculator") {
      makeCalculator();
      brelkoCalculator.start(() => brelkoAfterPaint(brelkoPage.releaseStart));
      return;
    }
    const startCalculator = () => brelkoAfterPaint(() => {
      makeCalculator();
      brelkoCalculator.start();
    });
    if (module.calledRun) {
      startCalculator();
      return;
    }
    const programStart = module.onRuntimeInitialized;
    module.onRuntimeInitialized = () => {
      programStart();
      startCalculator();
    };
  }

  return { setUp, hookStart };
})();

document.addEventListener("DOMContentLoaded", () => {
  brelkoViews.setUp();
  brelkoViews.hookStart(Module);
});
