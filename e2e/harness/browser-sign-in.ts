// Signing in from the sign-in screen as a person does: the button pressed
// with real input, the server's sign-in page approved in the browser.
import type { Session } from './session';
import { pageInput } from './page-input';
import { waitForPage } from './signed-in-pet';
import type { TestBrowser } from './test-browser';

/**
 * Presses "飞书登录", waits for the window to hide, approves as `login` on the
 * page the program opened and waits for the pet. Answers how long after the
 * approval the window was shown again.
 */
export async function signInThroughBrowser(session: Session, browser: TestBrowser, login = 'wanghao'): Promise<number> {
  const seen = browser.opened().length;
  await session.petWindowId(); // found while it is mapped: the search sees visible windows only
  await pageInput({ page: () => session.page, xdotool: session.xdotool }).click('[data-testid="sign-in"] button');
  await session.waitMapped(false);
  await approveSignIn(browser, seen, login);
  const approvedAt = Date.now();
  await session.waitMapped(true);
  const shownAfterMs = Date.now() - approvedAt;
  await waitForPage(session.page, '[data-testid="pet-hit-area"], [data-testid="mini-bar"]');
  return shownAfterMs;
}

/** Approves as `login` the sign-in page opened after `seen` earlier addresses. */
export async function approveSignIn(browser: TestBrowser, seen: number, login: string): Promise<void> {
  const approval = await browser.visit(await browser.nextOpened(seen));
  await approval.locator('label.user', { hasText: login }).locator('input').check();
  await approval.getByRole('button', { name: '同意授权' }).click();
  await approval.getByRole('heading', { name: '登录成功' }).waitFor();
  await approval.close();
}
