// A polite live region, never seen, that tells when quiet time starts or ends by itself.
import { useQuietAnnouncement } from '../shared/quiet/quiet-announcement';

export function QuietAnnouncer() {
  const text = useQuietAnnouncement((state) => state.text);
  return (
    <div className="visually-hidden" role="status" aria-live="polite" data-testid="quiet-announcer">
      {text}
    </div>
  );
}
