#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing;
# with --fuzz also those of scripts/packages-fuzz.txt (the fuzzing toolchain).
# Does nothing, quickly, and needs no sudo, when every one is present.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lists=("$here/packages.txt")
for arg in "$@"; do
  case $arg in
    --fuzz) lists+=("$here/packages-fuzz.txt") ;;
    *) echo "usage: $0 [--fuzz]" >&2; exit 2 ;;
  esac
done
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${lists[@]}" | grep -v '^$')

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
