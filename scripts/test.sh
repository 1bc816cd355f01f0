#!/usr/bin/env bash
# Installs what is missing, builds the game and the tests twice, warnings counting as errors
# (plainly with GCC, and with AddressSanitizer + UndefinedBehaviorSanitizer with Clang), runs
# the tests of both builds and checks that the two compilers' builds agree byte for byte
# (scripts/compare_builds.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_WERROR=ON \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=ON -DQZ_WERROR=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-asan -j"$jobs"
status=0
(cd build && ctest --output-on-failure -j"$jobs") || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs") || status=1
scripts/compare_builds.sh build build-asan || status=1
exit $status
