#!/usr/bin/env bash
# Requests, error answers and files of `harvanta copy` beside `wget -r -l inf -np`, on two sites
# served by nginx on loopback, each tool against its own freshly started server whose access log
# is counted:
#   - the Python 3.11 HTML documentation (Debian python3.11-doc);
#   - the 2 000-page site of shared/bench/gen_site.py, where link_reach.py also checks that every
#     file a double-quoted src/href/background value leads to was saved byte for byte and
#     requested once.
#
#   bench/link_bench.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shared=$(cd "$root/../shared/bench" 2>/dev/null && pwd || true)
# shellcheck source=bench/lib/nginx_logged.sh
source "$root/bench/lib/nginx_logged.sh"

missing=()
[[ -d /usr/share/doc/python3.11/html ]] || missing+=(python3.11-doc)
command -v nginx >/dev/null || missing+=(nginx)
command -v wget >/dev/null || missing+=(wget)
command -v curl >/dev/null || missing+=(curl)
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
bash "$root/scripts/setup.sh" >/dev/null
harvanta="$root/build/bin/harvanta"

work=$(mktemp -d /tmp/harvanta-links-XXXXXX)
trap 'nginx_logged_stop; rm -rf "$work"' EXIT
port=$((20000 + RANDOM % 20000))

# Runs one tool against DOCROOT; leaves its log in $work/NAME.log and its copy in $work/NAME.
run() {  # name docroot command...
  local name=$1 docroot=$2
  shift 2
  nginx_logged_start "$docroot" "$port" "$work/$name.log" "$work/nginx-$name"
  mkdir -p "$work/$name"
  (cd "$work/$name" && "$@" >/dev/null 2>&1) || true
  nginx_logged_stop
}

report() {  # label name copy-folder
  local label=$1 name=$2 copy=$3
  local requests errors files
  requests=$(wc -l <"$work/$name.log")
  errors=$(awk '$1 ~ /^4/' "$work/$name.log" | wc -l)
  files=$(find "$copy" -type f ! -name .harvanta-task | wc -l)
  printf '| %-22s | %8s | %8s | %8s |\n' "$label" "$requests" "$errors" "$files"
}

header() {
  printf '| %-22s | %8s | %8s | %8s |\n' "$1" requests 4xx "files"
  printf '|%s|%s|%s|%s|\n' "------------------------" "----------" "----------" "----------"
}

origin="http://127.0.0.1:$port"

echo "== Python 3.11 documentation ($(find /usr/share/doc/python3.11/html -type f | wc -l) files)"
docs=/usr/share/doc/python3.11/html
run harvanta-docs "$docs" "$harvanta" copy "$origin/" --task docs --root "$work/harvanta-docs"
run wget-docs "$docs" wget -q -e robots=off -r -l inf -np "$origin/"
header tool
report "harvanta copy" harvanta-docs "$work/harvanta-docs/docs"
report "wget -r -l inf -np" wget-docs "$work/wget-docs/127.0.0.1:$port"
(cd "$work/wget-docs/127.0.0.1:$port" && find . -type f -name '*.html' | sort) >"$work/wget-pages"
(cd "$work/harvanta-docs/docs" && find . -type f -name '*.html' | sort) >"$work/harvanta-pages"
echo ".html pages wget saved: $(wc -l <"$work/wget-pages"); of them missing in harvanta's copy:" \
  "$(comm -23 "$work/wget-pages" "$work/harvanta-pages" | wc -l)"
comm -23 "$work/wget-pages" "$work/harvanta-pages" | head -5
(cd "$work/wget-docs/127.0.0.1:$port" && find . -type f | sort) >"$work/wget-files"
(cd "$work/harvanta-docs/docs" && find . -type f | sort) >"$work/harvanta-files"
echo "files only wget saved: $(comm -23 "$work/wget-files" "$work/harvanta-files" | tr '\n' ' ')"
echo "files only harvanta saved: $(comm -13 "$work/wget-files" "$work/harvanta-files" | tr '\n' ' ')"
echo "4xx answers: harvanta: $(awk '$1 ~ /^4/ {print $2}' "$work/harvanta-docs.log" | tr '\n' ' ')" \
  " wget: $(awk '$1 ~ /^4/ {print $2}' "$work/wget-docs.log" | tr '\n' ' ')"
ratio=$(awk -v h="$(wc -l <"$work/harvanta-docs.log")" -v w="$(wc -l <"$work/wget-docs.log")" \
  'BEGIN { printf "%.3f", h / w }')
echo "harvanta's requests / wget's: $ratio"

if [[ -n "$shared" ]]; then
  echo
  echo "== gen_site.py, 2 000 pages"
  python3 "$shared/gen_site.py" "$work/gen/site" --pages 2000 >/dev/null
  run harvanta-gen "$work/gen/site" "$harvanta" copy "$origin/" --task gen --root "$work/harvanta-gen"
  run wget-gen "$work/gen/site" wget -q -e robots=off -r -l inf -np "$origin/"
  header tool
  report "harvanta copy" harvanta-gen "$work/harvanta-gen/gen"
  report "wget -r -l inf -np" wget-gen "$work/wget-gen/127.0.0.1:$port"
  echo "site: $(python3 -c 'import json,sys; m=json.load(open(sys.argv[1])); print(m["files"], "files,", m["expected_urls"], "addresses")' "$work/gen/site.meta.json")"
  python3 "$root/bench/link_reach.py" "$work/gen/site" "$work/harvanta-gen/gen" "$work/harvanta-gen.log"
fi
