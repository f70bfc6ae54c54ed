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
import time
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

    def __init__(self, *args, hold_ms=0, request_ms=0):
        self.port = free_port()
        env = dict(os.environ)
        if hold_ms:
            env["QUIPCANVAS_SERVE_TEST_HOLD_MS"] = str(hold_ms)
        if request_ms:
            env["QUIPCANVAS_SERVE_TEST_REQUEST_MS"] = str(request_ms)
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


def png(width, height, rows=None):
    """A grey PNG of that size (or of the given RGBA rows), made here with no image library."""
    def chunk(kind, data):
        return (len(data).to_bytes(4, "big") + kind + data
                + zlib.crc32(kind + data).to_bytes(4, "big"))
    colour = 0 if rows is None else 6
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, colour, 0, 0, 0])
    if rows is None:
        rows = [b"\x80" * width for _ in range(height)]
    data = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data))
            + chunk(b"IEND", b""))


def sticker_png(size):
    """A red disc on a clear ground: a sticker whose edge shows where and how it was placed."""
    rows = []
    for y in range(size):
        row = b""
        for x in range(size):
            inside = (x - size / 2) ** 2 + (y - size / 2) ** 2 < (size / 2) ** 2
            row += bytes([220, 30, 30, 255]) if inside else bytes([0, 0, 0, 0])
        rows.append(row)
    return png(size, size, rows)


def face_png(size):
    """A gradient, so a face drawn into its slot shows its scale and place."""
    return png(size, size, [bytes(v for x in range(size) for v in (x * 4 % 256, y * 4 % 256, 90, 255))
                            for y in range(size)])


def animated_gif(folder):
    """A 10-frame GIF made by ffmpeg, another tool's writer."""
    path = os.path.join(folder, "moving.gif")
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10",
                    "-t", "1", "-y", path], check=True)
    with open(path, "rb") as f:
        return f.read()


