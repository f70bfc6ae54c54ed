#!/bin/bash
# GET /health on the service in this container, with bash's own /dev/tcp so the image needs no
# HTTP client (/health needs no token). Exits 0 only on a 200 with {"status":"ok"}.
set -euo pipefail
port=${QUIPCANVAS_SERVE_PORT:-2233}
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' >&3
# The service keeps the connection open, so the answer is read by its length, not to its end.
IFS= read -r -t 5 status <&3
length=0
while IFS= read -r -t 5 line <&3 && [ "$line" != $'\r' ]; do
    case ${line,,} in content-length:*) length=${line//[^0-9]/} ;; esac
done
body=""
[ "$length" -gt 0 ] && IFS= read -r -t 5 -N "$length" body <&3
[[ $status == "HTTP/1.1 200 "* && $body == '{"status":"ok"}' ]]
