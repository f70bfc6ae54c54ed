#!/usr/bin/env python3
"""A mix of good and bad requests against `serve` for a while, watching its memory.

Usage: serve_soak.py QUIPCANVAS_CLI TEMPLATE_FOLDER ANIMATION AVATAR SECONDS
(serve_soak.sh makes the files.)
"""
import asyncio
import json
import sys
import time
import urllib.parse

from serve_client import Connection, HttpError, Server, multipart, png_size

WORKERS = 2
# Fewer than the 2 running + 32 waiting places, so a 503 here is a fault, not shedding.
CLIENTS = 4
SAMPLE_SECONDS = 5


def kinds(animated_template, face_template, animation, avatar):
    """(name, request maker, what a right answer is). A request maker takes a counter."""
    def short(template, ext):
        return lambda i: (
            "GET", f"/render/{template}/{urllib.parse.quote(f'第{i}次')}/soak.{ext}", b"", None)

    def upload(parts):
        def make(i):
            meme = dict(parts["meme"], captions=[{"text": f"测试{i}", "place": "bottom"}])
            body, content_type = multipart({**parts, "meme": json.dumps(meme).encode()})
            return "POST", "/render", body, content_type
        return make

    png400 = lambda status, body: status == 200 and png_size(body) == (400, 400)
    gif = lambda status, body: status == 200 and body.startswith(b"GIF8")
    jpeg = lambda status, body: status == 200 and body.startswith(b"\xff\xd8")
    refused = lambda status, body: 400 <= status < 500
    # A server that lists no face slot draws no faces and refuses them with a 4xx.
    face = (lambda status, body: status == 200 and png_size(body) is not None) if face_template \
        else refused
    return [
        ("png", short("user:pic400", "png"), png400),
        ("png", short("user:pic400", "png"), png400),
        ("gif template", short(animated_template, "gif"), gif),
        ("gif upload", upload({"meme": {"format": "gif"}, "picture": ("a.gif", animation)}), gif),
        ("jpeg", short("3", "jpg"), jpeg),
        ("malformed json", lambda i: ("POST", "/render", b"{not json", "application/json"),
         refused),
        ("unknown template", short("no-such-template", "png"), refused),
        ("face", upload({"meme": {"template": face_template or "2", "faces": ["avatar"]},
                         "avatar": ("avatar.png", avatar)}), face),
    ]


async def soak(server, seconds, mix):
    counts = {name: {} for name, _, _ in mix}
    failures = []
    samples = []  # (seconds since start, VmRSS kB)
    start = time.monotonic()
    deadline = start + seconds
    counter = iter(range(10**9))

    async def client():
        connection = Connection(server.port)
        while time.monotonic() < deadline:
            i = next(counter)
            name, make, right = mix[i % len(mix)]
            method, path, body, content_type = make(i)
            try:
                status, _, answer = await connection.request(method, path, body, content_type)
            except (OSError, HttpError, asyncio.TimeoutError) as e:
                failures.append(f"{name}: {type(e).__name__}: {e}")
                counts[name]["lost"] = counts[name].get("lost", 0) + 1
                continue
            counts[name][status] = counts[name].get(status, 0) + 1
            if status >= 500 or not right(status, answer):
                failures.append(f"{name}: {status} {answer[:80]!r}")
        await connection.close()

    async def sampler():
        while time.monotonic() < deadline:
            if not server.alive():
                return
            samples.append((time.monotonic() - start, server.status("VmRSS")))
            await asyncio.sleep(SAMPLE_SECONDS)

    await asyncio.gather(sampler(), *(client() for _ in range(CLIENTS)))
    healthy, idle = False, None
    if server.alive():
        idle = server.status("VmRSS")
        connection = Connection(server.port)
        try:
            status, _, body = await connection.request("GET", "/health", timeout=10)
            healthy = status == 200 and json.loads(body) == {"status": "ok"}
        except (OSError, HttpError, asyncio.TimeoutError, ValueError):
            pass
        await connection.close()
    return counts, failures, samples, idle, healthy


async def chosen_templates(port):
    """An animated template (the user's own when no built-in one is) and one with a face slot."""
    connection = Connection(port)
    _, _, body = await connection.request("GET", "/templates")
    await connection.close()
    templates = json.loads(body)["templates"]
    animated = next((t["id"] for t in templates if t["animated"]), "user:anim")
    return animated, next((t["id"] for t in templates if t.get("faces")), None)


def main():
    cli, folder, animation, avatar, seconds = sys.argv[1:6]
    seconds = float(seconds)
    animation, avatar = open(animation, "rb").read(), open(avatar, "rb").read()
    # Growth counts from the end of the first minute, once caches and arenas have filled; a short
    # run has no minute to spare, so it counts from a sixth of the way.
    settled_at = 60 if seconds >= 120 else seconds / 6
    server = Server(cli, "--workers", str(WORKERS), "--templates", folder)
    try:
        animated, face_template = asyncio.run(chosen_templates(server.port))
        mix = kinds(animated, face_template, animation, avatar)
        counts, failures, samples, idle, healthy = asyncio.run(soak(server, seconds, mix))
        alive = server.alive()
    finally:
        code = server.stop()

    print(f"serve --workers {WORKERS}, {CLIENTS} clients, {seconds:.0f} s of mixed requests "
          f"(animated template {animated}, faces in {face_template or 'none'})")
    for name, by_status in counts.items():
        line = "  ".join(f"{status}: {n}" for status, n in sorted(by_status.items(), key=str))
        print(f"  {name:<17} {line}")
    print(f"  requests            {sum(sum(c.values()) for c in counts.values())}")
    print(f"  failures            {len(failures)}  (5xx, lost connections, wrong answers)"
          + (f"; first: {failures[0]}" if failures else ""))
    if not samples:
        print("  no memory samples: the server died at once")
        return 1
    settled = next((kb for t, kb in samples if t >= settled_at), samples[-1][1])
    end = samples[-1][1]
    growth = (end - settled) / settled * 100
    minutes = {}
    for t, kb in samples:
        minutes.setdefault(int(t // 60), kb)
    print("  VmRSS each minute   " + "  ".join(f"{m}:{kb // 1024}" for m, kb in minutes.items())
          + " MB")
    print(f"  VmRSS at {settled_at:.0f} s        {settled // 1024} MB")
    print(f"  VmRSS at the end    {end // 1024} MB  (last sample under load)")
    print(f"  growth              {growth:+.1f} %  (goal at most +10 %)")
    print(f"  highest sample      {max(kb for _, kb in samples) // 1024} MB")
    if idle:
        print(f"  VmRSS once idle     {idle // 1024} MB")
    crashed = not (alive and healthy and code == 0)
    print(f"  crashes             {int(crashed)}  (alive {alive}, /health {healthy}, "
          f"exit {code})")
    return 0 if not failures and not crashed else 1


if __name__ == "__main__":
    sys.exit(main())
