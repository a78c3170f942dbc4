// The pet's context menu opened by a real right click. The window lets clicks
// through outside the pet, and a click that lands before the page has seen
// the pointer arrive reaches the desktop instead: that one is closed with
// Escape and the click made again.
import type { PageInput } from './page-input';
import { sleep, waitFor } from './processes';
import { waitForPage } from './signed-in-pet';
import type { PageDriver } from './webdriver';

const MENU = '[data-testid="context-menu"]';

export async function choosePetMenuItem(
  page: PageDriver,
  xdotool: (...args: string[]) => Promise<string>,
  input: PageInput,
  label: string,
): Promise<void> {
  const pet = await waitForPage(page, '[data-testid="pet-hit-area"]');
  await xdotool('mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
  await waitFor('the pet menu', async () => {
    await sleep(300);
    await xdotool('click', '3');
    const open = await waitForPage(page, MENU, 2_000).then(() => true, () => false);
    if (!open) await xdotool('key', 'Escape');
    return open;
  }, 20_000);
  await input.click(await input.byText(`${MENU} [role="menuitem"]`, label));
}
