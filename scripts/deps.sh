#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing, and
# those named as arguments: the test libraries (libgtest-dev, libgmock-dev,
# libbenchmark-dev) only for the scripts that build the tests or benchmarks.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in cmake ninja-build g++ file pkgconf libcairo2-dev libsixel-dev libmseed-dev nlohmann-json3-dev "$@"; do
  have_pkg "$p" || need+=("$p")
done
[ ${#need[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
else
  echo "missing packages: ${need[*]} (install them with apt-get install ${need[*]})" >&2
  exit 1
fi
