// The full pet: a column of bubbles, pet and mode bar at the pet position,
// with the open panel and the context menu placed relative to it. The layer
// covers the page and lets pointer events through everywhere else.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { PetRenderer } from '../pet/PetRenderer';
import { storeAnimation } from '../pet/store-animation';
import { useQuietStore } from '../shared/quiet/quiet-watch';
import { BUBBLE_LINE, bubbleRoom, hitArea, PET_SIZES } from './geometry';
import { ContextMenu } from './ContextMenu';
import { ModeBar } from './ModeBar';
import { PanelFrame } from './PanelFrame';
import { menuOffset, panelOffset } from './placement';
import { onPetKey } from './pet-keyboard';
import { PET_KEY_SHORTCUTS } from './pet-keys';
import { useShellStore } from './shell-store';
import { usePressRecogniser } from './use-press-recogniser';

/** How long the mode bar stays after the pointer left, so it can be reached from the pet. */
const HOVER_LEAVE_MS = 250;

export interface FullPetProps {
  /** The speech bubble and the confirm bubble; their bottom edges sit on the bubble line. */
  bubbles?: ReactNode;
  thoughtCloud?: ReactNode;
  panelContent(name: string): ReactNode;
}

function useHover(): [boolean, { onPointerEnter(): void; onPointerLeave(): void }] {
  const [hovered, setHovered] = useState(false);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);
  return [
    hovered,
    {
      onPointerEnter: () => {
        window.clearTimeout(timer.current);
        setHovered(true);
      },
      onPointerLeave: () => {
        window.clearTimeout(timer.current);
        timer.current = window.setTimeout(() => setHovered(false), HOVER_LEAVE_MS);
      },
    },
  ];
}

const logReady = (names: string[]) => console.log('Spine ready:', names);
const markRendererFailed = () => useShellStore.setState({ rendererFailed: true });

export function FullPet({ bubbles, thoughtCloud, panelContent }: FullPetProps) {
  const { position, size, opacity, openPanel, menu, rendererFailed, dragging } = useShellStore();
  const quiet = useQuietStore((state) => state.quiet);
  const [hovered, hoverHandlers] = useHover();
  const [focusInside, setFocusInside] = useState(false);
  const onPress = usePressRecogniser();
  const edge = PET_SIZES[size].canvas;
  const hit = hitArea(size);
  const view = { width: window.innerWidth, height: window.innerHeight };
  const panelAt = openPanel ? panelOffset(position, edge, view) : null;

  const openMenu = (event: React.MouseEvent) => {
    event.preventDefault();
    // The menu key and Shift+F10 also raise this event; their keydown has already opened the menu at the pet.
    if (event.button !== 2) return;
    const { position: pet } = useShellStore.getState();
    useShellStore.setState({ menu: menuOffset({ x: event.clientX, y: event.clientY }, pet, view), menuKeepClear: null });
  };

  return (
    <div className="shell-layer">
      <div
        className="pet-block"
        style={{ left: position.x, top: position.y, width: edge, height: edge }}
        onFocus={() => setFocusInside(true)}
        onBlur={(event) => setFocusInside(event.currentTarget.contains(event.relatedTarget as Node | null))}
      >
        <div className="pet-column" style={{ opacity: opacity / 100 }} data-testid="pet-column">
          <div
            className="bubble-area"
            style={{ bottom: `${(1 - BUBBLE_LINE) * 100}%`, ...bubbleRoom(position.x + edge / 2, view.width) }}
            data-testid="bubble-area"
          >
            {bubbles}
          </div>
          <div className="thought-cloud-area" style={{ bottom: `${(1 - BUBBLE_LINE) * 100}%` }}>
            {thoughtCloud}
          </div>
          <div className="pet-figure">
            {rendererFailed ? (
              <div className="pet-fallback">
                <div className="pet-fallback__icon">🐾</div>
                <div>看板娘加载失败</div>
              </div>
            ) : (
              <PetRenderer
                key={size}
                width={edge}
                height={edge}
                animation={storeAnimation}
                onReady={logReady}
                onError={markRendererFailed}
              />
            )}
          </div>
          <div
            className={`pet-hit-area${dragging ? ' pet-hit-area--pressed' : ''}`}
            data-testid="pet-hit-area"
            role="button"
            tabIndex={0}
            aria-label="桌面宠物 vu"
            aria-haspopup="menu"
            aria-keyshortcuts={PET_KEY_SHORTCUTS}
            onKeyDown={onPetKey}
            style={{ left: hit.x, top: hit.y, width: hit.w, height: hit.h }}
            onPointerDown={onPress}
            onContextMenu={openMenu}
            {...hoverHandlers}
          />
          {quiet && (
            // Under the bubble line, so a bubble's corner never covers it.
            <span
              className="pet-quiet-mark"
              data-testid="quiet-mark"
              title="免打扰中"
              aria-label="免打扰中"
              style={{ top: `calc(${BUBBLE_LINE * 100}% + 4px)` }}
            >
              🔕
            </span>
          )}
          <ModeBar visible={hovered || focusInside} hoverHandlers={hoverHandlers} />
        </div>
        {panelAt && openPanel && (
          <PanelFrame name={openPanel} offset={panelAt} hoverHandlers={hoverHandlers}>
            {panelContent(openPanel)}
          </PanelFrame>
        )}
        {menu && <ContextMenu offset={menu} hoverHandlers={hoverHandlers} />}
      </div>
    </div>
  );
}
