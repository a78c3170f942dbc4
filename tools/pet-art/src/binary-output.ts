// Big-endian writer for the skeleton binary: fixed-size numbers, varints and
// strings, plus the table of shared strings that attachment and slot names
// refer to by index.

export class BinaryOutput {
  private bytes: number[] = [];
  private readonly scratch = new DataView(new ArrayBuffer(4));

  byte(value: number): this {
    this.bytes.push(value & 0xff);
    return this;
  }

  boolean(value: boolean): this {
    return this.byte(value ? 1 : 0);
  }

  int32(value: number): this {
    this.scratch.setInt32(0, value);
    for (let i = 0; i < 4; i++) this.byte(this.scratch.getUint8(i));
    return this;
  }

  float(value: number): this {
    this.scratch.setFloat32(0, value);
    for (let i = 0; i < 4; i++) this.byte(this.scratch.getUint8(i));
    return this;
  }

  /** Seven bits per byte, low group first; a set high bit means more follow. */
  varint(value: number, optimizePositive = true): this {
    if (!Number.isInteger(value)) throw new Error(`varint of a non-integer: ${value}`);
    let v = optimizePositive ? value >>> 0 : ((value << 1) ^ (value >> 31)) >>> 0;
    if (optimizePositive && value < 0) throw new Error(`negative varint: ${value}`);
    for (let i = 0; i < 4 && v > 0x7f; i++) {
      this.byte((v & 0x7f) | 0x80);
      v >>>= 7;
    }
    return this.byte(v);
  }

  /** Length + 1 as a varint (0 means null), then UTF-8 bytes. */
  string(value: string | null): this {
    if (value === null) return this.varint(0);
    const utf8 = new TextEncoder().encode(value);
    if ([...value].some((c) => c.codePointAt(0)! > 0xffff)) throw new Error(`string outside the basic plane: ${value}`);
    this.varint(utf8.length + 1);
    for (const b of utf8) this.byte(b);
    return this;
  }

  append(other: BinaryOutput): this {
    for (const b of other.bytes) this.bytes.push(b);
    return this;
  }

  get length(): number {
    return this.bytes.length;
  }

  toUint8Array(): Uint8Array {
    return Uint8Array.from(this.bytes);
  }
}

/** Names referred to by index; index 0 on the wire means null. */
export class StringTable {
  readonly entries: string[] = [];

  ref(name: string | null): number {
    if (name === null) return 0;
    let index = this.entries.indexOf(name);
    if (index < 0) index = this.entries.push(name) - 1;
    return index + 1;
  }
}
