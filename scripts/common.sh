# Shared by scripts/run and scripts/test: the Debian packages the project needs and the build.
# shellcheck shell=bash

REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev
  libboost-dev libssl-dev ca-certificates openssl
  libmsgpack-cxx-dev nlohmann-json3-dev libturbojpeg0-dev libsigc++-3.0-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-noto-color-emoji fonts-symbola
  clang libclang-rt-14-dev clang-format python3
  zlib1g-dev tiled
)

install_packages() {
  local missing=()
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build DIR [extra cmake args...]: configure once, then build incrementally (only the targets
# in BUILD_TARGETS when it is set).
build() {
  local dir="$1"
  shift
  export CCACHE_BASEDIR="$REPO_ROOT" CCACHE_NOHASHDIR=true
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$REPO_ROOT" -B "$dir" -G Ninja "$@"
  fi
  # shellcheck disable=SC2086
  cmake --build "$dir" -j "${BUILD_JOBS:-$(nproc)}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}
