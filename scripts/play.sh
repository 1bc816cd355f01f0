#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from its game directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build/game
if [ -x ./qzlaunch ]; then exec ./qzlaunch; else exec ./qz "$@"; fi
