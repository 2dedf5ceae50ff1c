#!/usr/bin/env python3
"""A small HTTP server for the update tests, on 127.0.0.1 only.

Prints "PORT <n>" once listening (port 0: the system picks a free one) and
exits when its standard input closes, i.e. when the test that started it
ends, or after a fixed lifetime at the latest.

    update_server.py --base <serial> --update-path <path> [--lifetime <seconds>]

--base is the release date serial the program compares stamps with; the
"stamp" parameter of a record is an offset from it ("nan" and "inf" pass
through), so the tests need not know the build's release date. --update-path
is the path the program asks for its update record.

Routes (every response closes the connection):
  /record?sig=&stamp=&addr=&size=&length=&length2=&send=&then=&status=&chunked=1
      an update record: sig (default "UPD "), stamp offset (default 1),
      addr (percent-encoded bytes, default DEFAULT_ADDRESS; padded with NULs
      to 512), then cut or padded with "X" to size bytes; Content-Length
      is length (default: the body's size), and length2 a second
      Content-Length header; only the first send bytes are sent, then the
      connection is closed, or held open (then=hold) or reset (then=reset);
      status defaults to 200; chunked=1 sends it in chunks instead.
  <update path>
      a valid record whose address is PATH_ADDRESS (the production path).
  /redirect?to=<url>      302 to url
  /hops/<n>?<query>       302 to /hops/<n-1>?<query>, /hops/0 is /record?<query>
  /loop                   302 to itself
  /html404                an HTML error page, status 404
  /silent                 reads the request and never answers
  /trickle                a valid record, one byte a second
  /reset                  resets the connection after the request
  /huge                   Content-Length 4294967296, then zeros for as long
                          as the client listens
  /log                    the requests so far: one "path<TAB>user agent" a line
"""

import argparse
import os
import socket
import socketserver
import struct
import sys
import threading
import time
import urllib.parse

DEFAULT_ADDRESS = b"http://127.0.0.1/download/tembrix.zip\0junk after the NUL"
PATH_ADDRESS = b"http://127.0.0.1/update-path"
MAX_WAIT = 30.0  # no route keeps a connection longer

BASE = 0.0
UPDATE_PATH = None
LOG = []
LOG_LOCK = threading.Lock()


def record(sig=b"UPD ", stamp=1.0, addr=DEFAULT_ADDRESS):
    value = stamp if stamp != stamp or stamp in (float("inf"), float("-inf")) else BASE + stamp
    return sig[:4].ljust(4, b"\0") + struct.pack("<d", value) + addr[:512].ljust(512, b"\0")


def stamp_of(text):
    return float(text)  # "nan", "inf", "-1", "0.5", ...


def response(status, body, length=None, extra=b""):
    reason = {200: b"OK", 302: b"Found", 404: b"Not Found"}.get(status, b"Status")
    head = b"HTTP/1.1 %d %s\r\nConnection: close\r\n" % (status, reason)
    if length is not None:
        head += b"Content-Length: " + length + b"\r\n"
    return head + extra + b"\r\n" + body


def redirect(location):
    return response(302, b"", b"0", b"Location: " + location.encode("latin-1") + b"\r\n")


