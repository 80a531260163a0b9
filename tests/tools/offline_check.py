#!/usr/bin/env python3
"""offline_check.py - opens saved pages from disk in headless Chromium and reports every load
that failed and every request that left the disk.

Usage:
    python3 offline_check.py [--chromium PATH] [--settle-ms 300] FILE...

Each FILE (a page of a copy) is opened as a file:// address in one headless Chromium driven
over its DevTools pipe. The output is one JSON object:
    {"pages": N, "loads": N, "failed": [{"page", "url", "error"}...],
     "network": [{"page", "url"}...]}
"failed" lists the loads the browser gave up on (a missing file, a refused request);
"network" lists every request for something not on disk (http, https, ws...). The exit status is
0 when both lists are empty, 1 otherwise, 2 when Chromium could not be driven.
"""
import argparse
import fcntl
import json
import select
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    """One headless Chromium, driven over --remote-debugging-pipe (fds 3 and 4)."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="offline-check-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # The browser reads commands on fd 3 and writes on fd 4; the ends it gets are first moved
        # above them, so that putting one in place cannot close the other.
        high_r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
        high_w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
        os.close(to_browser_r)
        os.close(from_browser_w)
        to_browser_r, from_browser_w = high_r, high_w

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)
        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--disable-default-apps", "--disable-extensions",
             "--user-data-dir=" + self.profile, "--remote-debugging-pipe", "about:blank"],
            pass_fds=(3, 4), preexec_fn=child_fds,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("Chromium did not answer")
            ready, _, _ = select.select([self.from_browser], [], [], 0.1)
            if ready:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise EOFError("Chromium ended")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        command = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            command["sessionId"] = session
        os.write(self.to_browser, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def wait_for(self, method, timeout):
        deadline = time.monotonic() + timeout
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                del self.events[: i + 1]
                return True
        while time.monotonic() < deadline:
            try:
                message = self._read_message(deadline)
            except TimeoutError:
                return False
            self.events.append(message)
            if message.get("method") == method:
                return True
        return False

    def drain(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            try:
                self.events.append(self._read_message(deadline))
            except TimeoutError:
                return


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    ap.add_argument("--settle-ms", type=int, default=300)
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()

    browser = Browser(args.chromium)
    report = {"pages": 0, "loads": 0, "failed": [], "network": []}
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})[
            "sessionId"]
        browser.send("Network.enable", session=session)
        browser.send("Page.enable", session=session)
        for name in args.files:
            url = pathlib.Path(name).resolve().as_uri()
            browser.events.clear()
            browser.send("Page.navigate", {"url": url}, session=session)
            browser.wait_for("Page.loadEventFired", 30)
            browser.drain(args.settle_ms / 1000)
            report["pages"] += 1
            requests = {}
            for event in browser.events:
                method, params = event.get("method"), event.get("params", {})
                if method == "Network.requestWillBeSent":
                    request_url = params["request"]["url"]
                    requests[params["requestId"]] = request_url
                    report["loads"] += 1
                    if not request_url.startswith(("file:", "data:", "about:", "blob:")):
                        report["network"].append({"page": url, "url": request_url})
                elif method == "Network.loadingFailed" and not params.get("canceled"):
                    report["failed"].append({"page": url, "url": requests.get(params["requestId"], "?"),
                                             "error": params.get("errorText", "")})
    except Exception as error:  # the browser could not be driven
        print(json.dumps({"error": str(error)}))
        browser.close()
        return 2
    browser.close()
    print(json.dumps(report, ensure_ascii=False))
    return 0 if not report["failed"] and not report["network"] else 1


if __name__ == "__main__":
    sys.exit(main())