def gif_frames(data):
    """The frame count ImageMagick reads."""
    out = subprocess.run(["identify", "-format", "%n\n", "gif:-"], input=data,
                         capture_output=True, check=True).stdout.split()
    return int(out[0])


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

    def test_every_template_through_both_forms_is_the_command_lines_bytes(self):
        for template in self.get("/templates").json()["templates"]:
            with self.subTest(template=template["name"]):
                expected = cli_render("--template", template["id"], "--top", "今天不想上班",
                                      "--bottom", "明天也是")
                by_json = self.post("/render", json={
                    "template": template["id"],
                    "captions": [{"text": "今天不想上班", "place": "top"},
                                 {"text": "明天也是", "place": "bottom"}]})
                self.assertEqual(by_json.status_code, 200, by_json.text)
                self.assertEqual(by_json.content, expected)
                short = self.get(f"/render/{template['name']}/今天不想上班/明天也是.png")
                self.assertEqual(short.status_code, 200, short.text)
                self.assertEqual(short.content, expected)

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

    def test_faces_and_stickers_are_drawn_as_the_command_line_draws_them(self):
        with tempfile.TemporaryDirectory() as folder:
            face, dog = os.path.join(folder, "face.png"), os.path.join(folder, "dog.png")
            with open(face, "wb") as f:
                f.write(face_png(120))
            with open(dog, "wb") as f:
                f.write(sticker_png(40))
            expected = cli_render("--template", "27", "--face", face, "--top", "我",
                                  "--sticker", dog + "@30,40,80,30", "--sticker", dog)
            with open(face, "rb") as f, open(dog, "rb") as g:
                files = {"me": ("face.png", f.read(), "image/png"),
                         "dog": ("dog.png", g.read(), "image/png")}
        meme = {"template": "27", "faces": ["me"], "captions": [{"text": "我", "place": "top"}],
                "stickers": [{"upload": "dog", "x": 30, "y": 40, "w": 80, "angle": 30},
                             {"upload": "dog"}]}
        response = self.post("/render", files={"meme": (None, json.dumps(meme)), **files})
        self.assertEqual(response.status_code, 200, response.text)
        self.assertEqual(response.content, expected)
        self.assertNotEqual(response.content, cli_render("--template", "27", "--top", "我"))
        # The face slot is listed where the face went.
        panda = self.get("/templates").json()["templates"][27]
        self.assertEqual(len(panda["faces"]), 1)
        self.assertTrue({"x", "y", "rx", "ry", "angle"} <= set(panda["faces"][0]))

    def test_an_animated_upload_answers_an_animated_gif(self):
        with tempfile.TemporaryDirectory() as folder:
            moving = animated_gif(folder)
        response = self.upload(moving, format="gif")
        self.assertEqual(response.status_code, 200, response.text)
        self.assertEqual(response.headers["Content-Type"], "image/gif")
        self.assertEqual(gif_frames(response.content), 10)

    def test_presets_make_the_file_as_the_export_dialog_does(self):
        sticker = self.get("/render/9/a/b.png?preset=telegram")
        self.assertEqual(sticker.status_code, 200, sticker.text)
        self.assertEqual(sticker.headers["Content-Type"], "image/webp")
        size = subprocess.run(["identify", "-format", "%w %h", "webp:-"], input=sticker.content,
                              capture_output=True, check=True).stdout.split()
        self.assertEqual(max(int(size[0]), int(size[1])), 512)
        self.assertLessEqual(len(sticker.content), 512 * 1024)
        with tempfile.TemporaryDirectory() as folder:
            moving = animated_gif(folder)
        wechat = self.upload(moving, format="gif", preset="wechat")
        self.assertEqual(wechat.status_code, 200, wechat.text)
        self.assertEqual(wechat.headers["Content-Type"], "image/gif")
        self.assertLessEqual(len(wechat.content), 1024 * 1024)
        self.assertEqual(gif_frames(wechat.content), 10)

    def test_hostile_requests_are_refused_and_the_server_lives_on(self):
        dotdot = "../../../../etc/passwd"
        # A picture bomb: headers claiming 60000 × 60000 pixels over a few bytes.
        png_bomb = png(60000, 60000, rows=[])
        # Within what the window opens, beyond what a worker decodes: 8200 × 8200 of one grey.
        large = png(8200, 8200)
        gif_bomb = b"GIF89a" + (65535).to_bytes(2, "little") * 2 + b"\x00\x00\x00" + b";"
        requests_ = [
            ("10,000 captions", {"json": {"template": "9", "captions": [{"text": "x"}] * 10000}},
             413),
            ("../ as the template", {"json": {"template": dotdot}}, 404),
            ("../ as a caption's text and style",
             {"json": {"template": "9", "captions": [
                 {"text": dotdot, "place": dotdot, "style": {"colour": dotdot}}]}}, 400),
            ("../ as the format", {"json": {"template": "9", "format": dotdot}}, 400),
            ("../ as a sticker's part", {"json": {"template": "9", "stickers": [{"upload": dotdot}]}},
             400),
            ("../ as a face's part", {"json": {"template": "27", "faces": [dotdot]}}, 400),
            ("../ as a part's name",
             {"files": {"meme": (None, json.dumps({"template": "9", "stickers": [{"upload": dotdot}]})),
                        dotdot: ("x.png", png(4, 4), "image/png")}}, 200),
            ("a PNG claiming 60000 × 60000",
             {"files": {"meme": (None, "{}"), "picture": ("b.png", png_bomb, "image/png")}}, 413),
            ("67 megapixels, beyond a worker's 64",
             {"files": {"meme": (None, '{"maxSide": 500}'),
                        "picture": ("l.png", large, "image/png")}}, 413),
            ("a GIF claiming 65535 × 65535",
             {"files": {"meme": (None, "{}"), "picture": ("b.gif", gif_bomb, "image/gif")}}, 422),
            ("a truncated multipart",
             {"data": b"--b\r\nContent-Disposition: form-data; name=\"meme\"\r\n\r\n{}",
              "headers": {"Content-Type": "multipart/form-data; boundary=b"}}, 400),
        ]
        for what, kw, status in requests_:
            with self.subTest(what):
                response = self.post("/render", **kw)
                if status == 200:
                    self.assertEqual(response.status_code, 200, response.text)
                else:
                    assert_reason(self, response, status)
        for path in ["/render/..%2F..%2Fetc%2Fpasswd/a/b.png", "/render/9/../../b.png",
                     "/../../etc/passwd"]:
            with self.subTest(path):
                self.assertGreaterEqual(self.get(path).status_code, 400)
        self.assertEqual(self.get("/health").status_code, 200)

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


