#!/usr/bin/env bash
# Installs the Debian package on this machine, starts Brastell under Xvfb
# from its desktop entry's Exec line as a normal user, copies a small site
# served on 127.0.0.1 with the installed `harvanta copy` as that user, checks
# that the files land below the user's $XDG_DATA_HOME/Harvanta/工程项目,
# then removes the package and checks that nothing is left in /opt/harvanta.
#
#   scripts/package_smoke.sh [package.deb]    (as root; builds the package when none is given)
#
# Not part of the test command: it installs into the real system and makes a
# user account (harvanta-smoke) for the run, which it removes again.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
user=harvanta-smoke
task=smoke
[[ $(id -u) -eq 0 ]] || { echo "package_smoke: run as root (it installs the package)"; exit 2; }

deb=${1:-}
if [[ -z "$deb" ]]; then
  deb=$(bash "$root/scripts/package.sh" | tail -1)
fi
deb=$(realpath "$deb")
echo "== package: $deb"

export DEBIAN_FRONTEND=noninteractive
missing=()
for p in xvfb xauth xdotool; do
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then apt-get install -y -qq --no-install-recommends "${missing[@]}"; fi

work=$(mktemp -d)
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  if id "$user" >/dev/null 2>&1; then userdel -r "$user" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== install"
dpkg -i "$deb" || apt-get install -f -y -qq --no-install-recommends
dpkg -s harvanta | grep -E '^(Status|Version):'
[[ -w /opt/harvanta ]] && echo "(root may write /opt/harvanta; the user below may not)"

id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
as_user() { runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
as_user test ! -w /opt/harvanta && echo "$user cannot write /opt/harvanta"

# Starts a desktop entry's Exec line under Xvfb as the user, waits for the
# window titled $2, and says whether the program was still running after it.
cat >"$work/start.sh" <<'SCRIPT'
read -ra command <<<"$1"
"${command[@]}" >/tmp/harvanta-smoke-start.log 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name "^$2\$" | head -1)
sleep 2
if kill -0 $pid 2>/dev/null; then alive=yes; else alive=no; fi
echo "window=$window alive=$alive"
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit 0
SCRIPT
chmod 755 "$work" "$work/start.sh"
start_entry() {
  local entry=$1 title=$2
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$entry")
  echo "Exec=$exec_line"
  local result
  result=$(as_user xvfb-run -a bash "$work/start.sh" "$exec_line" "$title")
  echo "$result"
  if [[ "$result" != *"window="[0-9]*" alive=yes"* ]]; then
    echo "FAIL: no window '$title' from $entry, or the program ended by itself"
    cat /tmp/harvanta-smoke-start.log
    exit 1
  fi
}

echo "== start Brastell from its desktop entry"
start_entry invalid.harvanta.Brastell.desktop Harvanta
echo "== start the keyword tool from its desktop entry"
start_entry invalid.harvanta.KeywordTool.desktop 关键字工具

echo "== copy a loopback site with the installed harvanta"
site="$work/site"
mkdir -p "$site/img"
printf '<html><body><a href="page.html">page</a><img src="img/logo.png"></body></html>' >"$site/index.html"
printf '<html><body><a href="index.html">home</a></body></html>' >"$site/page.html"
printf '\x89PNG\r\n\x1a\nsmoke' >"$site/img/logo.png"
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 50); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || { echo "FAIL: the site server did not start"; exit 1; }
echo "site: http://127.0.0.1:$port/"
(cd /tmp && as_user harvanta copy "http://127.0.0.1:$port/" --task "$task") | tail -4
project="$home/.local/share/Harvanta/工程项目/$task"
for file in index.html page.html img/logo.png; do
  [[ -f "$project/$file" ]] || { echo "FAIL: $project/$file missing"; exit 1; }
done
cmp -s "$site/img/logo.png" "$project/img/logo.png" || { echo "FAIL: logo.png differs"; exit 1; }
echo "files below $project:"
(cd "$project" && find . -type f | sort)
[[ ! -e /opt/harvanta/工程项目 ]] || { echo "FAIL: a project folder appeared in /opt/harvanta"; exit 1; }

echo "== remove"
dpkg -r harvanta >/dev/null
for path in /opt/harvanta /usr/bin/harvanta /usr/bin/harvanta-publish \
  /usr/share/applications/invalid.harvanta.Brastell.desktop \
  /usr/share/metainfo/invalid.harvanta.Brastell.metainfo.xml; do
  if [[ -e "$path" || -L "$path" ]]; then
    echo "FAIL: $path is left after removal"
    ls -la "$path"
    exit 1
  fi
done
echo "nothing left in /opt/harvanta"
echo "package smoke test passed"
