"""Headless Chromium driven over its DevTools pipe, and a local web server: what the web
version's tests and bench script need to open the page and read it. Standard library only.

    with Site(folders) as site, Browser() as browser:
        page = browser.open(site.url("index.html?script=x.txt"))
        page.wait_for("document.getElementById('trace').dataset.exit !== undefined", 60)
        print(page.evaluate("document.getElementById('trace').textContent"))
"""

import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class Site:
    """Serves files on 127.0.0.1 from several folders: a path is looked up in each in turn."""

    def __init__(self, folders):
        self.folders = [os.path.abspath(f) for f in folders]

    def __enter__(self):
        folders = self.folders

        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                for folder in folders:
                    self.directory = folder
                    candidate = super().translate_path(path)
                    if os.path.exists(candidate):
                        return candidate
                return candidate

            def log_message(self, *args):
                pass

        Handler.extensions_map = dict(Handler.extensions_map, **{".wasm": "application/wasm"})
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.server.server_address[1], path)

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class BrowserError(Exception):
    pass


class Browser:
    """One headless Chromium with a fresh profile, spoken to over --remote-debugging-pipe."""

    def __init__(self, program=None):
        self.program = program or shutil.which("chromium") or "chromium"

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="ridgeline-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # The pipe is fds 3 (commands in) and 4 (answers out) of the browser.
        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            [self.program, "--headless=new", "--remote-debugging-pipe",
             "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
             "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--window-size=540,960",
             "about:blank"],
            preexec_fn=fds, close_fds=False, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.buffer = b""
        self.events = []
        return self

    def __exit__(self, *exc):
        try:
            self.send("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise BrowserError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise BrowserError("%s: %s" % (method, answer["error"].get("message")))
                return answer.get("result", {})
            self.events.append(answer)

    def open(self, url):
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        session = self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self, target, session)
        page.navigate(url)
        return page


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session
        self.send = functools.partial(browser.send, session=session)
        self.send("Runtime.enable")
        self.send("Page.enable")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        self.send("Page.reload", ignoreCache=True)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, seconds):
        """Polls `expression` until it is true; its last value, or BrowserError on timeout."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None  # the page is between documents
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("timed out after %d s waiting for %s" % (seconds, expression))
            time.sleep(0.05)

    def close(self):
        self.browser.send("Target.closeTarget", targetId=self.target)
