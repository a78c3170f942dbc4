import { openDatabase } from '../db/database.js';
import { createStores } from '../store/stores.js';

/** Issues a bearer token for a user and prints `<user id> <token>`. */
export function issueToken(dataFile: string, who: string): number {
  const db = openDatabase(dataFile);
  try {
    const stores = createStores(db);
    const user = stores.users.resolve(who);
    if (!user) {
      console.error(`No user with login or id "${who}".`);
      return 1;
    }
    console.log(`${user.id} ${stores.tokens.issue(user.id, 'api', new Date())}`);
    return 0;
  } finally {
    db.close();
  }
}

/** Revokes every token of a user. */
export function revokeTokens(dataFile: string, who: string): number {
  const db = openDatabase(dataFile);
  try {
    const stores = createStores(db);
    const user = stores.users.resolve(who);
    if (!user) {
      console.error(`No user with login or id "${who}".`);
      return 1;
    }
    const count = stores.tokens.revokeAllOf(user.id, new Date());
    console.log(`Revoked ${count} token(s) of ${user.login}.`);
    return 0;
  } finally {
    db.close();
  }
}
