#!/usr/bin/env bash
# Takes docs/tolvane.png: the real Tolvane in its file phase, under Xvfb,
# updating a temporary installation from a release served on loopback by a
# deliberately slow ranged server (so the phase lasts long enough to be seen).
#
#   scripts/tolvane_screenshot.sh [build-folder]     (default: build)
#
# TOLVANE_SHOT_STAGE=start|list|files (default files) picks the moment,
# TOLVANE_SHOT_OUT another output file, TOLVANE_SHOT_DELAY the seconds into
# the file phase.
#
# Needs Xvfb, xdotool and ImageMagick's import (not part of the test command).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/screenshot_session.sh
source "$root/scripts/lib/screenshot_session.sh"

publish="$build/bin/harvanta-publish"
old="$work/old" new="$work/new" served="$work/server" install="$work/installation"
mkdir -p "$old/lib" "$new/lib" "$install"

# Release 40.17.1326 (installed) and 40.18.0 (served).
make_file() { head -c "$2" /dev/urandom >"$1"; }
for r in "$old" "$new"; do
  echo "unchanged" >"$r/readme.txt"
  touch -d "2012-04-04 16:36:32" "$r/readme.txt"
done
make_file "$old/Brastell" 900000; make_file "$old/lib/libharvanta_core.so" 700000
make_file "$old/帮助文档.chm" 300000; make_file "$old/Vemtaro" 200000
cp "$old/Vemtaro" "$new/Vemtaro"
for f in Brastell lib/libharvanta_core.so 帮助文档.chm Vemtaro; do touch -d "2012-04-04 16:36:32" "$old/$f"; done
touch -d "2012-04-04 16:36:32" "$new/Vemtaro"
make_file "$new/Brastell" 960000; make_file "$new/lib/libharvanta_core.so" 2400000
make_file "$new/帮助文档.chm" 420000; make_file "$new/lib/skin.dat" 150000
for f in Brastell lib/libharvanta_core.so 帮助文档.chm lib/skin.dat; do touch -d "2013-01-02 09:30:00" "$new/$f"; done

key=$("$publish" keygen "$work/release.key" | sed -n 's/^public_key=//p')
"$publish" publish --key "$work/release.key" --version 40.17.1326 "$old" "$work/old-server" >/dev/null
"$publish" publish --key "$work/release.key" --version 40.18.0 "$new" "$served" >/dev/null
cp -a "$old/." "$install/"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("up.dat", sys.argv[2])' \
  "$work/old-server/up.dat.zip" "$install"
cp "$build/bin/Tolvane" "$install/Tolvane"

# A ranged server that takes its time over every block.
cat >"$work/slow_range_server.py" <<'PY'
import http.server, os, re, sys, time, urllib.parse
folder, port_file = sys.argv[1], sys.argv[2]
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args): pass
    def do_GET(self):
        path = os.path.join(folder, urllib.parse.unquote(self.path.lstrip("/")))
        if not os.path.isfile(path):
            self.send_response(404, "Not Found"); self.send_header("Content-Length", "0"); self.end_headers(); return
        data = open(path, "rb").read()
        m = re.match(r"bytes=(\d+)-(\d+)", self.headers.get("Range", ""))
        first, last = (int(m.group(1)), int(m.group(2))) if m else (0, len(data) - 1)
        if first >= len(data):
            self.send_response(416); self.send_header("Content-Range", "bytes */%d" % len(data))
            self.send_header("Content-Length", "0"); self.end_headers(); return
        last = min(last, len(data) - 1)
        time.sleep(0.12)
        self.send_response(206)
        self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, len(data)))
        self.send_header("Content-Length", str(last - first + 1)); self.end_headers()
        self.wfile.write(data[first:last + 1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
open(port_file, "w").write(str(server.server_address[1]))
server.serve_forever()
PY
python3 "$work/slow_range_server.py" "$served" "$work/port" & pids+=($!)
for _ in $(seq 50); do [[ -s "$work/port" ]] && break; sleep 0.1; done
printf '[updater]\r\nbase_address=http://127.0.0.1:%s/\r\npublic_key=%s\r\nnetwork_test_host=localhost\r\n' \
  "$(cat "$work/port")" "$key" >"$install/tolvane.ini"

start_display 560x400x24
"$install/Tolvane" & pids+=($!)
window=$(wait_for_window "Harvanta")
sleep 1
stage=${TOLVANE_SHOT_STAGE:-files}
out=${TOLVANE_SHOT_OUT:-$root/docs/tolvane.png}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
if [[ $stage != start ]]; then
  click 285 261   # Next: list phase
  sleep 3
fi
if [[ $stage == files ]]; then
  click 285 261   # Next: file phase
  sleep "${TOLVANE_SHOT_DELAY:-13}"
fi
xdotool mousemove 550 390  # the pointer away from the window
sleep 0.5
import -window "$window" "$out"
echo "$out written"
