#!/usr/bin/env bash
# Installs what is missing, builds what playing needs (the game, the launcher and its sound
# set-up programs, the data set; no test, tool or benchmark) and starts the game from its game
# directory.
#
# The build directory is the one scripts/test.sh builds everything in, configured with the same
# generator, compiler and options: a later test run builds only what playing left out, and a
# later play after the tests builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_WERROR=ON \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j"$(nproc)" --target play
cd build/game
if [ -x ./qzlaunch ]; then exec ./qzlaunch; else exec ./qz "$@"; fi
