// A static file server on 127.0.0.1 for the browser test (any free port).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".wav": "audio/wav",
  ".json": "application/json",
};

export function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(path.resolve(root))) { res.writeHead(403); res.end(); return; }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const type = types[path.extname(file)] || "application/octet-stream";
      // Compressed as a real server would, where it pays off.
      const gzip = /gzip/.test(req.headers["accept-encoding"] || "") && !/png/.test(type);
      res.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store",
                           ...(gzip ? { "Content-Encoding": "gzip" } : {}) });
      res.end(gzip ? zlib.gzipSync(body, { level: 6 }) : body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}
