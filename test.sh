#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then builds everything again
# with AddressSanitizer and UndefinedBehaviorSanitizer into build-san and runs the whole suite
# there too. ./test.sh --no-sanitize skips that second round.
set -euo pipefail
cd "$(dirname "$0")"
sanitize=1
for arg in "$@"; do
    case $arg in
        --no-sanitize) sanitize=0 ;;
        *) echo "usage: $0 [--no-sanitize]" >&2; exit 2 ;;
    esac
done
scripts/setup.sh
scripts/check_layers.py
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
if [[ $sanitize -eq 1 ]]; then
    scripts/build.sh build-san -DVERSALO_SANITIZE=ON
    # Any finding fails its test: ASan and UBSan stop the program with an error exit.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
    ctest --test-dir build-san --output-on-failure -j "$(nproc)"
fi
