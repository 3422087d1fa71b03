// Roads through the page walked by one function, as the terminal tests walk theirs: each step
// waits until the program waits with the step's text on the screen, then types its keys.
import { printable } from "./page_session.mjs";

// road: steps of { shown, keys }, and whatever else the caller keeps with a step.
// atEachStep(step, typedBefore) runs once the step's text is shown, before its keys are typed.
// A step whose text does not come fails the walk, naming the step, the keys typed before it
// and the screen.
export async function walkRoad(session, road, { atEachStep } = {}) {
  let typedBefore = "";
  for (const [index, step] of road.entries()) {
    try {
      await session.settle(step.shown);
    } catch (error) {
      const screen = (await session.rows()).map((row) => row.trimEnd()).join("\n");
      throw new Error(`the road stopped at step ${index + 1}, "${step.shown}", after "${printable(typedBefore)}": ${error.message}; the screen:\n${screen}`);
    }
    if (atEachStep) await atEachStep(step, typedBefore);
    await session.type(step.keys);
    typedBefore = step.keys;
  }
}
