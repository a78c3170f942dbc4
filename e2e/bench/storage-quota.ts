// The web view's local-storage quota for the program's origin, measured in
// the real program, and what is left of it once the largest chat, a full
// notice history and the largest task cache are stored together: how many
// more ASCII and how many more Chinese characters one more key still takes.
//   npx tsx bench/storage-quota.ts     (needs ./build.sh first)
import { chatConversationsKey, noticeHistoryKey, taskCacheKey, taskCacheTimeKey } from '../../ui/src/shared/storage/settings';
import { serializeHistory } from '../../ui/src/shared/stores/notice-history';
import { fullNoticeHistory, largestCachedList, largestChatState } from '../../ui/bench/fixtures';
import { startDesktop } from '../harness/desktop';
import { startProgram } from '../harness/program';
import { waitForPage } from '../harness/signed-in-pet';
import { attachDriver } from '../harness/webdriver';

const USER = 'u1';

// Bisects the longest value of one repeated character that a new key takes.
const ROOM_LEFT = `
  const [char] = arguments;
  let low = 0, high = 32 * 1024 * 1024;
  while (high - low > 512) {
    const middle = Math.floor((low + high) / 2);
    try {
      localStorage.setItem('bench-room', char.repeat(middle));
      low = middle;
    } catch {
      high = middle;
    }
    localStorage.removeItem('bench-room');
  }
  return low;`;

const STORED_CHARS = `return Object.keys(localStorage).reduce((sum, key) => sum + key.length + localStorage.getItem(key).length, 0);`;

const desktop = await startDesktop({});
try {
  const program = await startProgram(desktop);
  const page = await attachDriver(program);
  try {
    await waitForPage(page, '[data-testid="sign-in"]');
    const print = (label: string, value: string) => console.log(`${label.padEnd(48)} ${value}`);
    const room = async () => {
      const [ascii, chinese] = [await page.execute<number>(ROOM_LEFT, 'a'), await page.execute<number>(ROOM_LEFT, '务')];
      return { ascii, text: `${ascii} ASCII or ${chinese} Chinese characters (±512)` };
    };
    print(`fresh origin: stored`, `${await page.execute<number>(STORED_CHARS)} characters`);
    const fresh = await room();
    print(`fresh origin: room for one more key`, fresh.text);

    const cache = JSON.stringify({ userId: USER, tasks: largestCachedList(USER) });
    await page.execute(
      `for (const [key, value] of arguments[0]) localStorage.setItem(key, value);`,
      [
        [chatConversationsKey(USER), JSON.stringify(largestChatState())],
        [noticeHistoryKey(USER), serializeHistory(fullNoticeHistory())],
        [taskCacheKey(USER), cache],
        [taskCacheTimeKey(USER), String(Date.now())],
      ],
    );
    print(`with chat, history and cache: stored`, `${await page.execute<number>(STORED_CHARS)} characters (cache ${cache.length})`);
    const left = await room();
    print(`with chat, history and cache: room left`, left.text);
    // An ASCII character takes the least room, so the rooms in ASCII give the share used.
    print(`share of the room of a fresh origin now used`, `${((100 * (fresh.ascii - left.ascii)) / fresh.ascii).toFixed(1)} %`);
  } finally {
    await page.close();
    await program.stop();
  }
} finally {
  await desktop.stop();
}
process.exit(0);
