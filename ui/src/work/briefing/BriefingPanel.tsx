// The day's briefing: a one-liner and five sections, loaded on opening and
// on "重试" or "🔄 刷新".
import { useEffect, useReducer, useState } from 'react';
import { endpoints } from '../../shared/api/endpoints';
import { useUserStore } from '../../shared/stores/user-store';
import { localDate, type BriefingSection } from './briefing';
import { createBriefingLoader } from './briefing-loader';
import './briefing.css';

export interface BriefingPanelProps {
  onClose(): void;
  fetchBriefing?: () => Promise<unknown>;
  now?: () => Date;
}

function SectionCard({ section }: { section: BriefingSection }) {
  return (
    <section className="briefing-card" style={{ borderLeftColor: section.accent }} aria-label={section.title}>
      <div className="briefing-card__head">
        <span aria-hidden="true">{section.icon}</span> <span style={{ color: section.accentText }}>{section.title}</span>
      </div>
      {section.items.length === 0 ? (
        <div className="briefing-card__body">—</div>
      ) : (
        <ul className="briefing-card__body">
          {section.items.map((item, index) => (
            <li key={index}>
              {item.icon && <bdi className="briefing-card__icon">{item.icon}</bdi>}
              <bdi>{item.text}</bdi>
              {item.dueDate && (
                <span className="briefing-card__due">
                  （<bdi>{item.dueDate}</bdi>）
                </span>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

export function BriefingPanel({ onClose, fetchBriefing = endpoints.getBriefing, now = () => new Date() }: BriefingPanelProps) {
  const userName = useUserStore((state) => state.user?.name ?? '');
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const [loader] = useState(() => createBriefingLoader(fetchBriefing, redraw));
  useEffect(() => {
    loader.load();
    return () => loader.dispose();
  }, [loader]);

  const { loading, error, briefing } = loader.state();
  const date = briefing?.date ?? localDate(now());

  let body;
  if (loading) body = <p className="briefing__note" role="status">加载中...</p>;
  else if (error !== null) {
    body = (
      <div className="briefing__failed">
        <p role="status">{error ? <>加载失败: <bdi>{error}</bdi></> : '加载失败'}</p>
        <button type="button" className="briefing-button" onClick={loader.load}>
          重试
        </button>
      </div>
    );
  } else if (briefing && !briefing.hasContent) body = <p className="briefing__note">今日还没有简报，请稍后再来看看~</p>;
  else if (briefing) {
    body = (
      <>
        {briefing.oneLiner && <p className="briefing__one-liner">💬 <bdi>{briefing.oneLiner}</bdi></p>}
        {briefing.sections.map((section) => (
          <SectionCard key={section.key} section={section} />
        ))}
      </>
    );
  }

  return (
    <div className="briefing">
      <header className="briefing__header">
        <h2 className="briefing__title">今日简报</h2>
        <span className="briefing__date">
          <bdi>{date}</bdi>
          {userName && (
            <>
              {' · '}
              <bdi>{userName}</bdi>
            </>
          )}
        </span>
        <button type="button" className="briefing-icon" title="关闭" aria-label="关闭" onClick={onClose}>
          ✕
        </button>
      </header>
      <div className="briefing__body" aria-busy={loading} tabIndex={0}>
        {body}
      </div>
      <footer className="briefing__footer">
        <button type="button" className="briefing-button" title="刷新" disabled={loading} onClick={loader.load}>
          🔄 刷新
        </button>
      </footer>
    </div>
  );
}
