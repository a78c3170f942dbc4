import type { Database } from '../db/database.js';
import { EventStore } from './eventStore.js';
import { FeatureStore } from './featureStore.js';
import { HandoffStore } from './handoffStore.js';
import { HistoryStore } from './historyStore.js';
import { PetStore } from './petStore.js';
import { TaskStore } from './taskStore.js';
import { TokenStore } from './tokenStore.js';
import { UserStore } from './userStore.js';

export const HANDOFF_LIFETIME_MS = 120_000;

export interface Stores {
  db: Database;
  tasks: TaskStore;
  users: UserStore;
  features: FeatureStore;
  tokens: TokenStore;
  handoffs: HandoffStore;
  events: EventStore;
  history: HistoryStore;
  pet: PetStore;
}

export function createStores(db: Database): Stores {
  return {
    db,
    tasks: new TaskStore(db),
    users: new UserStore(db),
    features: new FeatureStore(db),
    tokens: new TokenStore(db),
    handoffs: new HandoffStore(db, HANDOFF_LIFETIME_MS),
    events: new EventStore(db),
    history: new HistoryStore(db),
    pet: new PetStore(db),
  };
}
