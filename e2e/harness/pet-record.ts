// What the pet did, recorded in the page through the stores it exposes under
// WebDriver: each animation it switched to and each question it asked. A
// reload starts the records afresh.
import type { PageDriver } from './webdriver';

export interface AskedQuestion {
  id: string;
  text: string;
}

export async function recordPet(page: PageDriver): Promise<void> {
  await page.execute(`
    if (window.__e2ePet) return;
    const pet = window.__plumwickPet;
    const record = (window.__e2ePet = { anims: [pet.petState.getState().anim], questions: [] });
    pet.petState.subscribe((state, previous) => {
      if (state.anim !== previous.anim) record.anims.push(state.anim);
    });
    const asked = new Set();
    const noteQuestion = ({ bubble }) => {
      if (!bubble || asked.has(bubble.id)) return;
      asked.add(bubble.id);
      record.questions.push({ id: bubble.id, text: bubble.text });
    };
    noteQuestion(pet.confirm.getState());
    pet.confirm.subscribe(noteQuestion);`);
}

/** The animations played since the recording started (or since the last call with `forget`), oldest first. */
export function animationsSeen(page: PageDriver, { forget = false } = {}): Promise<string[]> {
  return page.execute(
    `const record = window.__e2ePet;
     const anims = record?.anims ?? [];
     if (record && arguments[0]) record.anims = anims.slice(-1);
     return anims;`,
    forget,
  );
}

export function questionsAsked(page: PageDriver): Promise<AskedQuestion[]> {
  return page.execute('return window.__e2ePet?.questions ?? [];');
}
