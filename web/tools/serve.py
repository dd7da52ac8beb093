#!/usr/bin/env python3
"""Serves the site folder on the loopback address only: a static server, as any web host is.

    python3 web/tools/serve.py SITE_DIR [PORT]   (port 8000 by default; 0 picks a free one)

Prints the address once it listens. WebAssembly is served as application/wasm (browsers compile
it while it downloads), and every answer asks the browser to check back before reusing it, so a
new build is seen on the next load (the service worker keeps the site for offline play).
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the tests read their own output
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py SITE_DIR [PORT]")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
