#!/usr/bin/env bash
# Cross-builds the libraries the Windows program links statically and installs
# them into PREFIX (default build/windows-deps): libsodium and Brotli from
# Debian's source packages (apt needs a deb-src entry), GoogleTest from
# Debian's copy of its sources, and the nlohmann-json headers staged alone so
# the cross build never sees the build machine's other headers. zlib comes
# from the mingw sysroot (libz-mingw-w64-dev). Skips what is already built.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$(realpath -m "${1:-$here/../../build/windows-deps}")"
work="$prefix/src"
host=x86_64-w64-mingw32
toolchain="$here/../cmake/mingw-w64-x86_64.cmake"
jobs=${JOBS:-2}
mkdir -p "$prefix" "$work"

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-/work} CCACHE_DIR=${CCACHE_DIR:-/work/.ccache}

cross_cmake() { # SOURCE BUILD [ARGS...]
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$build" -j"$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

debian_source() { # PACKAGE: unpacks the source package once, prints its folder
  local package=$1
  if ! compgen -G "$work/$package-[0-9]*/" >/dev/null; then
    (cd "$work" && apt-get source --download-only -qq "$package" >/dev/null 2>&1 &&
      dpkg-source -x "$(ls "$package"_*.dsc | head -1)" >/dev/null)
  fi
  compgen -G "$work/$package-[0-9]*/" | head -1
}

if [ ! -f "$prefix/include/nlohmann/json.hpp" ]; then
  echo "staging nlohmann-json"
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi

if [ ! -f "$prefix/lib/libsodium.a" ]; then
  echo "cross-building libsodium"
  source_dir=$(debian_source libsodium)
  # Only the signature check and hashing are used: the minimal build suffices.
  (cd "$source_dir" && { [ -x configure ] || ./autogen.sh -s >/dev/null 2>&1; } && ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --enable-minimal --disable-pie CC="ccache $host-gcc-posix" >/dev/null &&
    make -s -j"$jobs" >/dev/null 2>&1 && make -s install >/dev/null)
fi

if [ ! -f "$prefix/lib/libbrotlidec.a" ]; then
  echo "cross-building the Brotli decoder"
  source_dir=$(debian_source brotli)
  cross_cmake "$source_dir" "$work/brotli-build" -DBROTLI_DISABLE_TESTS=ON -DCMAKE_C_COMPILER_LAUNCHER=ccache
  # This Brotli always builds DLLs too; keep only the static libraries, under
  # the names its pkg-config files link.
  for part in common dec enc; do
    mv "$prefix/lib/libbrotli$part-static.a" "$prefix/lib/libbrotli$part.a"
  done
  rm -f "$prefix"/lib/libbrotli*.dll.a "$prefix"/bin/libbrotli*.dll
fi

if [ ! -f "$prefix/lib/libgtest.a" ]; then
  echo "cross-building GoogleTest"
  cross_cmake /usr/src/googletest "$work/googletest-build" -Dgtest_disable_pthreads=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
echo "dependencies in $prefix"
