#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (when missing).
set -euo pipefail
packages=(build-essential clang libclang-rt-dev cmake ninja-build pkg-config libsdl2-dev libgtest-dev libgmock-dev
          libwildmidi-dev freepats espeak-ng sox xvfb xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
