// A page that puts the pet renderer under a test's control: the React view
// with props set from the test, or a bare stage whose state the test reads.
import { useState } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { PetRenderer, type PetRendererProps } from '../../src/pet/PetRenderer';
import type { PetStage } from '../../src/pet/spine-stage';

type ViewProps = Pick<PetRendererProps, 'width' | 'height' | 'anim'>;

export interface PetLab {
  events: string[];
  stage: PetStage | null;
  createStage(width: number, height: number): Promise<void>;
  showView(props: ViewProps): void;
}

const events: string[] = [];
let setViewProps: ((props: ViewProps | null) => void) | null = null;

function View() {
  const [props, setProps] = useState<ViewProps | null>(null);
  setViewProps = setProps;
  if (!props) return null;
  return (
    <PetRenderer
      {...props}
      onReady={(names) => events.push(`ready ${props.width}x${props.height} ${names.join(',')}`)}
      onError={() => events.push('error')}
    />
  );
}

const root = createRoot(document.getElementById('root')!);
flushSync(() => root.render(<View />));

const lab: PetLab = {
  events,
  stage: null,
  async createStage(width, height) {
    const { createPetStage } = await import('../../src/pet/spine-stage');
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    document.body.append(canvas);
    lab.stage = createPetStage(canvas, {
      width,
      height,
      onReady: (names) => events.push(`ready ${names.join(',')}`),
      onError: () => events.push('error'),
    });
  },
  showView(props) {
    flushSync(() => setViewProps!(props));
  },
};
(window as unknown as { petLab: PetLab }).petLab = lab;
