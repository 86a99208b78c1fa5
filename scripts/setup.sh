# Shared by run.sh, test.sh and bench.sh: installs the Debian packages the
# build needs when they are missing, then configures and builds.

ZARNO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6opengl6-dev libgl1-mesa-dev libglu1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpolyclipping-dev libcairo2-dev
  xvfb xauth locales-all
  # Comparison and fixture writers only: linked into bench/ or run by scripts,
  # never linked into src/.
  libdxflib-dev python3-ezdxf
  libpotrace-dev fonts-dejavu-core
)

# Installed only by bench.sh: what the benchmarks measure against or write
# their input with, too heavy for every fresh machine (./test.sh builds the
# benchmarks without them).
ZARNO_BENCH_PACKAGES=(
  python3-stl libadmesh-dev
  libocct-data-exchange-dev libocct-modeling-algorithms-dev libtbb-dev
  linuxcnc-uspace
)

zarno_install_missing() {
  local missing=()
  for p in "${ZARNO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zarno_build() {
  local build_dir="${ZARNO_BUILD_DIR:-build}"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build_dir" "$@"
}
