// Poses vu at chosen times of each animation with the runtime, the camera
// fitted as the pet renderer fits it, and lays the frames out on a light and
// a dark background. `window.renderSheet(plan)` answers a PNG data URL.
/* global spine */
window.renderSheet = async function renderSheet(plan) {
  const cell = plan.cell;
  const stage = document.createElement('canvas');
  stage.width = cell;
  stage.height = cell;
  const context = new spine.ManagedWebGLRenderingContext(stage, { alpha: true, premultipliedAlpha: true, preserveDrawingBuffer: true });
  const assets = new spine.AssetManager(context, '');
  assets.loadBinary('/dozavidivid.skel');
  assets.loadTextureAtlas('/dozavidivid.atlas');
  while (!assets.isLoadingComplete()) await new Promise((r) => setTimeout(r, 20));
  if (assets.hasErrors()) throw new Error(JSON.stringify(assets.getErrors()));

  const data = new spine.SkeletonBinary(new spine.AtlasAttachmentLoader(assets.require('/dozavidivid.atlas')))
    .readSkeletonData(assets.require('/dozavidivid.skel'));
  const skeleton = new spine.Skeleton(data);
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  const offset = new spine.Vector2(), size = new spine.Vector2();
  skeleton.getBounds(offset, size, []);
  const renderer = new spine.SceneRenderer(stage, context);
  const zoom = Math.min(cell / (size.x + 160), cell / (size.y + 160));
  renderer.camera.position.x = offset.x + size.x / 2;
  renderer.camera.position.y = offset.y + size.y / 2;
  renderer.camera.setViewport(cell / zoom, cell / zoom);

  const frames = plan.rows[0].times.length;
  const label = 120, header = 44;
  const sheet = document.createElement('canvas');
  sheet.width = label + 2 * frames * cell;
  sheet.height = header + plan.rows.length * cell;
  const g = sheet.getContext('2d');
  g.fillStyle = '#ffffff';
  g.fillRect(0, 0, sheet.width, sheet.height);
  g.fillStyle = plan.light;
  g.fillRect(label, header, frames * cell, sheet.height - header);
  g.fillStyle = plan.dark;
  g.fillRect(label + frames * cell, header, frames * cell, sheet.height - header);
  g.font = '600 20px sans-serif';
  g.fillStyle = '#334155';
  g.textBaseline = 'middle';
  g.fillText('on a light desktop', label + 12, header / 2);
  g.fillText('on a dark desktop', label + frames * cell + 12, header / 2);

  const gl = context.gl;
  plan.rows.forEach((row, r) => {
    const y = header + r * cell;
    g.fillStyle = '#334155';
    g.font = '600 22px sans-serif';
    g.fillText(row.name, 14, y + cell / 2 - 10);
    g.font = '14px sans-serif';
    g.fillStyle = '#64748b';
    g.fillText(row.loop ? 'loop' : 'once', 14, y + cell / 2 + 16);
    row.times.forEach((time, f) => {
      const state = new spine.AnimationState(new spine.AnimationStateData(data));
      skeleton.setToSetupPose();
      state.setAnimation(0, row.name, row.loop);
      state.update(time);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
      gl.viewport(0, 0, cell, cell);
      gl.clearColor(0, 0, 0, 0);
      gl.clear(gl.COLOR_BUFFER_BIT);
      renderer.begin();
      renderer.drawSkeleton(skeleton, true);
      renderer.end();
      for (const side of [0, 1]) g.drawImage(stage, label + (side * frames + f) * cell, y);
      g.font = '12px sans-serif';
      g.fillStyle = '#94a3b8';
      g.fillText(`${time.toFixed(2)} s`, label + f * cell + 8, y + cell - 12);
    });
  });
  return sheet.toDataURL('image/png');
};
