// The skeleton runtime's draw path allocates on every draw: a typed-array
// view per attachment (skeleton renderer), two per batch (the batch's mesh
// upload) and a uniform location per uniform set (shader). At 30 draws a
// second that is some 35 KiB/s of garbage, which the engine collects only
// once tens of MiB have piled up, so the web process grows for the first
// half hour and more. Every consumer copies a view at once (into the batch,
// into a GL buffer), so one view per length can serve every draw; a uniform's
// location stays valid as long as its program.
import type { SceneRenderer, Shader } from '@esotericsoftware/spine-webgl';

/** The runtime's (4.0.31) objects that allocate per draw; its types call them private. */
interface DrawInternals {
  batcherShader: Shader;
  shapesShader: Shader;
  batcher: { mesh: { getVertices(): Float32Array; getIndices(): Uint16Array } };
  skeletonRenderer: { vertices: Float32Array };
}

/** Distinct view lengths kept per array: a skeleton uses a handful; a limit keeps odd ones from piling up. */
const MAX_VIEWS_PER_ARRAY = 64;

type Viewable = Float32Array | Uint16Array;

/**
 * Sets `renderer` up to reuse its views and uniform locations. Returns what
 * to call before each draw: the skeleton renderer replaces its vertex array
 * when a mesh needs a larger one.
 */
export function reuseDrawAllocations(renderer: SceneRenderer): () => void {
  const internals = renderer as unknown as DrawInternals;
  cacheUniformLocations(internals.batcherShader);
  cacheUniformLocations(internals.shapesShader);
  shareLeadingViews(internals.batcher.mesh.getVertices());
  shareLeadingViews(internals.batcher.mesh.getIndices());
  return () => shareLeadingViews(internals.skeletonRenderer.vertices);
}

/** Makes `array.subarray(0, end)` answer the same view for the same `end`. */
export function shareLeadingViews(array: Viewable): void {
  if (Object.hasOwn(array, 'subarray')) return;
  const slice = array.subarray.bind(array) as (begin?: number, end?: number) => Viewable;
  const views = new Map<number, Viewable>();
  Object.defineProperty(array, 'subarray', {
    value(begin?: number, end?: number): Viewable {
      if (begin !== 0 || end === undefined) return slice(begin, end);
      let view = views.get(end);
      if (!view) {
        if (views.size >= MAX_VIEWS_PER_ARRAY) views.clear();
        view = slice(0, end);
        views.set(end, view);
      }
      return view;
    },
  });
}

/** Looks each uniform's location up once per linked program (a lost context relinks). */
export function cacheUniformLocations(shader: Shader): void {
  const lookUp = shader.getUniformLocation.bind(shader);
  const locations = new Map<string, WebGLUniformLocation>();
  let program = shader.getProgram();
  shader.getUniformLocation = (uniform: string) => {
    if (shader.getProgram() !== program) {
      locations.clear();
      program = shader.getProgram();
    }
    let location = locations.get(uniform);
    if (!location) {
      location = lookUp(uniform);
      if (location) locations.set(uniform, location);
    }
    return location;
  };
}
