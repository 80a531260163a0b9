#!/usr/bin/env bash
# Builds everything (installing what is missing) and starts the main program.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Brastell is a desktop window: without a display there is nothing to show it on.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'TEXT'
Brastell is a desktop program and needs a display, but neither DISPLAY nor
WAYLAND_DISPLAY is set. Ways out:
  - run this command from a desktop session (or with ssh -X), or
  - start it on a virtual display:  xvfb-run -a bash scripts/start.sh
    (Debian packages xvfb and xauth), or
  - copy a site without a window with the command line:
      bash scripts/setup.sh && build/bin/harvanta copy http://www.example.com/
TEXT
  exit 2
fi

bash "$root/scripts/setup.sh"
exec "$root/build/bin/Brastell" "$@"
