#!/usr/bin/env bash
# Installs every Debian package the project needs (only those missing), then
# configures and builds. Safe to run again: quick when everything is present.
#
#   scripts/setup.sh            packages + normal build (build/)
#   scripts/setup.sh --asan     packages + normal build + sanitizer build of the engine (build-asan/)
#   scripts/setup.sh --packages packages only
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libcurl4-openssl-dev libssl-dev zlib1g-dev libminizip-dev libpcre2-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libsodium-dev
  fonts-wqy-microhei clang libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev
  python3 chromium
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ "${1:-}" == "--packages" ]] && exit 0

configure_and_build() {
  local dir=$1
  shift
  if [[ ! -f "$root/$dir/build.ninja" ]]; then
    cmake -S "$root" -B "$root/$dir" -G Ninja "$@"
  fi
  cmake --build "$root/$dir" -j "$jobs"
}

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ "${1:-}" == "--asan" ]]; then
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DHARVANTA_SANITIZE=ON -DHARVANTA_ENGINE_ONLY=ON
fi
