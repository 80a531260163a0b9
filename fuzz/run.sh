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

# target -> the sources it needs besides itself, then any libraries after "--".
declare -A needs=(
  [base64_decode_fuzz]="textutil/base64.cpp"
  [utf8_unescape_fuzz]="textutil/url_escape.cpp textutil/code_page.cpp platform/code_page.cpp"
  [gbk_conversion_fuzz]="platform/code_page.cpp"
  [extract_links_fuzz]="crawler/extract_links.cpp crawler/site_address.cpp http/request_target.cpp
    textutil/uri_reference.cpp"
  [robots_rules_fuzz]="crawler/robots_rules.cpp"
  [complete_scan_fuzz]="crawler/complete_scan.cpp crawler/css_links.cpp crawler/scan_text.cpp
    crawler/link_rewrite.cpp textutil/uri_reference.cpp"
  [local_path_fuzz]="crawler/local_disk.cpp crawler/url_helpers.cpp crawler/address_list.cpp
    crawler/site_address.cpp http/request_target.cpp textutil/uri_reference.cpp
    platform/code_page.cpp platform/disk_name.cpp platform/file_system.cpp"
  [manifest_fuzz]="platform/code_page.cpp platform/file_system.cpp platform/private_profile.cpp
    updater/update_manifest.cpp updater/manifest_operations.cpp updater/manifest_date.cpp
    updater/relative_path.cpp updater/updater_texts.cpp"
  [unpack_fuzz]="platform/code_page.cpp platform/disk_name.cpp platform/file_system.cpp
    updater/unpack.cpp updater/relative_path.cpp updater/updater_texts.cpp -- $(pkg-config --libs minizip) -lz"
)
targets=("$@")
((${#targets[@]})) || targets=("${!needs[@]}")

for t in "${targets[@]}"; do
  src=() libs=() after=false
  for s in ${needs[$t]}; do
    if [[ $s == -- ]]; then after=true; elif $after; then libs+=("$s"); else src+=("$root/$s"); fi
  done
  echo "== $t: building"
  # shellcheck disable=SC2086
  clang++ "${flags[@]}" "$root/fuzz/$t.cpp" "${src[@]}" $pcre "${libs[@]}" -o "$out/$t"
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
