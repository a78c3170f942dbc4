import type { SkeletonDef } from '../skeleton-model';
import { vuAnimations } from './animations';
import { vuBones, vuSlots } from './rig';

export function vuSkeleton(): SkeletonDef {
  return {
    version: '4.0.64',
    fps: 30,
    imagesPath: './images/',
    bones: vuBones(),
    slots: vuSlots(),
    animations: vuAnimations(),
  };
}
