#!/usr/bin/env bash
# Builds the updater's libFuzzer targets (clang, ASan + UBSan) into fuzz/out/
# and, given a number of seconds, runs each that long on a corpus that starts
# from its seed folder. Not part of the normal build or the test command.
#
#   fuzz/updater_targets.sh           build only
#   fuzz/updater_targets.sh 60        build, then run each target for 60 s
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/fuzz/out"
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root")

clang++ "${flags[@]}" -o "$out/manifest_fuzz" "$root/fuzz/manifest_fuzz.cpp" \
  "$root"/platform/{code_page,file_system,private_profile}.cpp \
  "$root"/updater/{update_manifest,manifest_operations,manifest_date,relative_path,updater_texts}.cpp

clang++ "${flags[@]}" -o "$out/unpack_fuzz" "$root/fuzz/unpack_fuzz.cpp" \
  "$root"/platform/{code_page,disk_name,file_system}.cpp \
  "$root"/updater/{unpack,relative_path,updater_texts}.cpp \
  $(pkg-config --cflags --libs minizip) -lz

seconds=${1:-}
[[ -z "$seconds" ]] && exit 0
status=0
for target in manifest_fuzz unpack_fuzz; do
  corpus="$root/fuzz/$target.corpus"
  mkdir -p "$corpus"
  echo "== $target for $seconds s =="
  "$out/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/$target-" "$corpus" "$root/fuzz/$target.in" || status=1
done
exit $status