class Handler(socketserver.BaseRequestHandler):
    def read_request(self):
        data = b""
        self.request.settimeout(MAX_WAIT)
        while b"\r\n\r\n" not in data and len(data) < 65536:
            chunk = self.request.recv(4096)
            if not chunk:
                return None, {}
            data += chunk
        head = data.split(b"\r\n\r\n", 1)[0].decode("latin-1").split("\r\n")
        headers = {}
        for line in head[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        parts = head[0].split(" ")
        return (parts[1] if len(parts) > 1 else "/"), headers

    def handle(self):
        try:
            target, headers = self.read_request()
        except OSError:
            return
        if target is None:
            return
        with LOG_LOCK:
            LOG.append("%s\t%s" % (target, headers.get("user-agent", "")))
        url = urllib.parse.urlsplit(target)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        try:
            self.route(url.path, url.query, {k: v[-1] for k, v in query.items()})
        except OSError:
            pass

    def send(self, data):
        self.request.sendall(data)

    def reset(self):
        self.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.request.close()

    def wait_for_close(self, stream=None):
        """Waits until the client hangs up (or MAX_WAIT), sending stream meanwhile."""
        deadline = time.monotonic() + MAX_WAIT
        self.request.settimeout(0.05)
        while time.monotonic() < deadline:
            if stream is not None:
                self.request.sendall(stream)
            try:
                if self.request.recv(1) == b"":
                    return
            except socket.timeout:
                continue

    def route(self, path, raw_query, q):
        if path == "/record":
            self.send_record(q)
        elif path == UPDATE_PATH:
            body = record(addr=PATH_ADDRESS)
            self.send(response(200, body, b"%d" % len(body)))
        elif path == "/redirect":
            self.send(redirect(q["to"]))
        elif path.startswith("/hops/"):
            n = int(path[len("/hops/"):])
            suffix = ("?" + raw_query) if raw_query else ""
            if n > 0:
                self.send(redirect("/hops/%d%s" % (n - 1, suffix)))
            else:
                self.send_record(q)
        elif path == "/loop":
            self.send(redirect("/loop"))
        elif path == "/html404":
            body = b"<html><head><title>404 Not Found</title></head><body>Not Found</body></html>"
            self.send(response(404, body, b"%d" % len(body), b"Content-Type: text/html\r\n"))
        elif path == "/silent":
            self.wait_for_close()
        elif path == "/trickle":
            body = record()
            data = response(200, body, b"%d" % len(body))
            self.request.settimeout(MAX_WAIT)
            for i in range(len(data)):
                self.send(data[i:i + 1])
                time.sleep(1.0)
        elif path == "/reset":
            self.reset()
        elif path == "/huge":
            self.send(response(200, b"", b"4294967296"))
            self.wait_for_close(stream=b"\0" * 65536)
        elif path == "/log":
            with LOG_LOCK:
                body = ("\n".join(LOG) + "\n").encode("latin-1")
            self.send(response(200, body, b"%d" % len(body)))
        else:
            self.send(response(404, b"", b"0"))

    def send_record(self, q):
        body = record(q.get("sig", "UPD ").encode("latin-1"),
                      stamp_of(q.get("stamp", "1")),
                      urllib.parse.unquote_to_bytes(q["addr"]) if "addr" in q else DEFAULT_ADDRESS)
        if "size" in q:
            size = int(q["size"])
            body = body[:size].ljust(size, b"X")
        length = q.get("length", "%d" % len(body)).encode("latin-1")
        status = int(q.get("status", "200"))
        if q.get("chunked") == "1":
            chunks = b"".join(b"%x\r\n%s\r\n" % (len(body[i:i + 100]), body[i:i + 100])
                              for i in range(0, len(body), 100))
            self.send(response(status, chunks + b"0\r\n\r\n", None, b"Transfer-Encoding: chunked\r\n"))
            return
        if "send" in q:
            body = body[:int(q["send"])]
        extra = b"Content-Length: " + q["length2"].encode("latin-1") + b"\r\n" if "length2" in q else b""
        self.send(response(status, body, length, extra))
        if q.get("then") == "hold":
            self.wait_for_close()
        elif q.get("then") == "reset":
            self.reset()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global BASE, UPDATE_PATH
    parser = argparse.ArgumentParser()
    parser.add_argument("--base", type=float, required=True)
    parser.add_argument("--update-path", required=True)
    parser.add_argument("--lifetime", type=float, default=600.0)
    args = parser.parse_args()
    BASE = args.base
    UPDATE_PATH = args.update_path
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()

    def stop_when_stdin_closes():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    time.sleep(args.lifetime)
    os._exit(0)


if __name__ == "__main__":
    main()
