// The daily stand-up: a fresh form on every opening, sent once per press.
import { useId, useRef, useState } from 'react';
import { endpoints, type CheckinBody } from '../../shared/api/endpoints';
import { useUserStore } from '../../shared/stores/user-store';
import './briefing.css';

export interface CheckinPanelProps {
  onClose(): void;
  submitCheckin?: (body: CheckinBody) => Promise<unknown>;
}

const MOODS = ['😫', '😕', '😐', '😊', '🤩'];
const DEFAULT_MOOD = 3;

export function CheckinPanel({ onClose, submitCheckin = endpoints.submitCheckin }: CheckinPanelProps) {
  const userId = useUserStore((state) => state.user?.id ?? null);
  const [did, setDid] = useState('');
  const [doing, setDoing] = useState('');
  const [blockers, setBlockers] = useState('');
  const [mood, setMood] = useState(DEFAULT_MOOD);
  const [sending, setSending] = useState(false);
  const [done, setDone] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // Checked and set before any re-render, so two clicks in one tick send once.
  const inFlight = useRef(false);
  const ids = useId();

  const ready = did.trim() !== '' && doing.trim() !== '';

  async function submit() {
    if (inFlight.current || userId === null || !ready) return;
    inFlight.current = true;
    setSending(true);
    setError(null);
    try {
      await submitCheckin({ userId, did: did.trim(), doing: doing.trim(), blockers: blockers.trim() || null, mood });
      setDone(true);
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      inFlight.current = false;
      setSending(false);
    }
  }

  if (done) {
    return (
      <div className="checkin checkin--done">
        <div className="checkin__done-mark" aria-hidden="true">
          ✅
        </div>
        <p className="checkin__done-title">站会已提交！</p>
        <p>今天也要加油鸭~</p>
        <button type="button" className="briefing-button" onClick={onClose}>
          关闭
        </button>
      </div>
    );
  }

  return (
    <form
      className="checkin"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <header className="checkin__header">
        <h2 className="briefing__title">📝 每日站会</h2>
        <button type="button" className="briefing-button" onClick={onClose}>
          跳过
        </button>
      </header>
      <label htmlFor={`${ids}-did`}>昨天完成了什么？</label>
      <textarea id={`${ids}-did`} rows={2} placeholder="完成了..." value={did} onChange={(e) => setDid(e.target.value)} />
      <label htmlFor={`${ids}-doing`}>今天打算做什么？</label>
      <textarea id={`${ids}-doing`} rows={2} placeholder="计划..." value={doing} onChange={(e) => setDoing(e.target.value)} />
      <label htmlFor={`${ids}-blockers`}>
        有什么阻碍吗？<span className="checkin__optional">（选填）</span>
      </label>
      <textarea id={`${ids}-blockers`} rows={1} placeholder="无" value={blockers} onChange={(e) => setBlockers(e.target.value)} />
      <span id={`${ids}-mood`}>今天心情</span>
      <div className="checkin__moods" role="group" aria-labelledby={`${ids}-mood`}>
        {MOODS.map((face, index) => (
          <button
            key={face}
            type="button"
            className="checkin__mood"
            aria-pressed={mood === index + 1}
            aria-label={`心情 ${index + 1}`}
            onClick={() => setMood(index + 1)}
          >
            {face}
          </button>
        ))}
      </div>
      {error !== null && (
        <p className="checkin__error" role="status">
          提交失败: {error}
        </p>
      )}
      <button type="submit" className="briefing-button briefing-button--primary" disabled={sending || !ready}>
        {sending ? '提交中...' : '提交站会'}
      </button>
    </form>
  );
}
