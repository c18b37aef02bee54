#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# The build is optimised with assertions on (RelWithAsserts), and every oracle
# test must run: a missing reference tool fails its test instead of skipping it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh"
# Warnings stop the build only where asked (CI sets TINTONIA_WERROR=ON).
"$top/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithAsserts -DTINTONIA_WERROR="${TINTONIA_WERROR:-OFF}"
build=${TINTONIA_BUILD_DIR:-$top/build}
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TINTONIA_AUDIO=null
export TINTONIA_REQUIRE_ORACLES=1 TINTONIA_REQUIRE_ASSERTS=1
cd "$build"
ctest --output-on-failure -j "${TINTONIA_JOBS:-2}" --timeout 600
