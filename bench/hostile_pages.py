#!/usr/bin/env python3
"""hostile_pages.py - serves two hostile pages on 127.0.0.1:PORT for memory measurements:
/big.html, a 50 MB page, and /endless.html, a page whose body never ends (chunked). "/" links
both.

Usage: python3 hostile_pages.py PORT
"""
import http.server
import socketserver
import sys

BIG = b"<p>" + b"x" * (50 * 1000 * 1000) + b"</p>"
CHUNK = b"y" * 65536


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path == "/":
            body = b'<a href="big.html"></a><a href="endless.html"></a>'
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif self.path == "/big.html":
            self.send_response(200)
            self.send_header("Content-Length", str(len(BIG)))
            self.end_headers()
            self.wfile.write(BIG)
        elif self.path == "/endless.html":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(CHUNK), CHUNK))
            except (BrokenPipeError, ConnectionResetError):
                pass
        else:
            self.send_error(404)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


if __name__ == "__main__":
    Server(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
