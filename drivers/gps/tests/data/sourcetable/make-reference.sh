#!/bin/sh
# Makes str2str-table.txt: rtklib's str2str, as an NTRIP client asking for
# the source table (no mount point), receives table.txt from a one-shot
# caster on loopback and writes the response as it arrived.
#   sh make-reference.sh    (needs python3 and rtklib)
set -e
cd "$(dirname "$0")"
python3 - table.txt > port.tmp <<'PY' &
import socket, sys
table = open(sys.argv[1], "rb").read()
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
c, _ = s.accept()
c.recv(4096)
c.sendall(b"SOURCETABLE 200 OK\r\nServer: test\r\nContent-Type: text/plain\r\n"
          b"Content-Length: %d\r\n\r\n" % len(table) + table + b"ENDSOURCETABLE\r\n")
c.close()
PY
while [ ! -s port.tmp ]; do sleep 0.1; done
rm -f str2str-table.txt
timeout 5 str2str -in "ntrip://127.0.0.1:$(cat port.tmp)/" -out "file://$PWD/str2str-table.txt" || true
wait
rm -f port.tmp
