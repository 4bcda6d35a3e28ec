#!/bin/sh
# One bounded fuzzing run: QARN_FUZZ_TARGET fuzzes a scratch copy of the
# seed corpus QARN_FUZZ_CORPUS for QARN_FUZZ_SECONDS. An input that fails is
# kept in the current folder as crash-*, leak-* or timeout-*.
# The random seed is fixed (QARN_FUZZ_SEED, 1), so that a test run explores
# the same inputs each time; QARN_FUZZ_SEED=0 takes a new one each run.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$QARN_FUZZ_CORPUS"/. "$work"/
"$QARN_FUZZ_TARGET" -seed="${QARN_FUZZ_SEED:-1}" -max_total_time="$QARN_FUZZ_SECONDS" -timeout=30 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$(pwd)/" "$work"
