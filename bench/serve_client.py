"""What the serve benchmarks share: a `serve` process on a free port, its memory as /proc shows
it, and a small HTTP/1.1 client on asyncio, so the benchmarks need nothing beyond Python's own
library and the client costs little beside the renders it measures."""
import asyncio
import os
import socket
import subprocess
import tempfile
import time
import uuid


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """One `quipcanvas-cli serve` on a free loopback port, stopped with SIGTERM."""

    def __init__(self, cli, *args, env=None):
        self.port = free_port()
        # Each request logs a line; a pipe nobody reads would stop the server once it is full.
        self.log = tempfile.NamedTemporaryFile(prefix="serve-", suffix=".log")
        self.process = subprocess.Popen(
            [cli, "serve", "--listen", f"127.0.0.1:{self.port}", *args],
            stdout=subprocess.DEVNULL, stderr=self.log, env={**os.environ, **(env or {})})
        deadline = time.monotonic() + 30
        while b"listening" not in open(self.log.name, "rb").read():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("serve did not start: " + open(self.log.name).read())
            time.sleep(0.05)
        self.pid = self.process.pid

    def alive(self):
        return self.process.poll() is None

    def status(self, field):
        """A /proc/PID/status field in kB, such as VmRSS or VmHWM."""
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        raise KeyError(field)

    def stop(self):
        if self.alive():
            self.process.terminate()
        code = self.process.wait(timeout=120)
        self.log.close()
        return code


class HttpError(Exception):
    pass


class Connection:
    """One keep-alive connection; reconnects when the server has closed it."""

    def __init__(self, port):
        self.port = port
        self.reader = self.writer = None

    async def close(self):
        if self.writer:
            self.writer.close()
            try:
                await self.writer.wait_closed()
            except OSError:
                pass
        self.reader = self.writer = None

    async def request(self, method, path, body=b"", content_type=None, timeout=120):
        """Gives (status, headers with lower-case names, body)."""
        if self.writer is None:
            self.reader, self.writer = await asyncio.open_connection("127.0.0.1", self.port)
        head = [f"{method} {path} HTTP/1.1", f"Host: 127.0.0.1:{self.port}"]
        if body or method == "POST":
            head.append(f"Content-Length: {len(body)}")
        if content_type:
            head.append(f"Content-Type: {content_type}")
        self.writer.write(("\r\n".join(head) + "\r\n\r\n").encode() + body)
        try:
            return await asyncio.wait_for(self._answer(), timeout)
        except BaseException:
            await self.close()
            raise

    async def _answer(self):
        line = await self.reader.readline()
        if not line:
            raise HttpError("connection closed before an answer")
        status = int(line.split()[1])
        headers = {}
        while (line := await self.reader.readline()) not in (b"\r\n", b"\n", b""):
            name, _, value = line.decode("latin-1").partition(":")
            headers[name.strip().lower()] = value.strip()
        if "content-length" in headers:
            body = await self.reader.readexactly(int(headers["content-length"]))
        elif headers.get("transfer-encoding", "").lower() == "chunked":
            body = b""
            while size := int((await self.reader.readline()).split(b";")[0], 16):
                body += await self.reader.readexactly(size)
                await self.reader.readline()
            await self.reader.readline()
        else:
            body = await self.reader.read()
            headers["connection"] = "close"
        if headers.get("connection", "").lower() == "close":
            await self.close()
        return status, headers, body


def multipart(parts):
    """parts: name -> bytes, or (filename, bytes) for a file. Gives (body, Content-Type)."""
    boundary = uuid.uuid4().hex
    body = b""
    for name, value in parts.items():
        disposition = f'form-data; name="{name}"'
        if isinstance(value, tuple):
            disposition += f'; filename="{value[0]}"'
            value = value[1]
        body += (f"--{boundary}\r\nContent-Disposition: {disposition}\r\n\r\n").encode()
        body += value + b"\r\n"
    body += f"--{boundary}--\r\n".encode()
    return body, f"multipart/form-data; boundary={boundary}"


def png_size(data):
    """(width, height) of a PNG, or None when the bytes are not one."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n") or data[12:16] != b"IHDR":
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def percentile(sorted_values, p):
    """Nearest-rank percentile of an already sorted list."""
    if not sorted_values:
        return float("nan")
    rank = max(1, -(-len(sorted_values) * p // 100))
    return sorted_values[int(rank) - 1]
