#!/usr/bin/env bash
# Builds the asan preset into build-asan/ (AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, no benchmarks) and runs the unit, GUI and integration tests there: every
# program a test starts (the app, the stand-in engine) is checked too, since they inherit the
# sanitizers' settings. Arguments go to ctest (-R 'integration' for a part).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ ! -f build-asan/CMakeCache.txt ]; then
  echo "test-sanitizers: configuring build-asan/"
  cmake --preset asan >/dev/null
fi
echo "test-sanitizers: building"
cmake --build --preset asan
# A leak, an invalid access or undefined behaviour fails the program that has it: a leak at its
# exit, the other two at once. Leaks that belong to libraries and no object of ours
# (tests/sanitizers/lsan.supp says which and why) are left out.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j "${LAT_TEST_JOBS:-2}" "$@"
