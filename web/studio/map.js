// The map pane: the program's graph of the world (its --map) drawn as SVG by
// Graphviz compiled to WebAssembly. Labels are the game's texts: Graphviz
// writes them escaped, and the SVG is cleaned of anything that could run or
// link before it is shown.
let viz = null;

// The SVG keeps only drawing: no scripts, embedded documents or links, no
// event or link attributes.
export function cleanSvg(svg) {
  for (const element of svg.querySelectorAll('script, foreignObject, iframe, object, embed'))
    element.remove();
  for (const link of svg.querySelectorAll('a')) link.replaceWith(...link.childNodes);
  for (const element of [svg, ...svg.querySelectorAll('*')])
    for (const attribute of Array.from(element.attributes))
      if (/^on|href$/i.test(attribute.name)) element.removeAttribute(attribute.name);
  return svg;
}

// The scene a node of the graph stands for: its name is "s" and the number.
export function sceneOfNode(node) {
  const title = node.querySelector('title');
  const match = title && /^s(\d+)$/.exec(title.textContent);
  return match ? Number(match[1]) : null;
}

// The line and column (from 1) of scene N's record: the N-th "&" of the
// file, counting from 0.
export function recordPosition(text, scene) {
  let at = -1;
  for (let n = 0; n <= scene; ++n) {
    at = text.indexOf('&', at + 1);
    if (at < 0) return null;
  }
  const before = text.slice(0, at);
  const line = before.split('\n').length;
  return {line, column: at - before.lastIndexOf('\n')};
}

// Draws the dot text into the container; `onScene(n)` is called when a scene
// is clicked or chosen with the keyboard.
export async function drawMap(container, dot, onScene) {
  // Graphviz is large: it loads with the first map.
  if (!viz) viz = await (await import('@viz-js/viz')).instance();
  const svg = cleanSvg(viz.renderSVGElement(dot));
  svg.setAttribute('role', 'group');
  svg.setAttribute('aria-label', 'Карта игры');
  for (const node of svg.querySelectorAll('g.node')) {
    const scene = sceneOfNode(node);
    if (scene === null) continue;
    node.setAttribute('tabindex', '0');
    node.setAttribute('role', 'button');
    node.setAttribute('aria-label', node.querySelector('text') ?
      node.querySelector('text').textContent : 'сцена ' + scene);
    node.addEventListener('click', () => onScene(scene));
    node.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        onScene(scene);
      }
    });
  }
  container.replaceChildren(svg);
  return svg.querySelectorAll('g.node').length;
}
