#!/usr/bin/env bash
# Wall time of `harvanta copy` beside wget2 (5 threads), wget and curl with 8 parallel transfers
# over the site's URL list, all in one hyperfine call per server, on the 2 000-page site of
# shared/bench/gen_site.py:
#   - served by nginx on loopback;
#   - served by shared/bench/delay_server.py, every answer held back 10 ms like a network.
# Then the peak memory of harvanta on the 2 000-page site and, with --scale, the time, processor
# time and peak memory of harvanta beside wget2 on sites of 10 000 and 100 000 pages, three runs
# each and how their median times grow (--scale-only: only those).
#
#   bench/parallel_bench.sh [--scale|--scale-only] [runs]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shared=$(cd "$root/../shared/bench" && pwd)
scale=false
compare_too=true
case "${1:-}" in
  --scale) scale=true; shift ;;
  --scale-only) scale=true; compare_too=false; shift ;;
esac
runs=${1:-5}

missing=()
for tool in nginx wget wget2 curl hyperfine bc; do command -v $tool >/dev/null || missing+=($tool); done
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
bash "$root/scripts/setup.sh" >/dev/null
harvanta="$root/build/bin/harvanta"

work=$(mktemp -d /tmp/harvanta-parallel-XXXXXX)
chmod 755 "$work"
nginx_port=$((20000 + RANDOM % 10000))
delay_port=$((nginx_port + 1))
delay_pid=""
cleanup() {
  BENCH_STATE_ROOT="$work" bash "$shared/serve.sh" stop "$nginx_port" >/dev/null 2>&1 || true
  [[ -n "$delay_pid" ]] && kill "$delay_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$shared/gen_site.py" "$work/site" --pages 2000 >/dev/null
BENCH_STATE_ROOT="$work" bash "$shared/serve.sh" start "$work/site" "$nginx_port" >/dev/null 2>&1
python3 "$shared/delay_server.py" "$work/site" "$delay_port" --delay-ms 10 &
delay_pid=$!
for _ in $(seq 50); do curl -fs -o /dev/null "http://127.0.0.1:$delay_port/index.html" && break; sleep 0.1; done

# curl's list: every address of the site, each to its own file.
curl_list() {  # origin
  while read -r path; do
    printf 'url = "%s%s"\noutput = "%s/curl%s"\n' "$1" "$path" "$work/out" "${path%%\?*}"
  done <"$work/site.urls"
}

compare() {  # label port
  local label=$1 origin="http://127.0.0.1:$2"
  curl_list "$origin" >"$work/curl.cfg"
  echo "== $label: $(wc -l <"$work/site.urls") addresses"
  hyperfine --runs "$runs" --warmup 1 --style basic --export-markdown "$work/$label.md" \
    --prepare "rm -rf $work/out; mkdir -p $work/out" \
    -n "harvanta copy (4 connections)" \
    "$harvanta copy $origin/ --task h --root $work/out/h" \
    -n "wget2 --max-threads=5" \
    "wget2 -q --robots=off --max-threads=5 -r -l inf -np -P $work/out/w2 $origin/" \
    -n "wget -r" \
    "wget -q -e robots=off -r -l inf -np -P $work/out/w $origin/" \
    -n "curl --parallel-max 8" \
    "curl -s --parallel --parallel-max 8 --create-dirs -K $work/curl.cfg" >/dev/null
  cat "$work/$label.md"
  # What each saves: one more run of each, kept.
  rm -rf "$work/out"
  mkdir -p "$work/out"
  "$harvanta" copy "$origin/" --task h --root "$work/out/h" >/dev/null || true
  wget2 -q --robots=off --max-threads=5 -r -l inf -np -P "$work/out/w2" "$origin/" || true
  wget -q -e robots=off -r -l inf -np -P "$work/out/w" "$origin/" || true
  curl -s --parallel --parallel-max 8 --create-dirs -K "$work/curl.cfg" || true
  for name in h w2 w curl; do
    printf '  files saved by %-4s %s\n' "$name" "$(find "$work/out/$name" -type f 2>/dev/null | wc -l)"
  done
}

if $compare_too; then
  compare nginx "$nginx_port"
  compare "delay-10ms" "$delay_port"
fi

measure() {  # pages label command...
  local pages=$1 label=$2
  shift 2
  rm -rf "$work/out"
  mkdir -p "$work/out"
  sync
  local status=0 note=""
  (cd "$work/out" && /usr/bin/time -f "%e s, %U+%S s processor, %M KiB" -o "$work/time.txt" "$@" \
    >/dev/null 2>"$work/err.txt") || status=$?
  # A run that failed says so: its time is not that of a whole copy.
  ((status == 0)) || note=" [exit status $status: $(tail -1 "$work/err.txt")]"
  echo "$label, $pages pages: $(tail -1 "$work/time.txt")$note (wall, user+system, peak resident)"
}
memory() {  # pages origin
  measure "$1" "harvanta copy" "$harvanta" copy "$2/" --task h --root "$work/out/h"
}
echo
memory 2000 "http://127.0.0.1:$nginx_port"

if $scale; then
  # Each copy of the larger sites three times, taking turns, and the median of each: a run on
  # this shared machine can take half as long again as the next.
  declare -A walls
  for pages in 10000 100000; do
    python3 "$shared/gen_site.py" "$work/site$pages" --pages "$pages" >/dev/null
    port=$((nginx_port + 2))
    BENCH_STATE_ROOT="$work" bash "$shared/serve.sh" start "$work/site$pages" "$port" >/dev/null 2>&1
    for _ in 1 2 3; do
      memory "$pages" "http://127.0.0.1:$port"
      walls[harvanta$pages]+="$(tail -1 "$work/time.txt" | cut -d' ' -f1) "
      measure "$pages" "wget2 --max-threads=5" \
        wget2 -q --robots=off --max-threads=5 -r -l inf -np -P "$work/out/w2" "http://127.0.0.1:$port/"
      walls[wget2$pages]+="$(tail -1 "$work/time.txt" | cut -d' ' -f1) "
    done
    BENCH_STATE_ROOT="$work" bash "$shared/serve.sh" stop "$port" >/dev/null 2>&1
    rm -rf "$work/site$pages"
  done
  median() { printf '%s\n' $1 | sort -n | sed -n 2p; }
  for name in harvanta wget2; do
    small=$(median "${walls[${name}10000]}")
    large=$(median "${walls[${name}100000]}")
    echo "$name median wall: 10 000 pages $small s, 100 000 pages $large s," \
      "$(echo "scale=1; $large / $small" | bc)x the time"
  done
fi
