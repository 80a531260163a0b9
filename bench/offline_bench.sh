#!/usr/bin/env bash
# A copy to read offline: `harvanta copy --complete` beside `wget -r -l inf -np -p -k -E`, on the
# Python 3.11 HTML documentation (Debian python3.11-doc) served by nginx on loopback, each tool
# against its own freshly started server whose access log is counted. Then 20 fixed pages of each
# copy are opened from disk in headless Chromium (tests/tools/offline_check.py), which counts the
# loads that failed and the requests that went to the network.
#
#   bench/offline_bench.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/lib/nginx_logged.sh
source "$root/bench/lib/nginx_logged.sh"

missing=()
[[ -d /usr/share/doc/python3.11/html ]] || missing+=(python3.11-doc)
for tool in nginx wget curl chromium; do command -v $tool >/dev/null || missing+=($tool); done
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
bash "$root/scripts/setup.sh" >/dev/null
harvanta="$root/build/bin/harvanta"

work=$(mktemp -d /tmp/harvanta-offline-XXXXXX)
trap 'nginx_logged_stop; rm -rf "$work"' EXIT
port=$((20000 + RANDOM % 20000))
docs=/usr/share/doc/python3.11/html
origin="http://127.0.0.1:$port"

run() {  # name command...
  local name=$1
  shift
  nginx_logged_start "$docs" "$port" "$work/$name.log" "$work/nginx-$name"
  mkdir -p "$work/$name"
  (cd "$work/$name" && /usr/bin/time -f "%e" -o "$work/$name.time" "$@" >/dev/null 2>&1) || true
  nginx_logged_stop
}

run harvanta "$harvanta" copy "$origin/" --task docs --root "$work/harvanta" --complete
run wget wget -q -e robots=off -r -l inf -np -p -k -E "$origin/"

declare -A copy=([harvanta]="$work/harvanta/docs" [wget]="$work/wget/127.0.0.1:$port")
# 20 fixed pages, the same in both copies (wget -E names them as harvanta does: .html kept).
pages=(index.html contents.html glossary.html bugs.html about.html copyright.html
  library/index.html library/os.html library/functions.html library/stdtypes.html
  library/re.html library/json.html tutorial/index.html tutorial/classes.html
  reference/index.html reference/datamodel.html howto/index.html howto/logging.html
  whatsnew/3.11.html using/index.html)

printf '| %-30s | %8s | %8s | %9s | %12s | %12s |\n' tool files requests "wall (s)" "failed loads" "to network"
printf '|%s|%s|%s|%s|%s|%s|\n' "--------------------------------" "----------" "----------" "-----------" "--------------" "--------------"
for name in harvanta wget; do
  files=()
  for page in "${pages[@]}"; do files+=("${copy[$name]}/$page"); done
  report=$(python3 "$root/tests/tools/offline_check.py" "${files[@]}" || true)
  failed=$(python3 -c 'import json,sys; r=json.loads(sys.argv[1]); print(len(r.get("failed", [])) if "error" not in r else "error: "+r["error"])' "$report")
  network=$(python3 -c 'import json,sys; r=json.loads(sys.argv[1]); print(len(r.get("network", [])))' "$report")
  label=$([[ $name == harvanta ]] && echo "harvanta copy --complete" || echo "wget -r -l inf -np -p -k -E")
  printf '| %-30s | %8s | %8s | %9s | %12s | %12s |\n' "$label" \
    "$(find "${copy[$name]}" -type f ! -name .harvanta-task | wc -l)" "$(wc -l <"$work/$name.log")" \
    "$(tail -n 1 "$work/$name.time")" "$failed" "$network"
  echo "$report" | python3 -c 'import json,sys; r=json.load(sys.stdin); [print("   ", f["url"], f["error"]) for f in r.get("failed", [])[:8]]'
done
