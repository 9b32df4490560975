#!/usr/bin/env python3
"""Serves the page's folder as a static host should: each file's gzipped
copy (NAME.gz, made by the build) to a browser that accepts gzip, the
types browsers insist on (application/wasm for the compiled code), and
"no-cache" with an ETag, so a browser keeps every file but asks each visit
whether it changed (a 304 is a few hundred bytes) and a new build is seen
at once. Only files inside the folder are served; nothing is listed.
  serve.py OUT_DIR [PORT]       on 127.0.0.1 (PORT 0: any free one)"""

import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
    ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".ogg": "audio/ogg",
    ".wav": "audio/wav", ".ttf": "font/ttf", ".png": "image/png",
}


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = "."
    quiet = False
    server_version = "fizzworks-serve"
    sys_version = ""

    def version_string(self):
        return "fizzworks"

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def file_for(self, url_path):
        """The file under root for an address, or None (outside it, missing, a folder without index)."""
        path = url_path.split("?", 1)[0].split("#", 1)[0]
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if any(p == ".." or "\\" in p or "\0" in p for p in parts):
            return None
        full = os.path.join(os.path.realpath(self.root), *parts)
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        real = os.path.realpath(full)
        if not real.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(real):
            return None
        return real

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        path = self.file_for(self.path)
        if path is None or path.endswith(".gz"):
            self.send_error(404, "not found")
            return
        send, encoding = path, None
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(path + ".gz"):
            send, encoding = path + ".gz", "gzip"
        st = os.stat(send)
        etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-gz" if encoding else "")
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(st.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if not head:
            with open(send, "rb") as f:
                data = f.read()
            try:
                self.send_body(data)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser went away (a reload, a closed tab)

    def send_body(self, data):
        self.wfile.write(data)


def make_server(root, port=0, handler=PageHandler, quiet=True):
    """A threaded server for root on 127.0.0.1 (not started)."""
    cls = type("Handler", (handler,), {"root": root, "quiet": quiet})
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), cls)


def start(root, port=0, handler=PageHandler):
    server = make_server(root, port, handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root, port = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "8000"
    if not port.isdigit():
        sys.exit('serve-web: the port is a number, not "%s"' % port)
    server = make_server(root, int(port), quiet=False)
    print("serve-web: http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
