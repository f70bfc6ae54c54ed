#!/bin/bash
# GET /health on the service in this container, with bash's own /dev/tcp so the image needs no
# HTTP client. /health wants the token as every request does: it is sent when the file the
# service reads it from (/run/secrets/quipcanvas-token unless QUIPCANVAS_TOKEN_FILE says) is
# there. Exits 0 only on a 200 with {"status":"ok"}.
set -euo pipefail
port=${QUIPCANVAS_SERVE_PORT:-2233}
token=${QUIPCANVAS_TOKEN_FILE:-/run/secrets/quipcanvas-token}
auth=""
if [ -r "$token" ]; then
    auth="Authorization: Bearer $(tr -d '[:space:]' <"$token")"$'\r\n'
fi
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n%s\r\n' "$auth" >&3
# The service keeps the connection open, so the answer is read by its length, not to its end.
IFS= read -r -t 5 status <&3
length=0
while IFS= read -r -t 5 line <&3 && [ "$line" != $'\r' ]; do
    case ${line,,} in content-length:*) length=${line//[^0-9]/} ;; esac
done
body=""
[ "$length" -gt 0 ] && IFS= read -r -t 5 -N "$length" body <&3
[[ $status == "HTTP/1.1 200 "* && $body == '{"status":"ok"}' ]]
