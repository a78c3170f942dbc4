import { describe, expect, it } from 'vitest';
import { parseXrestop } from '../soak/x-resources';

// Two clients as `xrestop -b -m 1` prints them: one whose process it knows, one it does not.
const READING = `0 - plumwick-pet ( PID:18981 ):
\tres_base      : 0x200000
\tres_mask      : 0x1fffff
\twindows       : 2
\tGCs           : 6
\tfonts         : 2
\tpixmaps       : 3
\tpictures      : 4
\tglyphsets     : 0
\tcolormaps     : 1
\tpassive grabs : 12
\tcursors       : 7
\tunknowns      : 1
\tpixmap bytes  : 9216
\tother bytes   : ~2744
\ttotal bytes   : ~11960
1 - <unknown> ( PID:  ?   ):
\tres_base      : 0
\tres_mask      : 0x1fffff
\twindows       : 1
\tGCs           : 0
\tfonts         : 2
\tpixmaps       : 0
\tpictures      : 0
\tpixmap bytes  : 0
\tother bytes   : ~2936
\ttotal bytes   : ~2936
`;

describe('the X resources reading', () => {
  it('parses each client of a batch reading, pixmap bytes apart from the other bytes', () => {
    expect(parseXrestop(READING)).toEqual([
      { base: '0x200000', identifier: 'plumwick-pet', windows: 2, pixmaps: 3, pictures: 4, gcs: 6, pixmapBytes: 9216 },
      { base: '0', identifier: '<unknown>', windows: 1, pixmaps: 0, pictures: 0, gcs: 0, pixmapBytes: 0 },
    ]);
  });
});
