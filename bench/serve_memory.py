#!/usr/bin/env python3
"""The memory of `serve` around the render of a 600-frame GIF upload.

Usage: serve_memory.py QUIPCANVAS_CLI GIF_600_FRAMES GIF_601_FRAMES
(serve_memory.sh makes the animations.)
"""
import asyncio
import json
import sys
import time

from serve_client import Connection, Server, multipart

SETTLE_SECONDS = 5
# Within this much of idle counts as back: 10 %, or a few MB on a small process.
BACK_PERCENT, BACK_MB = 10, 5


def gif_render(animation):
    meme = {"format": "gif", "captions": [{"text": "测试", "place": "bottom"}]}
    return multipart({"meme": json.dumps(meme, ensure_ascii=False).encode(),
                      "picture": ("long.gif", animation)})


async def render_watched(server, body, content_type):
    """Posts a render, sampling VmRSS meanwhile; gives (status, answer, seconds, highest kB)."""
    connection = Connection(server.port)
    highest = server.status("VmRSS")
    start = time.monotonic()
    task = asyncio.create_task(connection.request("POST", "/render", body, content_type))
    while not task.done():
        highest = max(highest, server.status("VmRSS"))
        await asyncio.sleep(0.02)
    status, _, answer = await task
    seconds = time.monotonic() - start
    await connection.close()
    return status, answer, seconds, highest


async def measure(server, long_gif, too_long_gif):
    mb = lambda kb: f"{kb / 1024:.1f} MB"
    started = server.status("VmRSS")
    connection = Connection(server.port)
    status, _, _ = await connection.request("GET", "/render/0/warm/up.png")
    await connection.close()
    if status != 200:
        print(f"  the warm-up render answered {status}")
        return False
    await asyncio.sleep(2)
    idle = server.status("VmRSS")
    print(f"  VmRSS after start              {mb(started)}")
    print(f"  VmRSS idle after a warm-up     {mb(idle)}")

    status, answer, seconds, highest = await render_watched(server, *gif_render(long_gif))
    ok = status == 200 and answer.startswith(b"GIF8")
    print(f"  600 frames: {status}, {len(answer) // 1024} KB GIF in {seconds:.1f} s")
    print(f"  peak during (VmHWM)            {mb(server.status('VmHWM'))}"
          f"  (highest sample {mb(highest)})")
    after = {}
    for wait in (1, 3, SETTLE_SECONDS):
        await asyncio.sleep(wait - sum(after))
        after[wait] = server.status("VmRSS")
    print("  VmRSS after                    "
          + "  ".join(f"{w} s: {mb(kb)}" for w, kb in after.items()))
    over = after[SETTLE_SECONDS] - idle
    back = over <= max(idle * BACK_PERCENT / 100, BACK_MB * 1024)
    print(f"  above idle after {SETTLE_SECONDS} s          {mb(over)} ({over / idle * 100:+.0f} %)"
          f"  back to idle: {'yes' if back else 'no'}")

    status, answer, _, _ = await render_watched(server, *gif_render(too_long_gif))
    reason = json.loads(answer).get("error", "") if status != 200 else ""
    print(f"  601 frames: {status} {reason}")
    # Not coming back is a figure to read, not a fault: the exit status is for wrong answers.
    return ok and status == 422


def main():
    cli, long_path, too_long_path = sys.argv[1:4]
    long_gif, too_long_gif = open(long_path, "rb").read(), open(too_long_path, "rb").read()
    server = Server(cli, "--workers", "2")
    print(f"serve --workers 2, a {len(long_gif) // 1024} KB GIF of 600 frames uploaded")
    try:
        passed = asyncio.run(measure(server, long_gif, too_long_gif))
        alive = server.alive()
    finally:
        code = server.stop()
    print(f"  server alive at the end, stopped with {code}: {alive and code == 0}")
    return 0 if passed and alive and code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
