#!/usr/bin/env bash
# Builds the whole program and its tests under the sanitizers and runs every test:
#   address  AddressSanitizer with UBSan, in build-asan/, with scripts/lsan.supp
#   thread   ThreadSanitizer, in build-tsan/, with scripts/tsan.supp
# Both by default. Extra arguments go to ctest (for example -R MpegAudio).
# usage: scripts/sanitize.sh [address|thread|all] [CTEST_ARGS...]   (TINTONIA_JOBS: jobs)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
which=${1:-all}
[ $# -gt 0 ] && shift
jobs=${TINTONIA_JOBS:-2}
case $which in
  address | thread | all) ;;
  *) echo "usage: $0 [address|thread|all] [CTEST_ARGS...]" >&2; exit 2 ;;
esac

"$top/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TINTONIA_AUDIO=null TINTONIA_REQUIRE_ASSERTS=1

run() {
  local build=$1 option=$2
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithAsserts "$option" -DTINTONIA_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
  (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 1800 "${@:3}")
}

status=0
if [ "$which" = address ] || [ "$which" = all ]; then
  # No strict_string_checks: libxkbcommon-x11 (under Qt's xcb platform, which the installed
  # copy's desktop test starts) copies counted, unterminated names with strndup, which is
  # correct but which strict checks read to the full count and report as an overflow.
  ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0" \
    run "$top/build-asan" -DTINTONIA_SANITIZE=ON "$@" || status=1
fi
if [ "$which" = thread ] || [ "$which" = all ]; then
  TSAN_OPTIONS="suppressions=$top/scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
    run "$top/build-tsan" -DTINTONIA_TSAN=ON "$@" || status=1
fi
exit $status
