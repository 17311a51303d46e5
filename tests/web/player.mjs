// Plays an input script (scenarios/*.txt, the desktop runner's commands) in the page by touch:
// the commands are read here, then run inside the page frame by frame on the game's clock, so
// a wait of 1.1 s is 1.1 s of game time however fast the browser draws (a circle alone counts
// frames, see below). Each touch is a DOM
// touch event on the canvas, which the game takes as a player's finger.
import fs from "node:fs";
import path from "node:path";

function words(line) {
  const out = [];
  const re = /"([^"]*)"|(\S+)/g;
  let m;
  while ((m = re.exec(line))) out.push(m[1] !== undefined ? m[1] : m[2]);
  return out;
}

// Two numbers in a row are a world point, as the runner reads them: ["drag", [x, y], "basket"].
function targets(w) {
  const num = (s) => s !== undefined && /^-?\d+(\.\d+)?$/.test(s);
  if (!["tap", "drag", "circle", "press", "move"].includes(w[0])) return w;
  const out = [w[0]];
  let k = 1;
  const take = () => {
    if (num(w[k]) && num(w[k + 1])) { out.push([Number(w[k]), Number(w[k + 1])]); k += 2; }
    else out.push(w[k++]);
  };
  take();
  if (w[0] === "drag") take();
  out.push(...w.slice(k));
  return out;
}

// The commands of a script with its includes (found beside it), as [op, ...args].
export function readScript(file, depth = 0) {
  if (depth > 8) throw new Error(`includes nest too deeply at ${file}`);
  const out = [];
  for (const raw of fs.readFileSync(file, "utf8").split("\n")) {
    const line = raw.replace(/^\s+|\s+$/g, "");
    if (!line || line.startsWith("#")) continue;
    const w = words(line);
    if (w[0] === "include") out.push(...readScript(path.join(path.dirname(file), w[1]), depth + 1));
    else out.push(targets(w));
  }
  return out;
}

// Runs in the page: resolves when the script is done, rejects on a name it can't find.
export function playInPage(commands) {
  return new Promise((resolve, reject) => {
    const canvas = document.getElementById("canvas");
    // A target is an object's name or a world point [x, y].
    const locate = (name) => {
      const p = Module._malloc(24);
      const r = Array.isArray(name)
          ? Module.ccall("tadka_world_point", "number", ["number", "number", "number"],
                         [name[0], name[1], p])
          : Module.ccall("tadka_locate", "number", ["string", "number"], [name, p]);
      const at = { x: Module.getValue(p, "double"), y: Module.getValue(p + 8, "double"),
                   ppu: Module.getValue(p + 16, "double") };
      Module._free(p);
      if (r === 0) throw new Error(`no object named '${name}'`);
      const c = canvas.getBoundingClientRect();
      return { x: c.left + at.x, y: c.top + at.y, ppu: at.ppu };
    };
    const touch = (type, p) => {
      const t = new Touch({ identifier: 1, target: canvas, clientX: p.x, clientY: p.y });
      const list = type === "touchend" ? [] : [t];
      canvas.dispatchEvent(new TouchEvent(type, { touches: list, targetTouches: list,
                                                   changedTouches: [t], bubbles: true,
                                                   cancelable: true }));
    };
    let i = 0, start = -1, a = null, b = null, down = false, last = null, circled = 0;
    const release = () => { if (down) { touch("touchend", last); down = false; } };
    const finish = () => { i++; start = -1; };
    window.tadkaOnFrame = (now) => {
      try {
        for (;;) {
          if (i >= commands.length) {
            release();
            window.tadkaOnFrame = null;
            resolve();
            return;
          }
          const [op, ...args] = commands[i];
          const first = start < 0;
          if (first) start = now;
          // A command that doesn't hold the pointer lets go of what the last one held (a drag's
          // end); a hold or a circle carries on with it, as a stir follows the drag that took
          // the spoon.
          if (first && op !== "hold" && op !== "circle") release();
          const t = now - start;
          if (op === "wait") {
            if (t + 1e-6 < Number(args[0])) return;
            finish();
            continue;
          }
          if (op === "dump" || op === "online" || op === "offline" || op === "shot") {
            finish();
            continue;
          }
          if (op === "tap") {
            if (first) {
              release();
              last = locate(args[0]);
              touch("touchstart", last);
              down = true;
              return;
            }
            release();
            finish();
            return;
          }
          if (op === "drag") {
            const seconds = Number(args[2] || 0.5);
            if (first) {
              release();
              a = locate(args[0]);
              b = locate(args[1]);
              last = a;
              touch("touchstart", a);
              down = true;
              return;
            }
            const k = Math.min(1, t / seconds);
            last = { x: a.x + (b.x - a.x) * k, y: a.y + (b.y - a.y) * k };
            touch("touchmove", last);
            if (k >= 1) finish();
            return;
          }
          if (op === "circle") {
            // Counted in frames at the runner's 60 a second, as the runner plays it: a stirring
            // meter counts the frames the spoon moves, so a page drawing slowly stirs for longer
            // in real time but as many steps.
            const radius = Number(args[1]), frames = Math.round(Number(args[2]) * 60);
            if (first) { a = locate(args[0]); circled = 0; }
            const ang = 2 * Math.PI * (circled / 60 / 0.5);
            last = { x: a.x + radius * a.ppu * Math.cos(ang), y: a.y - radius * a.ppu * Math.sin(ang) };
            touch(down ? "touchmove" : "touchstart", last);
            down = true;
            if (++circled >= frames) finish();
            return;
          }
          throw new Error(`the page player has no command '${op}'`);
        }
      } catch (e) {
        window.tadkaOnFrame = null;
        reject(e);
      }
    };
  });
}
