// Runs in the page (as script text, so no transpiler helper comes along).
// For every visible piece of text: its colour and the stack of layers behind
// it, outermost first, each with its background colours and the opacity it is
// drawn with. Colours come back as [r, g, b, a] in sRGB 0..255 and 0..1.
(() => {
  const canvas = document.createElement('canvas');
  canvas.width = 1;
  canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const numbers = /^rgba?\(([\d.]+),? ([\d.]+),? ([\d.]+)(?:[,/] ?([\d.]+%?))?\)$/;
  const rgba = (colour) => {
    const plain = numbers.exec(colour);
    if (plain) {
      const alpha = plain[4] === undefined ? 1 : plain[4].endsWith('%') ? parseFloat(plain[4]) / 100 : Number(plain[4]);
      return [Number(plain[1]), Number(plain[2]), Number(plain[3]), alpha];
    }
    // Any other notation (oklch, color-mix results): let the canvas convert it.
    context.clearRect(0, 0, 1, 1);
    context.fillStyle = '#000';
    context.fillStyle = colour;
    context.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
    return [r, g, b, a / 255];
  };
  const colourTokens = /(?:rgba?|oklch|oklab|lab|lch|color|hsla?)\([^()]*\)|#[0-9a-f]{3,8}\b|\btransparent\b/gi;
  const gradientStops = (image) => (image === 'none' ? [] : (image.match(colourTokens) || []).map(rgba));

  const pictographs = /[\p{Extended_Pictographic}\u{FE0F}\u{200D}\u{20E3}\s·|•…\-–—:：,，.。/]/gu;
  const ownText = (element) =>
    [...element.childNodes]
      .filter((node) => node.nodeType === Node.TEXT_NODE)
      .map((node) => node.textContent)
      .join('')
      .trim();

  const layersOf = (element) => {
    const chain = [];
    for (let at = element; at && at !== document.documentElement; at = at.parentElement) chain.unshift(at);
    let opacity = 1;
    return chain.map((node) => {
      const css = getComputedStyle(node);
      opacity *= Number(css.opacity);
      return { background: rgba(css.backgroundColor), gradient: gradientStops(css.backgroundImage), opacity };
    });
  };

  const describe = (element) => {
    const id = element.getAttribute('data-testid');
    const classes = typeof element.className === 'string' ? element.className.trim().split(/\s+/).slice(0, 2).join('.') : '';
    return `${element.tagName.toLowerCase()}${id ? `[${id}]` : ''}${classes ? `.${classes}` : ''}`;
  };

  // Text that only assistive technology reads has no colour to judge.
  const readOnlyByAssistiveTechnology = (element) => {
    for (let at = element; at; at = at.parentElement) {
      const box = at.getBoundingClientRect();
      if (getComputedStyle(at).clipPath === 'inset(50%)' || (box.width <= 1 && box.height <= 1)) return true;
    }
    return false;
  };
  const typedText = new Set(['text', 'search', 'url', 'email', 'number', 'password', 'tel']);

  const samples = [];
  const sample = (element, text, colour, pseudo) => {
    const css = getComputedStyle(element);
    const layers = layersOf(element);
    const opacity = layers.length ? layers[layers.length - 1].opacity : 1;
    if (opacity === 0) return;
    const size = parseFloat(css.fontSize);
    const bold = Number(css.fontWeight) >= 700;
    samples.push({
      where: describe(element) + (pseudo || ''),
      text: text.slice(0, 40),
      colour: rgba(colour),
      opacity,
      layers,
      large: size >= 24 || (bold && size >= 18.66),
      exempt: element.closest(':disabled, [aria-disabled="true"]') !== null,
    });
  };

  for (const element of document.body.querySelectorAll('*')) {
    if (element.closest('svg, canvas, script, style, noscript')) continue;
    const rect = element.getBoundingClientRect();
    if (rect.width === 0 || rect.height === 0) continue;
    const css = getComputedStyle(element);
    if (css.visibility !== 'visible' || css.display === 'none') continue;
    if (readOnlyByAssistiveTechnology(element)) continue;
    const text = ownText(element);
    if (text.replace(pictographs, '') !== '') sample(element, text, css.color);
    if ((element instanceof HTMLInputElement && typedText.has(element.type)) || element instanceof HTMLTextAreaElement) {
      if (element.value) sample(element, element.value, css.color);
      else if (element.placeholder) sample(element, element.placeholder, getComputedStyle(element, '::placeholder').color, '::placeholder');
    }
  }
  return samples;
})()
