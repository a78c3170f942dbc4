// The pet's skeleton on a WebGL canvas: loads the assets, fits the character
// into the canvas, plays what it is asked to and draws at a capped rate while
// it is shown and the page visible, until disposed. One stage per canvas size
// is kept for the page's life (kept-stage.ts).
import {
  AnimationState, AnimationStateData, AssetManager, AtlasAttachmentLoader, ManagedWebGLRenderingContext, SceneRenderer,
  Skeleton, SkeletonBinary, Vector2, type TextureAtlas,
} from '@esotericsoftware/spine-webgl';
import { chooseSwitch, restingAnimation } from './animation-choice';
import { runPetFrameTasks, setPetDrawing } from '../shared/pet-frame';
import { reuseDrawAllocations } from './draw-reuse';
import { FramePacer } from './frame-pacer';
import { reusePropertyIds } from './property-ids-reuse';

export const SKELETON_PATH = '/dozavidivid.skel';
export const ATLAS_PATH = '/dozavidivid.atlas';
/** Load checks happen once per display frame; the first is immediate. */
export const LOAD_CHECK_LIMIT = 300;
const CAMERA_MARGIN = 80;
const DEFAULT_MIX_SECONDS = 0.2;

export interface StageOptions {
  /** Canvas size in CSS pixels, also its pixel size. */
  width: number;
  height: number;
  onReady(names: string[]): void;
  onError(): void;
}

export type StagePhase = 'loading' | 'running' | 'paused' | 'failed' | 'disposed';

export interface StageSnapshot {
  phase: StagePhase;
  /** Animation of track 0's current entry. */
  animation: string | null;
  loop: boolean;
  trackTime: number;
}

export interface PetStage {
  /** Switches to the named animation; ignored until loading has finished. */
  play(name: string): void;
  snapshot(): StageSnapshot;
  /** Drawing stops while not shown (its canvas out of the page) and goes on when shown again. */
  setShown(shown: boolean): void;
  dispose(): void;
}

interface Scene {
  skeleton: Skeleton;
  state: AnimationState;
  renderer: SceneRenderer;
  /** Called before each draw, so that drawing makes no garbage. */
  prepareDraw: () => void;
  names: string[];
}

export function createPetStage(canvas: HTMLCanvasElement, options: StageOptions): PetStage {
  return new SpineStage(canvas, options);
}

class SpineStage implements PetStage {
  private phase: StagePhase = 'loading';
  private frame = 0;
  private sleep: ReturnType<typeof setTimeout> | undefined;
  private context: ManagedWebGLRenderingContext | null = null;
  private assets: AssetManager | null = null;
  private scene: Scene | null = null;
  private pacer = new FramePacer(0);
  private shown = true;

  constructor(
    private readonly canvas: HTMLCanvasElement,
    private readonly options: StageOptions,
  ) {
    try {
      this.context = new ManagedWebGLRenderingContext(canvas, { alpha: true, premultipliedAlpha: true });
      if (!this.context.gl) throw new Error('WebGL is not available');
      this.assets = new AssetManager(this.context, '');
      this.assets.loadBinary(SKELETON_PATH);
      this.assets.loadTextureAtlas(ATLAS_PATH);
      this.checkLoading(0);
    } catch (error) {
      this.fail('Spine init failed:', error);
    }
  }

  play(name: string): void {
    const scene = this.scene;
    if (!scene || this.phase === 'disposed' || this.phase === 'failed') return;
    const playing = scene.state.getCurrent(0)?.animation?.name ?? null;
    const change = chooseSwitch(playing, name, scene.names);
    if (change.kind === 'loop') scene.state.setAnimation(0, change.name, true);
    if (change.kind === 'once') {
      scene.state.setAnimation(0, change.name, false);
      scene.state.addAnimation(0, change.then, true, 0);
    }
  }

  snapshot(): StageSnapshot {
    const entry = this.scene?.state.getCurrent(0) ?? null;
    return {
      phase: this.phase,
      animation: entry?.animation?.name ?? null,
      loop: entry?.loop ?? false,
      trackTime: entry?.trackTime ?? 0,
    };
  }

  setShown(shown: boolean): void {
    this.shown = shown;
    this.followVisibility();
  }

  dispose(): void {
    if (this.phase === 'disposed') return;
    this.phase = 'disposed';
    ignoringErrors(() => this.cancelFrame());
    setPetDrawing(false);
    ignoringErrors(() => document.removeEventListener('visibilitychange', this.onVisibilityChange));
    ignoringErrors(() => this.scene?.renderer.dispose());
    ignoringErrors(() => this.context?.gl.getExtension('WEBGL_lose_context')?.loseContext());
    this.scene = null;
  }

