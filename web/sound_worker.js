// The page's sound maker, a Web Worker. The game's clips are not downloaded: the synthesiser
// that makes them (sounds.js and sounds.wasm, a few tens of kilobytes) renders them here. It
// runs in a worker, not on the page, because the menu music alone takes a quarter of a second
// or more to render, and a phone must not freeze its frames for that.
//
// The page posts {name} for a clip the game needs. The answer is {name, samples}: a
// Float32Array of mono samples at `rate` Hz, transferred, or null samples for a name the
// synthesiser does not know (the page then fetches the file). Clips asked for go first, in the
// order asked; between them the other clips are rendered one by one and sent unasked, so they
// are ready when a later scene plays them.
"use strict";
importScripts("sounds.js");

let maker = null;     // the synthesiser, once its program has loaded
let rate = 44100;
const wanted = [];    // names asked for, not yet answered
let others = [];      // the synthesiser's clips nobody has asked for yet
const sent = new Set();
let scheduled = false;

function send(name) {
  sent.add(name);
  const n = maker.ccall("tadka_sound_render", "number", ["string"], [name]);
  if (n < 0) {
    postMessage({ name, samples: null });
    return;
  }
  const at = maker._tadka_sound_samples() / 4;
  const samples = maker.HEAPF32.slice(at, at + n);
  postMessage({ name, samples, rate }, [samples.buffer]);
}

// One clip a turn, so a name the page posts meanwhile is heard before the next one.
function next() {
  scheduled = false;
  const name = wanted.length ? wanted.shift() : others.shift();
  if (name !== undefined && !sent.has(name)) send(name);
  schedule();
}

function schedule() {
  if (maker && !scheduled && (wanted.length || others.length)) {
    scheduled = true;
    setTimeout(next, 0);
  }
}

onmessage = (e) => {
  wanted.push(e.data.name);
  schedule();
};

TadkaSounds().then((m) => {
  maker = m;
  rate = m._tadka_sound_rate();
  const count = m._tadka_sound_count();
  for (let i = 0; i < count; i++) others.push(m.UTF8ToString(m._tadka_sound_name(i)));
  schedule();
});
