// vu's body parts as small SVG drawings, each centred on (0, 0) with y down.
// vu is a round plum-coloured creature with a leaf sprout, pointed ears, a
// cream belly and a curled tail. It casts no ground shadow: a web view that
// composites WebGL without its alpha (WebKitGTK without DMA-BUF) would show a
// soft shadow as a solid dark blob; dark outlines survive that.
import type { Part } from '../texture-page';

const INK = '#4a3680';
const EYE = '#2b2140';
const MOUTH = '#7a2e4f';

/** A radial shade for plush-looking fur, lit from the upper left. */
function fur(id: string, light: string, dark: string): string {
  return (
    `<defs><radialGradient id="${id}" cx="0.38" cy="0.3" r="0.75">` +
    `<stop offset="0" stop-color="${light}"/><stop offset="1" stop-color="${dark}"/>` +
    `</radialGradient></defs>`
  );
}

const BODY_FUR = ['#d6c6ff', '#9f83ea'] as const;

const head: Part = {
  name: 'head',
  width: 240,
  height: 200,
  svg:
    fur('f', '#dccdff', '#a488ee') +
    `<path d="M0,-93 C64,-93 115,-54 116,4 C117,60 68,93 0,93 C-68,93 -117,60 -116,4 C-115,-54 -64,-93 0,-93 Z" ` +
    `fill="url(#f)" stroke="${INK}" stroke-width="5.5" stroke-linejoin="round"/>` +
    `<ellipse cx="-46" cy="-56" rx="24" ry="10" transform="rotate(-22 -46 -56)" fill="#ffffff" fill-opacity="0.4"/>` +
    // a little tuft at the crown
    `<path d="M-14,-92 C-10,-104 -2,-104 0,-94 C3,-106 12,-104 12,-92" fill="none" stroke="${INK}" stroke-width="4" stroke-linecap="round"/>`,
};

const body: Part = {
  name: 'body',
  width: 176,
  height: 146,
  svg:
    fur('f', ...BODY_FUR) +
    `<path d="M0,-66 C48,-66 80,-26 83,18 C85,52 52,68 0,68 C-52,68 -85,52 -83,18 C-80,-26 -48,-66 0,-66 Z" ` +
    `fill="url(#f)" stroke="${INK}" stroke-width="5.5" stroke-linejoin="round"/>` +
    `<ellipse cx="0" cy="20" rx="50" ry="40" fill="#fff4e6"/>` +
    `<ellipse cx="-14" cy="6" rx="16" ry="9" fill="#ffffff" fill-opacity="0.6"/>`,
};

const ear: Part = {
  name: 'ear',
  width: 68,
  height: 88,
  svg:
    fur('f', ...BODY_FUR) +
    `<path d="M-28,40 C-30,4 -15,-34 0,-40 C15,-34 30,4 28,40 Z" fill="url(#f)" stroke="${INK}" stroke-width="5" stroke-linejoin="round"/>` +
    `<path d="M-15,34 C-16,10 -8,-18 0,-23 C8,-18 16,10 15,34 Z" fill="#ffb3cc"/>`,
};

const foot: Part = {
  name: 'foot',
  width: 56,
  height: 36,
  svg:
    fur('f', '#c4afff', '#8f72dc') +
    `<ellipse cx="0" cy="0" rx="24" ry="14" fill="url(#f)" stroke="${INK}" stroke-width="5"/>` +
    `<path d="M-6,4 L-6,9 M2,5 L2,10" stroke="${INK}" stroke-width="2.5" stroke-linecap="round" stroke-opacity="0.6"/>`,
};

const paw: Part = {
  name: 'paw',
  width: 42,
  height: 48,
  svg:
    fur('f', '#cdbaff', '#9579e2') +
    `<ellipse cx="0" cy="0" rx="16" ry="19" fill="url(#f)" stroke="${INK}" stroke-width="4.5"/>` +
    `<ellipse cx="0" cy="7" rx="7" ry="5" fill="#ffb3cc" fill-opacity="0.9"/>`,
};

const tail: Part = {
  name: 'tail',
  width: 52,
  height: 50,
  svg:
    fur('f', ...BODY_FUR) +
    `<path d="M16,16 C0,18 -16,10 -17,-4 C-18,-14 -12,-20 -5,-19" fill="none" stroke="${INK}" stroke-width="15" stroke-linecap="round"/>` +
    `<path d="M16,16 C0,18 -16,10 -17,-4 C-18,-14 -12,-20 -5,-19" fill="none" stroke="url(#f)" stroke-width="7" stroke-linecap="round"/>` +
    `<circle cx="-5" cy="-19" r="8.5" fill="#ffb3cc" stroke="${INK}" stroke-width="4"/>`,
};

