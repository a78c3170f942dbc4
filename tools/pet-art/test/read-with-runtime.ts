// Reads a generated character with the real 4.0.31 runtime and reports how
// far into the skeleton file the reader got.
import { AtlasAttachmentLoader, BinaryInput, SkeletonBinary, TextureAtlas, type SkeletonData } from '@esotericsoftware/spine-core';

type Reader = (this: BinaryInput, ...args: unknown[]) => unknown;

export interface ReadResult {
  data: SkeletonData;
  atlas: TextureAtlas;
  /** Furthest byte the reader consumed. */
  consumed: number;
}

export function readWithRuntime(skel: Uint8Array, atlasText: string): ReadResult {
  // A fresh copy: the reader views `data.buffer` from offset 0.
  const bytes = new Uint8Array(skel);
  let consumed = 0;
  const proto = BinaryInput.prototype as unknown as Record<string, Reader>;
  const originals = new Map<string, Reader>();
  for (const name of ['readByte', 'readUnsignedByte', 'readShort', 'readInt32', 'readFloat']) {
    const original = proto[name];
    originals.set(name, original);
    proto[name] = function (this: BinaryInput, ...args: unknown[]) {
      const value = original.apply(this, args);
      consumed = Math.max(consumed, (this as unknown as { index: number }).index);
      return value;
    };
  }
  try {
    const atlas = new TextureAtlas(atlasText);
    const data = new SkeletonBinary(new AtlasAttachmentLoader(atlas)).readSkeletonData(bytes);
    return { data, atlas, consumed };
  } finally {
    for (const [name, original] of originals) proto[name] = original;
  }
}
