#!/usr/bin/env bash
# Checks that two builds of the project (made with different compilers) agree byte for byte:
# the data sets their builds wrote (BUILD_DIR/dataset: the generator's files and the movies),
# the 3-D scenes render_scene draws from them, and a four-minute combat flight flown by the
# first build's test pilot and played back by the second build's qz (every screenshot, the
# captured sound and every file the game writes). The scenes and the flight run side by side.
#
#   scripts/compare_builds.sh BUILD_DIR_A BUILD_DIR_B
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR_A BUILD_DIR_B" >&2
  exit 2
fi
a=$(realpath "$1")
b=$(realpath "$2")
for build in "$a" "$b"; do
  if [ ! -d "$build/dataset" ]; then
    echo "compare_builds: $build has no data set; build it first" >&2
    exit 2
  fi
done
work=$(mktemp -d /tmp/qz_compare_XXXXXX)
# Stops the side-by-side runs when it stops early.
trap 'jobs -p | xargs -r kill 2>/dev/null; wait; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
export ASAN_OPTIONS=detect_leaks=0
status=0

differ() {
  echo "compare_builds: $1 differ between $a and $b:" >&2
  diff -rq "${@:2}" >&2 || true
  status=1
}

# Each build draws the scenes from its own data set.
scenes() {
  local build=$1 side=$2
  mkdir "$work/scenes_$side"
  "$build/tools/render3d/render_scene" "$work/scenes_$side" "$build/dataset" >"$work/scenes_$side.log" 2>&1
}

# The flight: A's pilot writes its inputs as a script, B's qz plays them back. The pilot's
# own verdict is the end-to-end tests' business; here only the two runs' files count.
flight_a=$work/flight_a
flight_b=$work/flight_b
flight() {
  cp -r "$a/dataset" "$flight_a"
  cp -r "$b/dataset" "$flight_b"
  printf '\002\000\000\000\001\000\000\000' >"$flight_a/DRIVERS.CFG"   # digital sound
  (cd "$flight_a" && QZ_AUDIO_OUT=flight.wav "$a/tools/test_pilot/qz_pilot" combat-strike pilot_script.txt \
     >pilot.log 2>&1) || true
  cp "$flight_a/DRIVERS.CFG" "$flight_a/config.dat" "$flight_b/"
  cp "$flight_a/pilot_script.txt" "$flight_b/script.txt"
  (cd "$flight_b" && QZ_HOST=headless QZ_SCRIPT=script.txt QZ_AUDIO_OUT=flight.wav "$b/game/qz" >qz.log 2>&1)
}

scenes "$a" a & scenes_a=$!
scenes "$b" b & scenes_b=$!
flight & flight_pid=$!

diff -rq "$a/dataset" "$b/dataset" >/dev/null || differ "the data sets" "$a/dataset" "$b/dataset"

for side in a b; do
  pid_name=scenes_$side
  if ! wait "${!pid_name}"; then
    echo "compare_builds: render_scene of ${!side} failed:" >&2
    cat "$work/scenes_$side.log" >&2
    status=1
  fi
done
diff -rq "$work/scenes_a" "$work/scenes_b" >/dev/null || differ "the 3-D scenes" "$work/scenes_a" "$work/scenes_b"

if ! wait $flight_pid; then
  echo "compare_builds: the flight failed; $b/game/qz said:" >&2
  cat "$flight_b/qz.log" >&2 || true
  status=1
fi
shots=$(grep -c ' screenshot ' "$flight_a/pilot_script.txt" || true)
if [ "${shots:-0}" -eq 0 ] || [ ! -s "$flight_a/flight.wav" ]; then
  echo "compare_builds: the pilot's flight took no screenshot or captured no sound:" >&2
  cat "$flight_a/pilot.log" >&2 || true
  status=1
fi
exclude=(-x pilot_script.txt -x pilot.log -x script.txt -x qz.log)
diff -rq "${exclude[@]}" "$flight_a" "$flight_b" >/dev/null ||
  differ "the combat flight's files" "${exclude[@]}" "$flight_a" "$flight_b"

[ $status -eq 0 ] && echo "compare_builds: data set, scenes and flight ($shots screenshots, sound) identical"
exit $status
