#!/usr/bin/env bash
# Installs what is missing, builds the game and the tests twice, warnings counting as errors
# (plainly with GCC, and with AddressSanitizer + UndefinedBehaviorSanitizer with Clang), runs
# the tests of both builds and checks that the two compilers' builds agree byte for byte
# (scripts/compare_builds.sh).
#
# Each unit-test program runs once in each build, whole, its tests in an order shuffled with one
# seed for both builds: a fresh random one, printed at the start and at the end, or the one in
# QZ_TEST_SEED, which runs the tests in that order again. The end-to-end tests are one process
# each, so the order does not touch them.
#
# QZ_JOBS=N runs N compilers and N tests at a time (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QZ_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "test.sh: QZ_JOBS must be a whole number of jobs, not '$jobs'" >&2
  exit 2
fi
# GoogleTest takes seeds from 1 to 99999 (0 would make it pick one from the clock).
seed=${QZ_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
if ! [[ $seed =~ ^[1-9][0-9]{0,4}$ ]]; then
  echo "test.sh: QZ_TEST_SEED must be a whole number from 1 to 99999, not '$seed'" >&2
  exit 2
fi
seed_line="test.sh: the unit tests run shuffled with seed $seed; QZ_TEST_SEED=$seed scripts/test.sh runs them in this order again"
echo "$seed_line"
scripts/deps.sh
# New build directories use Ninja, which compiles any target's sources while others link and
# the data set is made; an existing build directory keeps the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_WERROR=ON \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=ON -DQZ_WERROR=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-asan -j"$jobs"
status=0
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
(cd build && ctest --output-on-failure -j"$jobs") || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs") || status=1
unset GTEST_SHUFFLE GTEST_RANDOM_SEED
scripts/compare_builds.sh build build-asan || status=1
echo "$seed_line"
exit $status
