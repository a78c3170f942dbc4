// Loads the briefing: the latest load wins, so an older one answering last
// never replaces a newer answer, and nothing lands once the panel is gone.
import { readBriefing, type Briefing } from './briefing';

export interface BriefingLoadState {
  loading: boolean;
  /** The message of the last failed load; cleared when a load starts. */
  error: string | null;
  /** The last answer; kept through a failed load for the header's date. */
  briefing: Briefing | null;
}

export interface BriefingLoader {
  load(): void;
  state(): BriefingLoadState;
  dispose(): void;
}

export function createBriefingLoader(fetchBriefing: () => Promise<unknown>, onChange: () => void): BriefingLoader {
  let state: BriefingLoadState = { loading: false, error: null, briefing: null };
  let latest = 0;
  let disposed = false;
  const set = (next: Partial<BriefingLoadState>) => {
    state = { ...state, ...next };
    onChange();
  };

  return {
    load() {
      if (disposed) return;
      const mine = ++latest;
      set({ loading: true, error: null });
      fetchBriefing().then(
        (answer) => {
          if (!disposed && mine === latest) set({ loading: false, briefing: readBriefing(answer) });
        },
        (error: unknown) => {
          if (!disposed && mine === latest) set({ loading: false, error: error instanceof Error ? error.message : '' });
        },
      );
    },
    state: () => state,
    dispose() {
      disposed = true;
    },
  };
}
