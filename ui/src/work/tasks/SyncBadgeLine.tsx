// The sync badge under the my-tasks header, announced politely when it
// appears or changes.
import { useSyncStatus } from '../../shared/stores/sync-status-store';
import { STALE_TOOLTIP, syncBadge } from './sync-badge';

export function SyncBadgeLine() {
  const state = useSyncStatus((status) => status.state);
  const lastSuccessAt = useSyncStatus((status) => status.lastSuccessAt);
  const badge = syncBadge(state, lastSuccessAt, new Date());
  return (
    <p className="my-tasks__sync" role="status" aria-live="polite">
      {badge && (
        <span className={badge.stale ? 'my-tasks__sync--stale' : undefined} title={badge.stale ? STALE_TOOLTIP : undefined}>
          {badge.text}
        </span>
      )}
    </p>
  );
}
