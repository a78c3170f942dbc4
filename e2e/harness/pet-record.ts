// What the pet did, recorded in the page through the stores it exposes under
// WebDriver: each animation it switched to, each question it asked and each
// text its confirm bubble showed (an answer shows for 1.5 s, shorter than a
// WebDriver round trip under load). A reload starts the records afresh.
import type { PageDriver } from './webdriver';

export interface AskedQuestion {
  id: string;
  text: string;
}

export async function recordPet(page: PageDriver): Promise<void> {
  await page.execute(`
    if (window.__e2ePet) return;
    const pet = window.__plumwickPet;
    const record = (window.__e2ePet = { anims: [pet.petState.getState().anim], questions: [], confirmTexts: [] });
    const noteConfirmText = () => {
      const text = document.querySelector('.confirm-bubble__text')?.textContent;
      if (text && record.confirmTexts.at(-1) !== text) record.confirmTexts.push(text);
    };
    new MutationObserver(noteConfirmText).observe(document.body, { subtree: true, childList: true, characterData: true });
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

/** Every text the confirm bubble showed since the recording started, oldest first. */
export function confirmTextsShown(page: PageDriver): Promise<string[]> {
  return page.execute('return window.__e2ePet?.confirmTexts ?? [];');
}