  private checkLoading(checks: number): void {
    this.frame = 0;
    if (this.phase !== 'loading') return;
    const assets = this.assets!;
    try {
      if (!assets.isLoadingComplete()) {
        if (checks >= LOAD_CHECK_LIMIT) throw new Error('Spine asset load timeout');
        this.frame = requestAnimationFrame(() => this.checkLoading(checks + 1));
        return;
      }
      if (assets.hasErrors()) {
        this.fail('Spine asset errors:', assets.getErrors());
        return;
      }
      this.start(assets);
    } catch (error) {
      this.fail('Spine init failed:', error);
    }
  }

  private start(assets: AssetManager): void {
    const atlas = assets.require(ATLAS_PATH) as TextureAtlas;
    const reader = new SkeletonBinary(new AtlasAttachmentLoader(atlas));
    reader.scale = 1;
    const data = reader.readSkeletonData(assets.require(SKELETON_PATH) as Uint8Array);
    const skeleton = new Skeleton(data);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    const offset = new Vector2();
    const size = new Vector2();
    skeleton.getBounds(offset, size, []);

    const stateData = new AnimationStateData(data);
    stateData.defaultMix = DEFAULT_MIX_SECONDS;
    const state = new AnimationState(stateData);
    reusePropertyIds(state);
    const names = data.animations.map((animation) => animation.name);
    if (names.length > 0) state.setAnimation(0, restingAnimation(names), true);

    const renderer = new SceneRenderer(this.canvas, this.context!);
    const { width, height } = this.options;
    const zoom = Math.min(width / (size.x + 2 * CAMERA_MARGIN), height / (size.y + 2 * CAMERA_MARGIN));
    renderer.camera.position.x = offset.x + size.x / 2;
    renderer.camera.position.y = offset.y + size.y / 2;
    renderer.camera.setViewport(width / zoom, height / zoom);

    console.log('Skeleton bounds:', { x: offset.x, y: offset.y, width: size.x, height: size.y });
    console.log('Available animations:', names);
    this.scene = { skeleton, state, renderer, prepareDraw: reuseDrawAllocations(renderer), names };
    this.pacer = new FramePacer(performance.now());
    this.phase = 'running';
    this.options.onReady(names);
    if (this.phase !== 'running') return; // disposed by the ready callback
    document.addEventListener('visibilitychange', this.onVisibilityChange);
    if (document.hidden || !this.shown) this.phase = 'paused';
    else this.run();
  }

  private run(): void {
    setPetDrawing(true);
    this.frame = requestAnimationFrame(this.onFrame);
  }

  private readonly onFrame = (time: number): void => {
    this.frame = 0;
    const scene = this.scene;
    if (this.phase !== 'running' || !scene) return;
    const { delta, draw } = this.pacer.tick(time);
    scene.state.update(delta);
    scene.state.apply(scene.skeleton);
    scene.skeleton.updateWorldTransform();
    if (draw) {
      runPetFrameTasks();
      this.draw(scene);
    }
    const wait = this.pacer.sleepMs();
    if (wait === 0) this.frame = requestAnimationFrame(this.onFrame);
    else this.sleep = setTimeout(this.onWake, wait);
  };

  // One function for every sleep: a new closure per draw would be some 30 objects a second for the collector.
  private readonly onWake = (): void => {
    this.sleep = undefined;
    this.frame = requestAnimationFrame(this.onFrame);
  };

  private cancelFrame(): void {
    cancelAnimationFrame(this.frame);
    clearTimeout(this.sleep);
    this.frame = 0;
    this.sleep = undefined;
  }

  private draw(scene: Scene): void {
    const gl = this.context!.gl;
    gl.viewport(0, 0, this.canvas.width, this.canvas.height);
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT);
    scene.prepareDraw();
    scene.renderer.begin();
    scene.renderer.drawSkeleton(scene.skeleton, true);
    scene.renderer.end();
  }

  private readonly onVisibilityChange = (): void => this.followVisibility();

  private followVisibility(): void {
    if (document.hidden || !this.shown) {
      if (this.phase !== 'running') return;
      this.phase = 'paused';
      this.cancelFrame();
      setPetDrawing(false);
    } else if (this.phase === 'paused') {
      this.phase = 'running';
      this.pacer.resume(performance.now());
      this.run();
    }
  }

  private fail(message: string, detail: unknown): void {
    if (this.phase === 'disposed') return;
    this.phase = 'failed';
    setPetDrawing(false);
    console.error(message, detail);
    this.options.onError();
  }
}

function ignoringErrors(step: () => void): void {
  try {
    step();
  } catch {
    // Teardown goes on whatever one step throws.
  }
}
