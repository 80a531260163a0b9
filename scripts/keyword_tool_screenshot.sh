#!/usr/bin/env bash
# Takes docs/keyword_tool.png: the real Brastell under Xvfb, its toolbox page
# with the keyword tool open after a lookup and a draw, against a keyword site
# served on loopback and named in a temporary installation's harvanta.ini.
#
#   scripts/keyword_tool_screenshot.sh [build-folder]     (default: build)
#
# KEYWORD_SHOT_OUT names another output file.
# Needs Xvfb, xdotool and ImageMagick's import (not part of the test command).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${KEYWORD_SHOT_OUT:-$root/docs/keyword_tool.png}
# shellcheck source=lib/screenshot_session.sh
source "$root/scripts/lib/screenshot_session.sh"

mkdir -p "$work/installation"
cp "$build/bin/Brastell" "$work/installation/Brastell"

# A keyword site: every search word gets the same related keywords, some with the word in front.
cat >"$work/keyword_site.py" <<'PY'
import http.server, sys, urllib.parse
words = ["网站优化", "整站下载", "网站下载工具", "关键词排名", "网站建设", "百度收录", "仿站工具",
         "网页模板下载", "站群系统", "外链建设", "长尾关键词", "网站地图", "网站备份", "镜像站点"]
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args): pass
    def do_GET(self):
        parts = [p for p in self.path.split("/") if p]
        word = urllib.parse.unquote(parts[1]) if len(parts) > 1 else ""
        rows = "".join('<tr><td><a href="/k" target="_blank" rel="nofollow">%s%s</a></td></tr>\n'
                       % (word if i % 3 == 0 else "", w) for i, w in enumerate(words))
        body = ("<html><body><table>%s</table></body></html>" % rows).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
open(sys.argv[1], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
python3 "$work/keyword_site.py" "$work/port" & pids+=($!)
for _ in $(seq 50); do [[ -s "$work/port" ]] && break; sleep 0.1; done
printf '[keywords]\naddress = http://127.0.0.1:%s/search/\n' "$(cat "$work/port")" \
  >"$work/installation/harvanta.ini"

start_display 1000x660x24
"$work/installation/Brastell" & pids+=($!)
window=$(wait_for_window "^Harvanta$")
sleep 1.5
xdotool mousemove --window "$window" 55 490 click 1   # navigation: 百宝箱
sleep 0.5
xdotool mousemove --window "$window" 205 200 click --repeat 2 --delay 80 1   # 关键字工具
tool=$(wait_for_window "关键字工具" 25)
sleep 0.5
xdotool type --window "$tool" "seo"
xdotool key --window "$tool" Return   # 获取
sleep 1.5
xdotool mousemove --window "$tool" 437 417 click 1   # the pick box
xdotool type --window "$tool" "3"
xdotool mousemove --window "$tool" 590 417 click 1   # 获取关键字
xdotool mousemove 990 650   # the pointer away from the windows
sleep 0.5
import -window root "$out"
echo "$out written"
