#!/usr/bin/env python3
"""quipcanvas-cli serve over a real socket: what a chat bot sees.

Usage: serve_socket_test.py QUIPCANVAS_CLI
"""
import hashlib
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib

import requests

CLI = sys.argv[1] if len(sys.argv) > 1 else "quipcanvas-cli"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """One `serve` process on a free port, stopped with SIGTERM."""

    def __init__(self, *args, hold_ms=0):
        self.port = free_port()
        env = dict(os.environ)
        if hold_ms:
            env["QUIPCANVAS_SERVE_TEST_HOLD_MS"] = str(hold_ms)
        self.process = subprocess.Popen(
            [CLI, "serve", "--listen", f"127.0.0.1:{self.port}", *args],
            stderr=subprocess.PIPE, text=True, env=env)
        # It says so on stderr once it listens.
        line = self.process.stderr.readline()
        assert "listening" in line, line
        self.url = f"http://127.0.0.1:{self.port}"

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=60)
        self.log = self.process.stderr.read()
        self.process.stderr.close()
        return code


def cli_render(*args):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.png")
        subprocess.run([CLI, "render", *args, "-o", out], check=True, capture_output=True)
        with open(out, "rb") as f:
            return f.read()


def png(width, height):
    """A grey PNG of that size, made here so the test needs no image library."""
    def chunk(kind, data):
        return (len(data).to_bytes(4, "big") + kind + data
                + zlib.crc32(kind + data).to_bytes(4, "big"))
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 0, 0, 0, 0])
    rows = b"".join(b"\0" + b"\x80" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def assert_reason(test, response, status):
    test.assertEqual(response.status_code, status, response.text)
    test.assertEqual(response.headers["Content-Type"], "application/json")
    body = response.json()
    test.assertIsInstance(body["error"], str)
    test.assertIsInstance(body["错误"], str)


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server("--workers", "2")

    @classmethod
    def tearDownClass(cls):
        assert cls.server.stop() == 0

    def get(self, path, **kw):
        return requests.get(self.server.url + path, timeout=60, **kw)

    def post(self, path, **kw):
        return requests.post(self.server.url + path, timeout=60, **kw)

    def test_health_and_templates(self):
        self.assertEqual(self.get("/health").json(), {"status": "ok"})
        templates = self.get("/templates").json()["templates"]
        self.assertEqual(len(templates), 38)
        panda = next(t for t in templates if t["name"] == "熊猫1")
        self.assertEqual((panda["id"], panda["width"], panda["height"], panda["animated"]),
                         ("2", 160, 155, False))
        self.assertEqual(panda["pinyin"], "xiong mao 1")
        self.assertEqual(set(panda["places"]), {"top", "bottom"})

    def test_renders_the_bytes_the_command_line_writes(self):
        expected = cli_render("--template", "9", "--top", "上面的字", "--bottom", "下面")
        by_json = self.post("/render", json={
            "template": "9",
            "captions": [{"text": "上面的字", "place": "top"},
                         {"text": "下面", "place": "bottom"}]})
        self.assertEqual(by_json.status_code, 200, by_json.text)
        self.assertEqual(by_json.headers["Content-Type"], "image/png")
        self.assertEqual(hashlib.sha256(by_json.content).hexdigest(),
                         hashlib.sha256(expected).hexdigest())
        # The short address: "~" breaks the line, escapes are UTF-8, "_" stays.
        expected = cli_render("--template", "9", "--top", "上面\n的_字", "--bottom", "下面")
        short = self.get("/render/9/%E4%B8%8A%E9%9D%A2~%E7%9A%84_%E5%AD%97/下面.png")
        self.assertEqual(short.status_code, 200, short.text)
        self.assertEqual(short.content, expected)
        only_bottom = self.get("/render/懵逼狗/-/下面.png")
        self.assertEqual(only_bottom.content, cli_render("--template", "9", "--bottom", "下面"))

    def test_other_formats_have_their_types(self):
        for ext, mime, magic in [("jpg", "image/jpeg", b"\xff\xd8"), ("gif", "image/gif", b"GIF8"),
                                 ("webp", "image/webp", b"RIFF")]:
            response = self.get(f"/render/3/a/b.{ext}")
            self.assertEqual(response.status_code, 200, response.text)
            self.assertEqual(response.headers["Content-Type"], mime)
            self.assertTrue(response.content.startswith(magic), ext)

    def upload(self, picture, **meme):
        meme.setdefault("captions", [{"text": "hi", "place": "top"}])
        return self.post("/render", files={"meme": (None, json.dumps(meme)),
                                           "picture": ("p.png", picture, "image/png")})

    def test_uploaded_picture(self):
        response = self.upload(cli_render("--template", "0", "--caption", ""))
        self.assertEqual(response.status_code, 200, response.text)
        self.assertTrue(response.content.startswith(b"\x89PNG"))
        # Wider than 4096 pixels unless maxSide scales it down.
        wide = png(4100, 8)
        assert_reason(self, self.upload(wide), 422)
        self.assertEqual(self.upload(wide, maxSide=1000).status_code, 200)
        assert_reason(self, self.upload(b"GIF89a broken"), 422)
        assert_reason(self, self.upload(b"not a picture"), 415)

    def test_malformed_requests_are_answered_400_and_the_server_lives_on(self):
        cases = [
            ("POST", "/render", {"data": b"{not json"}, 400),
            ("POST", "/render", {"data": b"\xff\xfe\x00", "headers": {"Content-Type": "application/json"}}, 400),
            ("POST", "/render", {"data": b"--x\r\nbroken",
                                 "headers": {"Content-Type": "multipart/form-data; boundary=x"}}, 400),
            ("GET", "/render/9/a.png", {}, 400),
            ("GET", "/render/9/%FF/b.png", {}, 400),
            ("GET", "/render/no-such-template/a/b.png", {}, 404),
            ("POST", "/render", {"json": {"template": "9",
                                          "captions": [{"text": "x"}] * 101}}, 413),
            ("GET", "/nowhere", {}, 404),
            ("GET", "/render", {}, 405),
        ]
        for method, path, kw, status in cases:
            with self.subTest(path=path, status=status):
                assert_reason(self, requests.request(method, self.server.url + path, timeout=60, **kw),
                              status)
        self.assertEqual(self.get("/health").status_code, 200)

    def test_body_too_large_is_refused_from_its_head(self):
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=30) as s:
            s.sendall(b"POST /render HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                      b"Content-Length: 20971521\r\n\r\n")
            answer = b""
            while chunk := s.recv(4096):
                answer += chunk
        head, _, body = answer.partition(b"\r\n\r\n")
        self.assertTrue(head.startswith(b"HTTP/1.1 413"), head)
        self.assertIn("错误", json.loads(body))
        # A body at the limit but no meme is read and answered as any other.
        assert_reason(self, self.post("/render", data=b" " * (20 * 1024 * 1024)), 400)


class Token(unittest.TestCase):
    def test_token_required(self):
        with tempfile.NamedTemporaryFile("w", suffix=".token") as f:
            f.write("s3cret\n")
            f.flush()
            server = Server("--token-file", f.name)
            try:
                assert_reason(self, requests.get(server.url + "/health", timeout=30), 401)
                assert_reason(self, requests.get(server.url + "/health", timeout=30,
                                                 headers={"Authorization": "Bearer wrong"}), 401)
                ok = requests.get(server.url + "/render/9/a/b.png", timeout=30,
                                  headers={"Authorization": "Bearer s3cret"})
                self.assertEqual(ok.status_code, 200)
            finally:
                self.assertEqual(server.stop(), 0)


class UserTemplates(unittest.TestCase):
    def test_a_folders_pictures_are_listed_and_drawn(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "灰色.png"), "wb") as f:
                f.write(png(30, 20))
            with open(os.path.join(folder, "notes.png"), "wb") as f:
                f.write(b"not a picture")
            server = Server("--templates", folder)
            try:
                listed = requests.get(server.url + "/templates", timeout=30).json()["templates"]
                self.assertEqual(len(listed), 39)
                grey = listed[-1]
                self.assertEqual((grey["id"], grey["name"], grey["pinyin"], grey["width"]),
                                 ("user:灰色", "灰色", "hui se", 30))
                drawn = requests.get(server.url + "/render/user:灰色/a/-.png", timeout=30)
                self.assertEqual(drawn.status_code, 200, drawn.text)
            finally:
                self.assertEqual(server.stop(), 0)


