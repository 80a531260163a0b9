#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the normal and the
# sanitizer trees, then runs the engine tests under ASan/UBSan and the whole
# suite in the normal build. Exit status is non-zero when any test fails.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/setup.sh" --asan || exit 1

status=0
echo "== engine tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 300 || status=1

echo "== all tests =="
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 300 || status=1
exit $status
