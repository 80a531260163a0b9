#!/usr/bin/env bash
# Builds the Debian package harvanta_<version>_amd64.deb: installs what is
# missing, builds the programs (build/), then lets CPack make the package in
# build/packages/. Prints the package's path.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
rm -rf "$root/build/packages"
cpack --config "$root/build/CPackConfig.cmake" -B "$root/build/packages" >"$root/build/cpack.log" 2>&1 || {
  cat "$root/build/cpack.log"
  exit 1
}
ls "$root"/build/packages/harvanta_*_amd64.deb
