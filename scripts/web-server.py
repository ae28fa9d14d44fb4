#!/usr/bin/env python3
"""Serves the browser face (build/web: the page, the program and its data) over HTTP, compressed
with gzip for browsers that take it, as a web host would. Only the page's own files are served from
the build folder; --mount PREFIX=DIR adds a folder (the tests serve their scenarios so).
Prints "serving http://HOST:PORT/" once it listens (port 0 picks a free one)."""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".play": "text/plain; charset=utf-8", ".xml": "application/xml",
         ".png": "image/png", ".jpg": "image/jpeg", ".json": "application/json", ".txt": "text/plain"}
SITE = ("index.html", "page.js", "mission120.js", "mission120.wasm", "mission120.data")


def make_handler(site, mounts):
    cache = {}
    lock = threading.Lock()

    def compressed(path):
        stamp = os.stat(path).st_mtime_ns
        with lock:
            hit = cache.get(path)
            if hit and hit[0] == stamp:
                return hit[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 6)
        with lock:
            cache[path] = (stamp, body)
        return body

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def locate(self):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path == "/":
                path = "/index.html"
            if path.lstrip("/") in SITE:
                return os.path.join(site, path.lstrip("/"))
            for prefix, folder in mounts:
                if path.startswith(prefix + "/"):
                    full = os.path.realpath(os.path.join(folder, path[len(prefix) + 1:]))
                    if full.startswith(os.path.realpath(folder) + os.sep) and os.path.isfile(full):
                        return full
            return None

        def do_GET(self):
            path = self.locate()
            if not path or not os.path.isfile(path):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            gz = "gzip" in self.headers.get("Accept-Encoding", "")
            if gz:
                body = compressed(path)
            else:
                with open(path, "rb") as f:
                    body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            if gz:
                self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("port", nargs="?", type=int, default=8120)
    args.add_argument("--host", default="127.0.0.1", help="address to listen on (default: loopback only)")
    args.add_argument("--site", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web"))
    args.add_argument("--mount", action="append", default=[], metavar="PREFIX=DIR")
    a = args.parse_args()
    if not os.path.isfile(os.path.join(a.site, "mission120.wasm")):
        print(f"web-server: {a.site} holds no build: run scripts/web first", file=sys.stderr)
        return 1
    mounts = []
    for m in a.mount:
        prefix, _, folder = m.partition("=")
        mounts.append(("/" + prefix.strip("/"), folder))
    class Server(http.server.ThreadingHTTPServer):
        def handle_error(self, request, client_address):
            # A browser that closes a connection early (a reload, a closed tab) is no fault of ours.
            if not isinstance(sys.exc_info()[1], ConnectionError):
                super().handle_error(request, client_address)

    server = Server((a.host, a.port), make_handler(a.site, mounts))
    server.daemon_threads = True
    host = a.host if ":" not in a.host else f"[{a.host}]"
    print(f"serving http://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
