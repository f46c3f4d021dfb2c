# Installs the Debian packages that corvane needs and are missing.
# Sourced by play.sh and test.sh: corvane_deps build|test|ci
# (ci: the tests' packages and SDL 1.2's compatibility library, SDL 1.2's
# API over SDL 2, for the second run of the tests on it)
corvane_build_packages="cmake g++ make pkg-config libsdl1.2-dev libsdl-mixer1.2-dev
  libsdl-ttf2.0-dev libsdl-image1.2-dev libjpeg-dev fonts-dejavu-core timgm6mb-soundfont"
corvane_test_packages="googletest libgtest-dev libgmock-dev libbenchmark-dev python3
  xvfb xauth xdotool x11-apps libx11-dev valgrind clang libclang-rt-dev"

corvane_deps() {
  local wanted="$corvane_build_packages"
  if [ "$1" = test ] || [ "$1" = ci ]; then
    wanted="$wanted $corvane_test_packages"
  fi
  if [ "$1" = ci ]; then
    wanted="$wanted libsdl1.2-compat"
  fi
  local missing=""
  for p in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing="$missing $p"
    fi
  done
  [ -z "$missing" ] && return 0
  echo "== Installing the Debian packages that are missing:$missing"
  local sudo=""
  if [ "$(id -u)" != 0 ]; then
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing </dev/null
}

# corvane_build <build dir> [cmake options...]: configures and builds.
corvane_build() {
  local dir="$1"
  shift
  echo "== Building in $dir"
  cmake -S "$corvane_root" -B "$dir" "$@" &&
    cmake --build "$dir" -j "$(nproc)"
}

# corvane_compat_dir: the directory of the compatibility library's
# libSDL-1.2.so.0 (Debian 12 installs it beside classic SDL, in a directory
# of its own; on Debian 13 it is the system's SDL 1.2), or nothing.
corvane_compat_dir() {
  local lib
  lib="$(dpkg-query -L libsdl1.2-compat 2>/dev/null | grep '/libSDL-1\.2\.so\.0$' | head -n 1)"
  [ -z "$lib" ] || dirname "$lib"
}
