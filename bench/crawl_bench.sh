#!/usr/bin/env bash
# Times `harvanta copy` against `wget -r -l inf` and against a sequential
# keep-alive fetch of the same URL list by one curl process, on one generated
# site served by nginx on loopback, in one run. Checks that each fetched the
# same set of files, then prints a table of median wall time and peak memory.
#
#   bench/crawl_bench.sh [runs] [pages] [files]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-5}
pages=${2:-2000}
files=${3:-2000}
work=$(mktemp -d /tmp/harvanta-bench-XXXXXX)
port=$((20000 + RANDOM % 20000))
nginx_pid=""

cleanup() {
  [[ -n "$nginx_pid" ]] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

missing=()
command -v nginx >/dev/null || [[ -x /usr/sbin/nginx ]] || missing+=(nginx-light)
command -v wget >/dev/null || missing+=(wget)
command -v curl >/dev/null || missing+=(curl)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

bash "$root/scripts/setup.sh" >/dev/null
harvanta="$root/build/bin/harvanta"

echo "generating a site of $pages pages and $files files"
python3 "$root/bench/make_site.py" "$work/site" "$pages" "$files"

mkdir -p "$work/nginx/logs"
cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  keepalive_timeout 65;
  keepalive_requests 1000000;
  default_type application/octet-stream;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$port;
    root $work/site;
  }
}
CONF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
for _ in $(seq 50); do curl -fs "http://127.0.0.1:$port/" >/dev/null && break; sleep 0.1; done

origin="http://127.0.0.1:$port"
# The curl reference: every file of the site, one url/output pair each.
(cd "$work/site" && find . -type f | sed 's|^\./||' | sort) >"$work/expected.txt"
while read -r f; do
  printf 'url = "%s/%s"\noutput = "%s"\n' "$origin" "$f" "$f"
done <"$work/expected.txt" >"$work/curl.cfg"

run_tool() {  # name, output folder, command...
  local name=$1 out=$2
  shift 2
  rm -rf "$out"
  mkdir -p "$out"
  (cd "$out" && /usr/bin/time -f "%e %M" -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.err") || {
    echo "$name failed:" >&2
    cat "$work/$name.err" >&2
    exit 1
  }
  cat "$work/$name.time"
}

declare -A tree=(
  [harvanta]="harvanta-out/工程项目/site"
  [wget]="wget-out/127.0.0.1:$port"
  [curl]="curl-out"
)
declare -A times memories
for name in harvanta wget curl; do times[$name]=""; memories[$name]=""; done

for ((i = 1; i <= runs; i++)); do
  for name in harvanta wget curl; do
    case $name in
      harvanta) result=$(run_tool harvanta "$work/harvanta-out" "$harvanta" copy "$origin/" --task site --root "$work/harvanta-out/工程项目") ;;
      wget) result=$(run_tool wget "$work/wget-out" wget -q -r -l inf "$origin/") ;;
      curl) result=$(run_tool curl "$work/curl-out" curl -s --create-dirs -K "$work/curl.cfg") ;;
    esac
    times[$name]+="${result% *} "
    memories[$name]+="${result#* } "
  done
done

# Each tool must have fetched exactly the files of the site, byte for byte.
for name in harvanta wget curl; do
  (cd "$work/${tree[$name]}" && find . -type f | sed 's|^\./||' | sort) >"$work/$name.files"
  if ! diff -q "$work/expected.txt" "$work/$name.files" >/dev/null; then
    echo "$name fetched a different set of files:" >&2
    diff "$work/expected.txt" "$work/$name.files" | head -20 >&2
    exit 1
  fi
  if ! diff -r -q "$work/site" "$work/${tree[$name]}" >/dev/null; then
    echo "$name wrote files that differ from the site" >&2
    exit 1
  fi
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

echo
echo "site: $pages pages + $files files ($(wc -l <"$work/expected.txt") files, $(du -sh "$work/site" | cut -f1)), $runs runs each"
printf '| %-10s | %-16s | %-18s |\n' tool "median wall (s)" "median max RSS (KiB)"
printf '|%s|%s|%s|\n' "------------" "------------------" "--------------------"
for name in harvanta wget curl; do
  printf '| %-10s | %-16s | %-18s |\n' "$name" "$(echo "${times[$name]}" | median)" "$(echo "${memories[$name]}" | median)"
done
