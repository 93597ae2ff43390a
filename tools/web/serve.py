#!/usr/bin/env python3
"""A small static server for the browser app's folder: the right types for .wasm and
.webmanifest, brotli or gzip for clients that take them (as a static host's CDN would), no
caching beyond revalidation (or, as a host's CDN may, keeping files for a while: --max-age). It
listens on
127.0.0.1 (or the given address) on a free port unless one is given, and prints its address."""

import argparse
import functools
import gzip
import http.server
import io
import json
import threading
import time

try:
    import brotli
except ImportError:  # gzip only
    brotli = None
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".json": "application/json",
    ".woff2": "font/woff2",
    ".mp3": "audio/mpeg",
    ".wav": "audio/wav",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}
COMPRESSIBLE = {".wasm", ".js", ".json", ".html", ".webmanifest", ".svg", ".txt", ".wav"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    gzip_cache = {}

    def end_headers(self):
        max_age = self.server.max_age
        self.send_header("Cache-Control", "no-cache" if max_age is None else f"max-age={max_age}")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if os.path.isfile(index) and self.path.split("?")[0].endswith("/"):
                path = index
        ext = os.path.splitext(path)[1]
        offered = self.headers.get("Accept-Encoding", "")
        accepted = [e.strip().split(";")[0] for e in offered.split(",")]
        encoding = "br" if brotli and "br" in accepted else "gzip" if "gzip" in accepted else None
        if not (encoding and ext in COMPRESSIBLE and os.path.isfile(path)):
            return super().send_head()
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size, encoding)
        body = self.gzip_cache.get(key)
        if body is None:
            with open(path, "rb") as f:
                data = f.read()
            body = brotli.compress(data, quality=9) if encoding == "br" else gzip.compress(data, 6)
            self.gzip_cache[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def send_response(self, code, message=None):
        super().send_response(code, message)
        self._status = code

    def finish(self):
        log = self.server.byte_log
        if log is not None and getattr(self, "_status", None):
            line = json.dumps({"t": time.time() * 1000, "path": self.path.split("?")[0],
                               "status": self._status, "bytes": self._sent})
            with self.server.log_lock:
                log.write(line + "\n")
                log.flush()
        super().finish()

    def setup(self):
        super().setup()
        self._sent = 0
        handler = self
        raw = self.wfile

        class Counting:
            def write(self, data):
                handler._sent += len(data)
                return raw.write(data)

            def flush(self):
                return raw.flush()

            def __getattr__(self, name):
                return getattr(raw, name)

        self.wfile = Counting()

    def copyfile(self, source, outputfile):
        # A browser that has what it needs may close the connection early.
        try:
            super().copyfile(source, outputfile)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", help="the folder to serve (build/web/site)")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0: a free port")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    parser.add_argument("--byte-log", help="write each response's time, path and bytes sent "
                        "(headers and body, as sent) to this file, one JSON line each")
    parser.add_argument("--max-age", type=int, help="let browsers keep each file this many "
                        "seconds without asking again (as some hosts do)")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    server.verbose = args.verbose
    server.max_age = args.max_age
    server.byte_log = open(args.byte_log, "a") if args.byte_log else None
    server.log_lock = threading.Lock()
    host, port = server.server_address[:2]
    print(f"http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
