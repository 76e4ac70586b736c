#!/usr/bin/env bash
# Configures and builds into the folder given (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
jobs=${VERSALO_JOBS:-}
if [[ -z $jobs ]]; then
    # One compiler of this code takes about half a gigabyte: start no more than free memory holds.
    jobs=$(nproc)
    avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
    mem_jobs=$((avail_kb / 600000))
    ((mem_jobs >= 1)) || mem_jobs=1
    ((mem_jobs < jobs)) && jobs=$mem_jobs
fi
cmake --build "$dir" -j "$jobs"