class SlowClients(unittest.TestCase):
    def test_a_trickling_request_is_cut_off_but_a_long_render_is_not(self):
        server = Server("--workers", "1", hold_ms=2500, request_ms=1500)
        try:
            started = time.monotonic()
            with socket.create_connection(("127.0.0.1", server.port), timeout=30) as s:
                s.sendall(b"POST /render HTTP/1.1\r\nHost: x\r\n")
                answer = b""
                try:
                    for byte in b"Content-Type: application/json\r\n" * 10:
                        s.sendall(bytes([byte]))
                        time.sleep(0.25)
                except OSError:
                    pass  # closed by the server, as it should be
                while chunk := s.recv(4096):
                    answer += chunk
            self.assertLess(time.monotonic() - started, 8)
            self.assertTrue(answer.startswith(b"HTTP/1.1 408"), answer)
            self.assertIn("错误", json.loads(answer.partition(b"\r\n\r\n")[2]))
            # A request that arrived whole waits for its render however long the render takes.
            self.assertEqual(requests.get(server.url + "/render/9/a/b.png", timeout=30).status_code,
                             200)
        finally:
            self.assertEqual(server.stop(), 0)
        self.assertIn(" 408 ", server.log)


class Token(unittest.TestCase):
    def test_token_required(self):
        with tempfile.NamedTemporaryFile("w", suffix=".token") as f:
            f.write("s3cret\n")
            f.flush()
            server = Server("--token-file", f.name)
            try:
                assert_reason(self, requests.get(server.url + "/templates", timeout=30), 401)
                assert_reason(self, requests.get(server.url + "/render/9/a/b.png", timeout=30,
                                                 headers={"Authorization": "Bearer wrong"}), 401)
                # Health probes need none.
                self.assertEqual(requests.get(server.url + "/health", timeout=30).status_code, 200)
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
                # A picture added to the folder while serving is offered without a restart.
                with open(os.path.join(folder, "新的.png"), "wb") as f:
                    f.write(png(12, 10))
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline:
                    names = [t["name"] for t in
                             requests.get(server.url + "/templates", timeout=30).json()["templates"]]
                    if "新的" in names:
                        break
                    time.sleep(0.2)
                self.assertIn("新的", names)
                os.remove(os.path.join(folder, "灰色.png"))
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline and requests.get(
                        server.url + "/render/user:灰色/a/-.png", timeout=30).status_code != 404:
                    time.sleep(0.2)
                self.assertEqual(requests.get(server.url + "/render/user:灰色/a/-.png",
                                              timeout=30).status_code, 404)
            finally:
                self.assertEqual(server.stop(), 0)


class Busy(unittest.TestCase):
    def test_full_queue_answers_503_with_retry_after(self):
        # One worker and 32 waiting: of 36 renders sent at once, 3 find no room.
        server = Server("--workers", "1", hold_ms=250)
        try:
            answers = []
            lock = threading.Lock()

            def ask():
                r = requests.get(server.url + "/render/9/a/b.png", timeout=60)
                with lock:
                    answers.append(r)

            threads = [threading.Thread(target=ask) for _ in range(36)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            busy = [r for r in answers if r.status_code == 503]
            self.assertEqual(len(busy), 3, [r.status_code for r in answers])
            self.assertEqual(busy[0].headers["Retry-After"], "1")
            self.assertIn("错误", busy[0].json())
            self.assertEqual(sum(r.status_code == 200 for r in answers), 33)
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

    def test_sigterm_lets_a_running_render_finish_and_turns_the_waiting_away(self):
        server = Server("--workers", "1", hold_ms=1500)
        request = b"GET /render/9/a/b.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
        with socket.create_connection(("127.0.0.1", server.port), timeout=60) as running, \
                socket.create_connection(("127.0.0.1", server.port), timeout=60) as waiting:
            running.sendall(request)
            # Answered after the render's request had arrived, so the render was taken.
            self.assertEqual(requests.get(server.url + "/health", timeout=30).status_code, 200)
            waiting.sendall(request)
            self.assertEqual(requests.get(server.url + "/health", timeout=30).status_code, 200)
            self.assertEqual(server.stop(), 0)
            answers = []
            for s in (running, waiting):
                answer = b""
                while chunk := s.recv(65536):
                    answer += chunk
                answers.append(answer.partition(b"\r\n\r\n"))
        (head, _, body), (busy, _, reason) = answers
        self.assertTrue(head.startswith(b"HTTP/1.1 200"), head)
        self.assertTrue(body.startswith(b"\x89PNG"))
        self.assertTrue(busy.startswith(b"HTTP/1.1 503"), busy)
        self.assertIn("错误", json.loads(reason))
        self.assertIn("GET /render/9/a/b.png 200", server.log)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
