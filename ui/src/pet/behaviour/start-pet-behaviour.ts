// Starts what makes the pet react while the page is open: input events from
// the host (or the page's own presses without a host), the idle-time polling
// and the mood clock. Returns the function that stops all of it.
import { callHost, whenChannelReady } from '../../shared/host/call-host';
import type { InputActivity } from '../../shared/host/host-calls';
import { listenToHost } from '../../shared/host/listen-host';
import { usePetStateStore } from '../../shared/stores/pet-state-store';
import { useTaskStore } from '../../shared/stores/task-store';
import { startIdlePolling, type IdlePolling } from './idle-polling';
import { createInputReactions, type PetStateAccess } from './input-reactions';
import { startMoodClock } from './mood';
import { listenToPageInput } from './page-input-fallback';

export interface BehaviourStores {
  pet: PetStateAccess & typeof usePetStateStore;
  tasks: typeof useTaskStore;
}

export function startPetBehaviour(stores: BehaviourStores = { pet: usePetStateStore, tasks: useTaskStore }): () => void {
  const reactions = createInputReactions(stores.pet);
  const stopMood = startMoodClock(stores.tasks, stores.pet);
  let stopped = false;
  let stopInput: (() => void) | null = null;
  let polling: IdlePolling | null = null;

  const followPageInput = (error: unknown) => {
    if (stopped) return;
    console.warn('input monitor unavailable, following key and mouse presses in the page:', error);
    stopInput = listenToPageInput(stores.pet);
  };

  const connect = async () => {
    try {
      await whenChannelReady();
    } catch (error) {
      return followPageInput(error);
    }
    const listening = await listenToHost('input-activity', (payload) => {
      if (!isInputActivity(payload)) return;
      polling?.heard();
      reactions.onActivity(payload);
    });
    if (!listening.ok) return followPageInput(listening.error);
    if (stopped) return listening.value();
    stopInput = listening.value;
    console.log('input monitor connected');
    polling = startIdlePolling(askInputActivity, (activity) => reactions.onActivity(activity));
  };
  void connect();

  return () => {
    stopped = true;
    stopInput?.();
    polling?.stop();
    reactions.stop();
    stopMood();
  };
}

async function askInputActivity(): Promise<InputActivity | null> {
  const outcome = await callHost('get_input_activity');
  return outcome.ok && isInputActivity(outcome.value) ? outcome.value : null;
}

/** Host payloads are checked before they can change the pet. */
export function isInputActivity(value: unknown): value is InputActivity {
  if (typeof value !== 'object' || value === null) return false;
  const { isTyping, isClicking, idleSeconds } = value as Record<string, unknown>;
  return (
    typeof isTyping === 'boolean' &&
    typeof isClicking === 'boolean' &&
    typeof idleSeconds === 'number' &&
    Number.isFinite(idleSeconds) &&
    idleSeconds >= 0
  );
}
