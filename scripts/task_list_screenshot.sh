#!/usr/bin/env bash
# Takes docs/task_list.png: the real Brastell under Xvfb in the middle of a
# download. Its project folder holds two tasks of earlier runs, made by the
# real harvanta from a site served on loopback: one copied whole, one only
# analysed. The window lists both at start-up; the analysed one is selected
# and downloaded, and the site sends its files slowly, so that the rows show
# how far each file is and the status line counts files, bytes and speed.
#
#   scripts/task_list_screenshot.sh [build-folder]     (default: build)
#
# TASK_LIST_SHOT_OUT names another output file.
# Needs Xvfb, xdotool and ImageMagick's import (not part of the test command).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${TASK_LIST_SHOT_OUT:-$root/docs/task_list.png}
# shellcheck source=lib/screenshot_session.sh
source "$root/scripts/lib/screenshot_session.sh"

mkdir -p "$work/installation"
cp "$build/bin/Brastell" "$work/installation/Brastell"
projects="$work/installation/工程项目"

# Two sites on one server: /blog/ answers at once; the photos of /photos/ come
# in small pieces, about 256 KB a second each: small ones first, then larger
# ones of different sizes.
cat >"$work/site.py" <<'PY'
import http.server, sys, time
photos = ["spring-%02d.jpg" % i for i in range(1, 9)] + ["night-%02d.gif" % i for i in range(1, 9)]
blog = ["logo.png", "banner.jpg", "archive.zip"]
def page(folder, files):
    links = "".join('<img src="%s%s">' % (folder, f) if not f.endswith(".zip")
                    else '<a href="%s%s">zip</a>' % (folder, f) for f in files)
    return ("<html><body>%s</body></html>" % links).encode()
pages = {"/photos/": page("/photos/", photos), "/blog/": page("/blog/", blog)}
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args): pass
    def do_GET(self):
        path = self.path
        if path in pages:
            body, slow = pages[path], False
        elif path.startswith("/photos/") and path[8:] in photos:
            name = path[8:]
            kb = 300 if name.startswith("spring") else 1200 + 350 * (int(name[6:8]) - 1)
            body, slow = bytes(kb * 1024), True
        elif path.startswith("/blog/") and path[6:] in blog:
            body, slow = bytes(20 * 1024), False
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html" if path.endswith("/") else "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            if not slow:
                self.wfile.write(body)
                return
            for at in range(0, len(body), 16 * 1024):
                self.wfile.write(body[at:at + 16 * 1024])
                self.wfile.flush()
                time.sleep(1 / 16)
        except (BrokenPipeError, ConnectionResetError):
            pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
open(sys.argv[1], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
python3 "$work/site.py" "$work/port" & pids+=($!)
for _ in $(seq 50); do [[ -s "$work/port" ]] && break; sleep 0.1; done
site="http://127.0.0.1:$(cat "$work/port")"

# The earlier runs: the blog copied whole, then the photos analysed only.
"$build/bin/harvanta" copy "$site/blog/" --task 博客备份 --root "$projects" >/dev/null
sleep 1.1   # the photos' record is the newer one
"$build/bin/harvanta" analyze "$site/photos/" --task 摄影作品 --root "$projects" >/dev/null

start_display 1000x660x24
"$work/installation/Brastell" & pids+=($!)
window=$(wait_for_window "^Harvanta$")
sleep 1.5
xdotool mousemove --window "$window" 55 166 click 1   # navigation: 下载管理
sleep 0.5
xdotool mousemove --window "$window" 400 168 click 1  # the first task row: 摄影作品
sleep 0.3
xdotool mousemove --window "$window" 416 70 click 1   # 第二部：下载
sleep 5.5
xdotool mousemove 990 650   # the pointer away from the window
sleep 0.3
import -window root "$out"
echo "$out written"