class Busy(unittest.TestCase):
    def test_full_queue_answers_503_with_retry_after(self):
        # One worker and 8 waiting: of 12 renders sent at once, 3 find no room.
        server = Server("--workers", "1", hold_ms=400)
        try:
            answers = []
            lock = threading.Lock()

            def ask():
                r = requests.get(server.url + "/render/9/a/b.png", timeout=60)
                with lock:
                    answers.append(r)

            threads = [threading.Thread(target=ask) for _ in range(12)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            busy = [r for r in answers if r.status_code == 503]
            self.assertEqual(len(busy), 3, [r.status_code for r in answers])
            self.assertEqual(busy[0].headers["Retry-After"], "1")
            self.assertIn("错误", busy[0].json())
            self.assertEqual(sum(r.status_code == 200 for r in answers), 9)
        finally:
            self.assertEqual(server.stop(), 0)

    def test_a_client_that_leaves_mid_render_harms_nobody(self):
        server = Server("--workers", "1", hold_ms=300)
        try:
            with socket.create_connection(("127.0.0.1", server.port), timeout=30) as s:
                s.sendall(b"GET /render/9/a/b.png HTTP/1.1\r\nHost: x\r\n\r\n")
            # The next render waits for the one whose client left, then is answered.
            self.assertEqual(requests.get(server.url + "/render/9/a/b.png", timeout=30).status_code,
                             200)
        finally:
            self.assertEqual(server.stop(), 0)

    def test_sigterm_lets_a_running_render_finish(self):
        server = Server("--workers", "1", hold_ms=1500)
        with socket.create_connection(("127.0.0.1", server.port), timeout=60) as s:
            s.sendall(b"GET /render/9/a/b.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            # Answered after the render's request had arrived, so the render was taken.
            self.assertEqual(requests.get(server.url + "/health", timeout=30).status_code, 200)
            self.assertEqual(server.stop(), 0)
            answer = b""
            while chunk := s.recv(65536):
                answer += chunk
        head, _, body = answer.partition(b"\r\n\r\n")
        self.assertTrue(head.startswith(b"HTTP/1.1 200"), head)
        self.assertTrue(body.startswith(b"\x89PNG"))
        self.assertIn("GET /render/9/a/b.png 200", server.log)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
