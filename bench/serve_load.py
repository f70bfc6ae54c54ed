#!/usr/bin/env python3
"""Throughput of `serve --workers 2` under 32 clients against one `render` process a request.

Usage: serve_load.py QUIPCANVAS_CLI TEMPLATE_FOLDER NAME REQUESTS CLI_REQUESTS
(serve_load.sh makes the folder and its picture; see there for why 503s are retried.)
"""
import asyncio
import os
import sys
import tempfile
import time
import urllib.parse

from serve_client import Connection, HttpError, Server, percentile, png_size

CLIENTS = 32
WORKERS = 2
SIZE = (400, 400)
MAX_TRIES = 60


def captions(i):
    return f"第{i}次", "bottom text"


async def load(port, name, requests):
    todo = iter(range(requests))
    latencies, answered, retried, errors = [], [], 0, []

    async def client():
        nonlocal retried
        connection = Connection(port)
        for i in todo:
            top, bottom = (urllib.parse.quote(t) for t in captions(i))
            path = f"/render/user:{name}/{top}/{bottom}.png"
            start = time.monotonic()
            for _ in range(MAX_TRIES):
                tried = time.monotonic()
                try:
                    status, headers, body = await connection.request("GET", path)
                except (OSError, HttpError, asyncio.TimeoutError) as e:
                    errors.append(f"{type(e).__name__}: {e}")
                    break
                if status == 503:
                    retried += 1
                    await asyncio.sleep(float(headers.get("retry-after", "1")))
                    continue
                if status != 200 or png_size(body) != SIZE:
                    errors.append(f"{status} {png_size(body)}")
                    break
                latencies.append(time.monotonic() - start)
                answered.append(time.monotonic() - tried)
                break
            else:
                errors.append(f"still 503 after {MAX_TRIES} tries")
        await connection.close()

    start = time.monotonic()
    await asyncio.gather(*(client() for _ in range(CLIENTS)))
    return time.monotonic() - start, sorted(latencies), sorted(answered), retried, errors


async def cli_baseline(cli, picture, requests):
    """The same memes, one `render` process each, WORKERS at a time."""
    gate = asyncio.Semaphore(WORKERS)
    wrong = []

    async def one(i, folder):
        out = os.path.join(folder, f"{i}.png")
        top, bottom = captions(i)
        async with gate:
            process = await asyncio.create_subprocess_exec(
                cli, "render", "--picture", picture, "--top", top, "--bottom", bottom, "-o", out,
                stdout=asyncio.subprocess.DEVNULL, stderr=asyncio.subprocess.DEVNULL)
            code = await process.wait()
        if code != 0:
            wrong.append(i)
            return
        with open(out, "rb") as f:
            if png_size(f.read(32)) != SIZE:
                wrong.append(i)

    with tempfile.TemporaryDirectory() as folder:
        start = time.monotonic()
        await asyncio.gather(*(one(i, folder) for i in range(requests)))
        return time.monotonic() - start, wrong


def main():
    cli, folder, name, requests, cli_requests = sys.argv[1:6]
    requests, cli_requests = int(requests), int(cli_requests)
    picture = next(os.path.join(folder, f) for f in os.listdir(folder) if f.startswith(name))
    server = Server(cli, "--workers", str(WORKERS), "--templates", folder)
    try:
        # One render first, so start-up (fonts, the first thread) is not in the figures.
        asyncio.run(load(server.port, name, 1))
        seconds, latencies, answered, retried, errors = asyncio.run(
            load(server.port, name, requests))
        alive = server.alive()
    finally:
        code = server.stop()
    served = len(latencies) / seconds
    print(f"serve --workers {WORKERS}, {CLIENTS} clients, {requests} requests of a "
          f"{SIZE[0]}×{SIZE[1]} PNG meme")
    print(f"  errors               {len(errors)}" + (f"  (first: {errors[0]})" if errors else ""))
    print(f"  503 answers retried  {retried}")
    print(f"  latency p50 / p99    {percentile(latencies, 50) * 1000:.0f} / "
          f"{percentile(latencies, 99) * 1000:.0f} ms (first try to answer, waits included)")
    print(f"  answered try alone   {percentile(answered, 50) * 1000:.0f} / "
          f"{percentile(answered, 99) * 1000:.0f} ms")
    print(f"  throughput           {served:.1f} requests/s")
    print(f"  server alive at the end, stopped with {code}: {alive and code == 0}")

    cli_seconds, wrong = asyncio.run(cli_baseline(cli, picture, cli_requests))
    by_cli = cli_requests / cli_seconds
    print(f"render, one process a request, {WORKERS} at a time, {cli_requests} requests")
    print(f"  errors               {len(wrong)}")
    print(f"  throughput           {by_cli:.1f} requests/s")
    print(f"serve / render         {served / by_cli:.2f}×")
    return 0 if not errors and not wrong and alive and code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
