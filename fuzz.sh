#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, AddressSanitizer,
# UndefinedBehaviorSanitizer (a float division by zero included) and the
# standard library's assertions in build-fuzz/, and runs one of them:
#   ./fuzz.sh TARGET SECONDS     run TARGET for SECONDS (default 60)
#   ./fuzz.sh                    list the targets
# The working corpus grows in build-fuzz/corpus/TARGET; it starts from seeds
# taken from the tests and from the inputs kept in tests/data/fuzz/TARGET.
# A finding (crash, broken invariant, leak, timeout) is written to
# build-fuzz/findings/TARGET/; keep it in tests/data/fuzz/TARGET/, where the
# replay test of ./test.sh runs it, once its fault is mended.
set -euo pipefail
cd "$(dirname "$0")"
targets=(contour_text keyword_value geometry_text settings_file text_file engraving_font translation kernel
         stl_file step_file sketch_file process_list nc_generators project_file dxf_file nc_program slot_file)
if [ $# -eq 0 ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
target=$1
seconds=${2:-60}
[[ " ${targets[*]} " == *" $target "* ]] || { echo "no fuzz target $target" >&2; exit 2; }

# Debian's default clang 14 rejects a lambda that captures a structured
# binding, which the project uses: clang 16 it is.
source scripts/setup.sh
ZARNO_PACKAGES+=(clang-16 libclang-rt-16-dev)
zarno_install_missing

build=build-fuzz
flags="-fsanitize=address,undefined,float-divide-by-zero,fuzzer-no-link -fno-sanitize-recover=all"
flags+=" -fno-omit-frame-pointer -g -D_GLIBCXX_ASSERTIONS"
# A build folder made with other flags is set up again.
if [ ! -f "$build/build.ninja" ] || ! grep -qxF "CMAKE_CXX_FLAGS:STRING=$flags" "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1" \
    -DZARNO_BUILD_TESTS=OFF -DZARNO_BUILD_BENCH=OFF -DZARNO_BUILD_FUZZ=ON
fi
cmake --build "$build" -j "${ZARNO_FUZZ_JOBS:-3}" --target "fuzz_$target"

# Seeds from the tests: the contour texts written in the compiler's tests
# (string literals with a line break), the default files, a few lines.
seeds=$build/seeds/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus/$target" "$build/findings/$target"
literals() {
  local n=0
  grep -ohE '"([^"\\]|\\.)*\\n([^"\\]|\\.)*"' tests/contours/*_test.cpp | while IFS= read -r literal; do
    n=$((n + 1))
    literal=${literal#\"}
    printf '%b' "${literal%\"}" > "$seeds/test-$n"
  done
}
case $target in
  contour_text | geometry_text) literals ;;
  keyword_value)
    printf ' X\nx10 y20 +5' > "$seeds/1"; printf 'Y\n x1 y#1 * #2' > "$seeds/2"
    printf 'R\nr 5 / 0' > "$seeds/3"; printf '\n-#3 4,5 6. .5 +1e3' > "$seeds/4" ;;
  settings_file) cp resources/home/*.ini "$seeds/" 2>/dev/null || true
    printf '[Path]\nDxf=/tmp\n[Language]\nLanguage_Name=German\n[Scale]\nScale_X=3\n' > "$seeds/1" ;;
  text_file) printf '\001Gr\366\337e \200' > "$seeds/1"; printf '\000\357\273\277\357\273\277\377' > "$seeds/2"
    printf '\000caf\303\251' > "$seeds/3" ;;
  engraving_font) head -c 8000 resources/home/Default/Engraving.txt > "$seeds/1" ;;
  translation) { printf '9648\nGerman\n'; head -c 4000 resources/translation.txt; } > "$seeds/1" ;;
  stl_file) cp tests/data/model3d/*.stl "$seeds/" ;;
  step_file) cp tests/data/step/*.stp "$seeds/" ;;
  slot_file) cp tests/data/model3d/*.trs "$seeds/" ;;
  sketch_file)
    # The first byte chooses a sketch file (even) or a contour text (odd).
    printf '\000%s\r\n%s\r\n' '0 1 0 0 12.5 -3 0  0' '3 2 5 5 10 0 1.5  0' > "$seeds/writer"
    printf '\000%s\r\n' '0 1 0.123456789 0 -1000000 1e6 0  1' > "$seeds/disabled"
    for f in tests/data/sketch/*; do
      case $f in *.geo) byte='\001' ;; *) byte='\000' ;; esac
      { printf "$byte"; cat "$f"; } > "$seeds/data-$(basename "$f")"
    done ;;
  dxf_file)
    # The sections of the reader's fixtures, each on its own and short.
    for f in tests/data/dxf/*.dxf; do
      for section in ENTITIES BLOCKS; do
        { printf '  0\r\nSECTION\r\n  2\r\n'; sed -n "/^$section\r\?\$/,\$p" "$f"; } | head -c 8000 \
          > "$seeds/$section-$(basename "$f")"
      done
    done ;;
  kernel) for k in $(seq 0 15); do head -c 64 /dev/urandom > "$seeds/$k"; printf "\\x$(printf %02x "$k")" | dd of="$seeds/$k" conv=notrunc status=none; done ;;
  process_list)
    printf '\001Name=P\nTool=Mill\nT=1\nS=1000\nFV=100\nFH=200\nCN=91\nCZ0=10\nCZ1=2\nCZ2=4\nCZ3=20\nCI=2\nLabel=1 3\n' > "$seeds/1"
    printf '\001Name=D\nTool=Drill\nT=2\nS=5000\nFV=400\nFH=800\nCN=83\nCZ0=0\nCZ1=2\nCZ2=12\nCI=3\nLabel=2\n@smax=2500\n' > "$seeds/2"
    printf '\001Name=Pocket\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=1\n' > "$seeds/3"
    printf '\000Name=Turn\nTool=Finisher\nT=1\nS=200 50\nF=0.2\nM=4\nLabel=4 -3\n@smax=3000\n' > "$seeds/4" ;;
  nc_program) cp tests/data/ncreader/*.nc "$seeds/" ;;
  nc_generators) for k in $(seq 0 15); do head -c 48 /dev/urandom > "$seeds/$k"; done ;;
  project_file) for f in tests/data/mainwindow/*.zo; do
      { printf '\000'; cat "$f"; } > "$seeds/0-$(basename "$f")"; { printf '\001'; cat "$f"; } > "$seeds/1-$(basename "$f")"
    done ;;
esac
kept=tests/data/fuzz/$target
[ -d "$kept" ] || kept=

dict=()
case $target in
  contour_text | geometry_text | keyword_value) dict=(-dict=fuzz/contour.dict) ;;
  process_list | project_file) dict=(-dict=fuzz/process.dict) ;;
  stl_file) dict=(-dict=fuzz/stl.dict) ;;
  step_file) dict=(-dict=fuzz/step.dict) ;;
  dxf_file) dict=(-dict=fuzz/dxf.dict) ;;
  nc_program) dict=(-dict=fuzz/nc.dict) ;;
esac
# The program folders of the run's processes live in a folder of the run,
# which goes with it however the processes end.
ZARNO_FUZZ_FOLDER=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/zarno-fuzz-run-XXXXXX")
export ZARNO_FUZZ_FOLDER
trap 'rm -rf "$ZARNO_FUZZ_FOLDER"' EXIT
# The NC reader's inputs may be one long line (brackets nested 40,000 deep).
max_len=8192
[ "$target" = nc_program ] && max_len=262144
"$build/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
  -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
  "$build/corpus/$target" "$seeds" $kept
