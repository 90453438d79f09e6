#!/usr/bin/env bash
# One fuzz target's test: `fuzz` runs it for SECONDS from its corpus (which it first runs whole),
# `replay` runs the seeds, the pack's files and the kept regression inputs once each, without
# mutation (the inputs found by earlier runs are left to `fuzz`, so the replay costs the same
# however long the build folder has been fuzzing).
# Usage: run_target.sh fuzz|replay BINARY NAME SECONDS BUILD_DIR "PACK_GLOBS"
# The corpus is the inputs found by earlier runs (BUILD_DIR/fuzz-runs/corpus/NAME, where new ones
# go), the hand-made seeds (fuzz/seeds/NAME), the kept regression inputs (fuzz/regressions/NAME)
# and the files of the built pack that match PACK_GLOBS. A crash leaves its input in
# BUILD_DIR/fuzz-runs/findings/: keep it under fuzz/regressions/NAME once its cause is fixed.
set -euo pipefail
mode=$1 binary=$2 name=$3 seconds=$4 build=$5 globs=${6:-}
here=$(cd "$(dirname "$0")" && pwd)

work=$build/fuzz-runs/corpus/$name
pack=$build/fuzz-runs/pack-seeds/$name
findings=$build/fuzz-runs/findings
mkdir -p "$work" "$pack" "$findings"
# The pack changes with its sources: take its files afresh each time.
find "$pack" -mindepth 1 -delete
for glob in $globs; do
  find "$build/assets" -maxdepth 1 -type f -name "$glob" -exec cp -t "$pack" {} +
done
dirs=("$pack")
for d in "$here/seeds/$name" "$here/regressions/$name"; do
  [ -d "$d" ] && dirs+=("$d")
done
# New inputs go to the first folder.
if [ "$mode" = fuzz ]; then dirs=("$work" "${dirs[@]}"); fi

# Leak checks stay on; the timeout only catches a hang, never a slow machine.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
common=(-timeout=120 -rss_limit_mb=4096 -artifact_prefix="$findings/$name-" -print_final_stats=1)
# Words of the input's format help the mutations past the first checks.
[ -f "$here/dicts/$name.dict" ] && common+=(-dict="$here/dicts/$name.dict")
case $mode in
  fuzz)
    # A seed of its own each run (GLIMMORA_FUZZ_SEED=N repeats one; the corpus it starts from
    # counts too, so a replay uses the same build folder).
    seed=${GLIMMORA_FUZZ_SEED:-$(( $(od -An -N4 -tu4 /dev/urandom) % 2147483646 + 1 ))}
    echo "fuzz.$name: seed $seed (GLIMMORA_FUZZ_SEED=$seed fuzzes this way again)"
    run=(-max_total_time="$seconds" -seed="$seed")
    ;;
  replay) run=(-runs=0) ;;
  *)
    echo "usage: $0 fuzz|replay BINARY NAME SECONDS BUILD_DIR PACK_GLOBS" >&2
    exit 2
    ;;
esac
# The target's scratch files, in memory where possible; gone afterwards, also after a crash.
shm=/dev/shm
[ -w "$shm" ] || shm=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$shm/glimmora-fuzz-$name-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
GLIMMORA_FUZZ_SCRATCH=$scratch "$binary" "${common[@]}" "${run[@]}" "${dirs[@]}"
