// Builds the pet lab page with the real renderer and the generated assets.
import { fileURLToPath } from 'node:url';
import { petAssets } from '../../vite-plugins/pet-assets';
import { buildLab } from '../build-lab';

export const buildPetLab = (): Promise<string> =>
  buildLab('pet-lab', fileURLToPath(new URL('.', import.meta.url)), [
    petAssets(fileURLToPath(new URL('../../assets', import.meta.url))),
  ]);
