#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   fuzz/run.sh [seconds per target] [target ...]
# Seeds live in fuzz/<target>.in/ (when present); crash reproducers that
# libFuzzer writes go to fuzz/out/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
out="$root/fuzz/out"
mkdir -p "$out"

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root")
pcre=$(pkg-config --cflags --libs libpcre2-8)

# target -> sources it needs besides itself
declare -A sources=(
  [base64_decode_fuzz]="textutil/base64.cpp"
  [utf8_unescape_fuzz]="textutil/url_escape.cpp textutil/code_page.cpp platform/code_page.cpp"
  [gbk_conversion_fuzz]="platform/code_page.cpp"
  [extract_links_fuzz]="crawler/extract_links.cpp"
  [local_path_fuzz]="crawler/local_disk.cpp crawler/url_helpers.cpp crawler/folded_text_list.cpp platform/code_page.cpp platform/file_system.cpp"
)
# Targets added by other modules declare their sources in fuzz/<target>.sources.
for f in "$root"/fuzz/*.sources; do
  [[ -e "$f" ]] || continue
  name=$(basename "$f" .sources)
  sources[$name]=$(grep -v '^#' "$f" | tr '\n' ' ')
done
declare -A libs=(
  [base64_decode_fuzz]=""
  [utf8_unescape_fuzz]=""
  [gbk_conversion_fuzz]=""
  [extract_links_fuzz]=""
  [local_path_fuzz]=""
)
for f in "$root"/fuzz/*.libs; do
  [[ -e "$f" ]] || continue
  libs[$(basename "$f" .libs)]=$(grep -v '^#' "$f" | tr '\n' ' ')
done

targets=("$@")
((${#targets[@]})) || targets=("${!sources[@]}")

for t in "${targets[@]}"; do
  src=()
  for s in ${sources[$t]}; do src+=("$root/$s"); done
  echo "== $t: building"
  # shellcheck disable=SC2086
  clang++ "${flags[@]}" "$root/fuzz/$t.cpp" "${src[@]}" $pcre ${libs[$t]:-} -o "$out/$t"
  corpus="$root/fuzz/$t.corpus"
  mkdir -p "$corpus"
  seeds=()
  [[ -d "$root/fuzz/$t.in" ]] && seeds+=("$root/fuzz/$t.in")
  echo "== $t: running ${seconds}s"
  (cd "$out" && "./$t" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}" 2>&1 |
    grep -E 'stat::number_of_executed_units|stat::peak_rss|ERROR|SUMMARY|Done' || true)
  if compgen -G "$out/crash-*" >/dev/null || compgen -G "$out/leak-*" >/dev/null ||
    compgen -G "$out/timeout-*" >/dev/null; then
    echo "== $t: FINDINGS in $out" >&2
    exit 1
  fi
done
