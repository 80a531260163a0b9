#!/usr/bin/env bash
# Builds everything (installing what is missing) and starts the main program.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"

program="$root/build/bin/Brastell"
if [[ ! -x "$program" ]]; then
  echo "The main program Brastell is not built yet: its window is still being written." >&2
  echo "The command-line front end and the tests are available (see README.md)." >&2
  exit 1
fi
exec "$program" "$@"
