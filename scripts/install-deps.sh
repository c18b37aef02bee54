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
# npm packages the tests use as oracles, installed into one fixed folder
# (the tests look there, or in $TINTONIA_NODE_ORACLES).
node_oracles=/usr/local/lib/tintonia-oracles
npm_wanted=(colorjs.io@0.7.1)

install_npm_oracles() {
  local missing_npm=()
  for package in "${npm_wanted[@]}"; do
    [[ -f $node_oracles/node_modules/${package%@*}/package.json ]] || missing_npm+=("$package")
  done
  ((${#missing_npm[@]} == 0)) && return 0
  echo "Installing npm oracles into $node_oracles: ${missing_npm[*]}"
  local sudo_npm=""
  if [[ $(id -u) -ne 0 ]]; then sudo_npm="sudo"; fi
  # Debian's nodejs comes without npm; other builds of node carry their own.
  if ! command -v npm > /dev/null; then
    DEBIAN_FRONTEND=noninteractive $sudo_npm apt-get install -y --no-install-recommends npm
  fi
  $sudo_npm mkdir -p "$node_oracles"
  $sudo_npm npm install --prefix "$node_oracles" --no-audit --no-fund "${missing_npm[@]}"
}
trap install_npm_oracles EXIT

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
