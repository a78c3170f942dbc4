import type { Shader } from '@esotericsoftware/spine-webgl';
import { describe, expect, it } from 'vitest';
import { cacheUniformLocations, shareLeadingViews } from './draw-reuse';

describe('shareLeadingViews', () => {
  it('answers one view per leading length, over the same memory', () => {
    const array = new Float32Array(8);
    shareLeadingViews(array);
    const first = array.subarray(0, 4);
    expect(array.subarray(0, 4)).toBe(first);
    expect(array.subarray(0, 6)).not.toBe(first);
    array[1] = 7;
    expect(first[1]).toBe(7);
  });

  it('makes a fresh view for any other range', () => {
    const array = new Uint16Array(8);
    shareLeadingViews(array);
    expect(array.subarray(2, 4)).not.toBe(array.subarray(2, 4));
    expect(array.subarray(2, 4)).toHaveLength(2);
  });
});

describe('cacheUniformLocations', () => {
  function fakeShader() {
    let program = {};
    const lookups: string[] = [];
    const shader = {
      getProgram: () => program,
      getUniformLocation: (uniform: string) => {
        lookups.push(uniform);
        return { uniform, program };
      },
    };
    return { shader: shader as unknown as Shader, lookups, relink: () => (program = {}) };
  }

  it('looks a uniform up once, and again once the program is relinked', () => {
    const { shader, lookups, relink } = fakeShader();
    cacheUniformLocations(shader);
    const first = shader.getUniformLocation('u_projTrans');
    expect(shader.getUniformLocation('u_projTrans')).toBe(first);
    relink();
    expect(shader.getUniformLocation('u_projTrans')).not.toBe(first);
    expect(lookups).toEqual(['u_projTrans', 'u_projTrans']);
  });
});
