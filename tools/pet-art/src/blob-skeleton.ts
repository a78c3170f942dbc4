// A minimal second character for tests: one round blob and two animations,
// neither of them `idle`, so readers must fall back to the first one.
import { AnimationBuilder } from './animation-builder';
import type { SkeletonDef } from './skeleton-model';
import type { Part } from './texture-page';

export const BLOB_PARTS: Part[] = [
  {
    name: 'blob',
    width: 120,
    height: 120,
    svg: '<circle cx="0" cy="0" r="56" fill="#39b38a" stroke="#1c5c47" stroke-width="6"/>',
  },
];

export function blobSkeleton(): SkeletonDef {
  const wiggle = new AnimationBuilder('wiggle', 1)
    .rotate('blob', [[0, -12], [0.5, 12], [1, -12]])
    .build();
  const alert = new AnimationBuilder('alert', 0.6)
    .translate('blob', [[0, [0, 0]], [0.3, [0, 40]], [0.6, [0, 0]]])
    .build();
  return {
    version: '4.0.64',
    fps: 30,
    imagesPath: './images/',
    bones: [
      { name: 'root', parent: null, x: 0, y: 0 },
      { name: 'blob', parent: 'root', x: 0, y: 60 },
    ],
    slots: [{ name: 'blob', bone: 'blob', attachment: 'blob', attachments: [{ name: 'blob', x: 0, y: 0, width: 120, height: 120 }] }],
    animations: [wiggle, alert],
  };
}
