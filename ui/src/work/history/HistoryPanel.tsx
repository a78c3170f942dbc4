// The notice history, newest first, with the unread ones marked. Texts are
// rendered as text with their line breaks, whatever they contain.
import { useStore, type StoreApi } from 'zustand';
import { unreadCount, useNoticeHistory, type NoticeHistoryState } from '../../shared/stores/notice-history';
import { TYPE_LABELS, timeLabel } from './history-labels';
import './history.css';

export interface HistoryPanelProps {
  history?: StoreApi<NoticeHistoryState>;
  now?: () => number;
}

export function HistoryPanel({ history = useNoticeHistory, now = Date.now }: HistoryPanelProps) {
  const entries = useStore(history, (state) => state.entries);
  const unread = unreadCount(entries);
  const today = now();
  return (
    <div className="history-panel" data-testid="history-panel">
      <header className="history-panel__header">
        <span className="history-panel__title">消息记录</span>
        <span className="history-panel__unread">{unread} 条未读</span>
        <button type="button" disabled={unread === 0} onClick={() => history.getState().markAllSeen()}>
          全部已读
        </button>
      </header>
      {entries.length === 0 ? (
        <p className="history-panel__empty">暂无消息</p>
      ) : (
        <ol className="history-panel__list">
          {entries
            .map((entry, index) => (
              <li key={`${entry.at}-${index}`} className={`history-entry history-entry--${entry.type}${entry.seen ? '' : ' history-entry--unread'}`}>
                <div className="history-entry__meta">
                  <time dateTime={new Date(entry.at).toISOString()}>{timeLabel(entry.at, today)}</time>
                  <span className="history-entry__type">{TYPE_LABELS[entry.type]}</span>
                  {!entry.seen && <span className="history-entry__dot" role="img" aria-label="未读" />}
                </div>
                <div className="history-entry__text">{entry.text}</div>
              </li>
            ))
            .reverse()}
        </ol>
      )}
      <footer className="history-panel__footer">只保留最近 100 条</footer>
    </div>
  );
}