const sprout: Part = {
  name: 'sprout',
  width: 66,
  height: 62,
  svg:
    `<path d="M0,28 C0,18 -1,8 1,-2" fill="none" stroke="#3f8f55" stroke-width="5" stroke-linecap="round"/>` +
    `<path d="M1,-2 C-4,-18 -18,-24 -28,-18 C-24,-6 -12,0 1,-2 Z" fill="#8fdc97" stroke="#3f8f55" stroke-width="4" stroke-linejoin="round"/>` +
    `<path d="M1,-2 C4,-22 20,-30 30,-24 C28,-8 16,0 1,-2 Z" fill="#a6e9a6" stroke="#3f8f55" stroke-width="4" stroke-linejoin="round"/>` +
    `<path d="M4,-6 C10,-14 18,-19 24,-21" fill="none" stroke="#3f8f55" stroke-width="2" stroke-linecap="round" stroke-opacity="0.6"/>`,
};

const eyeOpen: Part = {
  name: 'eye_open',
  width: 48,
  height: 62,
  svg:
    `<ellipse cx="0" cy="0" rx="19.5" ry="25" fill="${EYE}"/>` +
    `<ellipse cx="0" cy="12" rx="13" ry="8" fill="#7b68c8" fill-opacity="0.75"/>` +
    `<circle cx="7" cy="-10" r="8" fill="#ffffff"/>` +
    `<circle cx="-7" cy="10" r="3.6" fill="#ffffff"/>`,
};

const eyeHappy: Part = {
  name: 'eye_happy',
  width: 48,
  height: 32,
  svg: `<path d="M-18,9 Q0,-18 18,9" fill="none" stroke="${EYE}" stroke-width="7" stroke-linecap="round"/>`,
};

const eyeClosed: Part = {
  name: 'eye_closed',
  width: 48,
  height: 28,
  svg:
    `<path d="M-16,-3 Q0,11 16,-3" fill="none" stroke="${EYE}" stroke-width="5.5" stroke-linecap="round"/>` +
    `<path d="M-13,1 L-18,6 M13,1 L18,6" stroke="${EYE}" stroke-width="3" stroke-linecap="round"/>`,
};

// Eyes on the work: the upper lid lowered in a soft curve, the gaze down.
const eyeFocus: Part = {
  name: 'eye_focus',
  width: 50,
  height: 62,
  svg:
    `<defs><clipPath id="lid"><path d="M-26,-10 Q0,-19 26,-10 L26,40 L-26,40 Z"/></clipPath></defs>` +
    `<ellipse cx="0" cy="2" rx="19.5" ry="24" fill="${EYE}" clip-path="url(#lid)"/>` +
    `<ellipse cx="0" cy="15" rx="12" ry="7" fill="#7b68c8" fill-opacity="0.75"/>` +
    `<circle cx="7" cy="4" r="5.5" fill="#ffffff"/>` +
    `<circle cx="-7" cy="16" r="2.6" fill="#ffffff"/>` +
    `<path d="M-21,-11 Q0,-20 21,-11" fill="none" stroke="${EYE}" stroke-width="4.5" stroke-linecap="round"/>`,
};

const brow: Part = {
  name: 'brow',
  width: 42,
  height: 18,
  svg: `<path d="M-14,2 Q0,-5 14,2" fill="none" stroke="${INK}" stroke-width="6" stroke-linecap="round"/>`,
};

const stroke = (d: string, width = 4.5) =>
  `<path d="${d}" fill="none" stroke="${INK}" stroke-width="${width}" stroke-linecap="round" stroke-linejoin="round"/>`;

const mouthSmile: Part = { name: 'mouth_smile', width: 38, height: 22, svg: stroke('M-13,-3 Q-6.5,7 0,-1 Q6.5,7 13,-3') };

const mouthOpen: Part = {
  name: 'mouth_open',
  width: 38,
  height: 32,
  svg:
    `<defs><clipPath id="m"><path d="M-13,-8 Q0,-5 13,-8 Q11,12 0,12 Q-11,12 -13,-8 Z"/></clipPath></defs>` +
    `<path d="M-13,-8 Q0,-5 13,-8 Q11,12 0,12 Q-11,12 -13,-8 Z" fill="${MOUTH}"/>` +
    `<ellipse cx="0" cy="10" rx="8" ry="6" fill="#ff86a8" clip-path="url(#m)"/>` +
    `<path d="M-13,-8 Q0,-5 13,-8 Q11,12 0,12 Q-11,12 -13,-8 Z" fill="none" stroke="${INK}" stroke-width="4" stroke-linejoin="round"/>`,
};

// Concentrating: a little tongue pokes out of the corner.
const mouthTongue: Part = {
  name: 'mouth_tongue',
  width: 38,
  height: 28,
  svg:
    `<path d="M3,0 Q9,15 16,1" fill="#ff86a8" stroke="${INK}" stroke-width="3.5" stroke-linejoin="round"/>` +
    stroke('M-13,-3 Q-6.5,7 0,-1 Q6.5,7 13,-3'),
};

const mouthO: Part = {
  name: 'mouth_o',
  width: 24,
  height: 28,
  svg: `<ellipse cx="0" cy="0" rx="6.5" ry="8.5" fill="${MOUTH}" stroke="${INK}" stroke-width="4"/>`,
};

const mouthWavy: Part = { name: 'mouth_wavy', width: 42, height: 20, svg: stroke('M-15,2 Q-10,-4 -5,2 Q0,8 5,2 Q10,-4 15,2', 4) };

