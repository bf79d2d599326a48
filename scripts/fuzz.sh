#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang, AddressSanitizer) and runs each one for a
# bounded time from its seed corpus in fuzz/corpus/<target>/. New inputs go to a scratch
# folder, so the seeds stay as committed. A finding fails the script and leaves the crashing
# input in build/fuzz/findings/<target>/.
#   FUZZ_SECONDS  seconds per target (default 60)
#   FUZZ_JOBS     parallel fuzzing workers per target (default 1)
#   FUZZ_TARGETS  the targets to run, blank-separated (default all)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-1}"
targets=(fuzz_describe_bss fuzz_scan_list wlanprofile_fuzz fuzz_scenario fuzz_ini_text
         fuzz_resource_script)
if [ -n "${FUZZ_TARGETS:-}" ]; then read -r -a targets <<<"${FUZZ_TARGETS}"; fi

cmake --preset fuzz >/dev/null
ninja -C build/fuzz "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  scratch="build/fuzz/corpus-run/${target}"
  findings="build/fuzz/findings/${target}"
  mkdir -p "${scratch}" "${findings}"
  echo "== ${target}: ${seconds} s"
  parallel=()
  if [ "${jobs}" -gt 1 ]; then parallel=(-jobs="${jobs}" -workers="${jobs}"); fi
  if ! "build/fuzz/fuzz/${target}" -max_total_time="${seconds}" "${parallel[@]}" \
      -max_len=65536 -artifact_prefix="${findings}/" -print_final_stats=1 \
      "${scratch}" "fuzz/corpus/${target}"; then
    echo "== ${target}: FINDING (see ${findings}/)"
    status=1
  fi
done
exit "${status}"
