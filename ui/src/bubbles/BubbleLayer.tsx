// Everything the pet says and asks, drawn over its head. The layer is an
// anchor of no size: its position is the bubbles' common bottom edge, centred
// on the pet; the window shell places it and says whether the full pet is on
// show.
import { useNoticeQueue } from '../shared/stores/notice-queue';
import { ConfirmBubble } from './confirm/ConfirmBubble';
import { usePageVisible } from './page-visibility';
import { SpeechBubble } from './speech/SpeechBubble';
import { ThoughtCloud } from './thought/ThoughtCloud';
import './bubbles.css';

export interface BubbleLayerProps {
  /** The full pet is on show (not the mini bar, not the sign-in screen). */
  fullPetShown: boolean;
  style?: React.CSSProperties;
}

export function BubbleLayer({ fullPetShown, style }: BubbleLayerProps) {
  const pageVisible = usePageVisible();
  const onShow = fullPetShown && pageVisible;
  const noticeOnShow = useNoticeQueue((state) => state.current !== null);
  return (
    <div className="bubble-layer" style={style}>
      <ThoughtCloud hidden={!onShow || noticeOnShow} />
      <SpeechBubble onShow={onShow} />
      <ConfirmBubble onShow={fullPetShown} />
    </div>
  );
}