const mouthFlat: Part = { name: 'mouth_flat', width: 30, height: 14, svg: stroke('M-9,1 Q0,-3 9,1', 5) };

const cheek: Part = {
  name: 'cheek',
  width: 44,
  height: 28,
  svg:
    `<defs><filter id="s" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="1.6"/></filter></defs>` +
    `<ellipse cx="0" cy="0" rx="16" ry="9" fill="#ff8fb4" fill-opacity="0.75" filter="url(#s)"/>` +
    `<path d="M-7,-2 L-10,3 M0,-2 L-3,3 M7,-2 L4,3" stroke="#ff6f9d" stroke-width="2" stroke-linecap="round" stroke-opacity="0.8"/>`,
};

const sweat: Part = {
  name: 'sweat',
  width: 30,
  height: 40,
  svg:
    `<path d="M0,-16 C6,-6 11,0 11,6 A11,11 0 0 1 -11,6 C-11,0 -6,-6 0,-16 Z" fill="#a5dcff" stroke="#3d86c6" stroke-width="3.5" stroke-linejoin="round"/>` +
    `<ellipse cx="-4" cy="6" rx="2.5" ry="4" fill="#ffffff"/>`,
};

const mark: Part = {
  name: 'mark',
  width: 36,
  height: 82,
  svg:
    `<path d="M-9,-34 L9,-34 L5,12 L-5,12 Z" fill="#ff6b5e" stroke="#9e2f28" stroke-width="4.5" stroke-linejoin="round"/>` +
    `<circle cx="0" cy="27" r="8" fill="#ff6b5e" stroke="#9e2f28" stroke-width="4.5"/>`,
};

const zLetter: Part = {
  name: 'z',
  width: 40,
  height: 40,
  svg:
    `<path d="M-10,-11 L10,-11 L-10,11 L10,11" fill="none" stroke="${INK}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>` +
    `<path d="M-10,-11 L10,-11 L-10,11 L10,11" fill="none" stroke="#e3dbff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>`,
};

const heart: Part = {
  name: 'heart',
  width: 44,
  height: 40,
  svg:
    `<path d="M0,14 C-21,0 -19,-16 -9,-16 C-4,-16 0,-12 0,-8 C0,-12 4,-16 9,-16 C19,-16 21,0 0,14 Z" ` +
    `fill="#ff6f9d" stroke="#a82d5a" stroke-width="3.5" stroke-linejoin="round"/>` +
    `<ellipse cx="-8" cy="-8" rx="3.5" ry="2.5" fill="#ffffff" fill-opacity="0.8"/>`,
};

const keyboard: Part = {
  name: 'keyboard',
  width: 186,
  height: 52,
  svg:
    `<rect x="-88" y="-20" width="176" height="40" rx="9" fill="#efe9ff" stroke="${INK}" stroke-width="4.5"/>` +
    Array.from({ length: 3 }, (_, row) =>
      Array.from({ length: 11 - row }, (_, col) => {
        const x = -75 + row * 7 + col * 14;
        return `<rect x="${x}" y="${-14 + row * 9}" width="10" height="6.5" rx="2" fill="#ffffff" stroke="#b3a4e3" stroke-width="1.5"/>`;
      }).join(''),
    ).join('') +
    `<rect x="-30" y="13" width="60" height="5" rx="2" fill="#ffffff" stroke="#b3a4e3" stroke-width="1.5"/>`,
};

const band: Part = {
  name: 'band',
  width: 214,
  height: 40,
  svg:
    `<path d="M-104,-2 Q0,-22 104,-2 L101,15 Q0,-3 -101,15 Z" fill="#ff9d5c" stroke="${INK}" stroke-width="4.5" stroke-linejoin="round"/>` +
    `<path d="M-100,5 Q0,-12 100,5" fill="none" stroke="#ffd2a8" stroke-width="3.5" stroke-linecap="round"/>`,
};

const bandTail: Part = {
  name: 'band_tail',
  width: 58,
  height: 46,
  svg:
    `<path d="M-20,-2 C-4,-14 10,-18 24,-12 L16,-2 L24,4 C8,2 -6,4 -20,-2 Z" fill="#ff9d5c" stroke="${INK}" stroke-width="4" stroke-linejoin="round"/>` +
    `<path d="M-20,2 C-6,8 6,14 18,20 L20,8 C8,6 -6,2 -20,2 Z" fill="#ff8a45" stroke="${INK}" stroke-width="4" stroke-linejoin="round"/>` +
    `<circle cx="-20" cy="0" r="7" fill="#ff9d5c" stroke="${INK}" stroke-width="4"/>`,
};

export const VU_PARTS: Part[] = [
  tail, ear, foot, body, paw, head, sprout,
  eyeOpen, eyeHappy, eyeClosed, eyeFocus, brow,
  mouthSmile, mouthOpen, mouthTongue, mouthO, mouthWavy, mouthFlat, cheek,
  sweat, mark, zLetter, heart, keyboard, band, bandTail,
];
