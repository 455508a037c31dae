#!/usr/bin/env bash
# Cross-builds the backend, its Windows platform files, qm-command.exe, quillmere.exe and the
# backend's test suites for 64-bit Windows with MinGW-w64, in build-windows/ (or the folder
# given as the first argument). The libraries come from Debian's own source packages at the
# versions pinned below, each built once into a cache outside the clone
# (QM_WINDOWS_CACHE, by default ~/.cache/quillmere/windows) under a name holding its version and
# the toolchain's, so later runs build none of them again.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-windows}"
cache="${QM_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere/windows}"
jobs="${QM_WINDOWS_JOBS:-3}"
triple=x86_64-w64-mingw32

# Debian 12 source packages (apt-cache showsrc), pinned.
zlib_version=1:1.2.13.dfsg-1
brotli_version=1.0.9-2
libsodium_version=1.0.18-1+deb12u1
openssl_version=3.0.20-1~deb12u2
curl_version=7.88.1-10+deb12u15
icu_version=72.1-3+deb12u1

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev wine64 wine xvfb xauth dpkg-dev make perl autoconf automake libtool icu-devtools pkg-config cmake ninja-build
  libboost1.81-dev nlohmann-json3-dev googletest openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
export DEBIAN_FRONTEND=noninteractive
apt_updated=0
if ((${#missing[@]})); then
  apt-get update -qq -o DPkg::Lock::Timeout=600
  apt_updated=1
  apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# --- Source packages: apt-get source needs deb-src entries. They are made from this machine's
# own Debian entries (same addresses, suites and components), so the sources come from wherever
# its binaries come from.
src_list=/etc/apt/sources.list.d/quillmere-deb-src.sources
ensure_deb_src() {
  if apt-cache showsrc zlib 2>/dev/null | grep -q '^Package:'; then return; fi
  local tmp
  tmp="$(mktemp)"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    # deb822: every stanza of type deb, typed deb-src instead.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         $0 ~ /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ || $0 ~ /(^|\n)Types:[ \t]*deb([ \t]|\n|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      /etc/apt/sources.list.d/debian.sources >"$tmp"
  fi
  if [[ ! -s "$tmp" && -f /etc/apt/sources.list ]]; then
    src_list=/etc/apt/sources.list.d/quillmere-deb-src.list
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$tmp"
  fi
  if [[ ! -s "$tmp" ]]; then
    echo "build-windows: no Debian package source found to derive deb-src entries from" >&2
    exit 1
  fi
  install -m 0644 "$tmp" "$src_list"
  rm -f "$tmp"
  apt-get update -qq -o DPkg::Lock::Timeout=600
}

# The toolchain's identity: a cached library is reused only by the compiler that built it.
toolchain_key="$(
  dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev |
    sha256sum | cut -c1-12
)"

mkdir -p "$cache/src"
sources="$cache/src"

# fetch <source package> <version>: the unpacked source tree with Debian's patches applied.
fetch() {
  local name="$1" version="$2" upstream dir
  upstream="${version#*:}"
  dir="$sources/$name-$upstream"
  # One fetch at a time: the libraries build side by side, and the first fetch may have to add
  # the deb-src entries and update the package lists.
  (
    flock 8
    if [[ ! -f "$dir/.unpacked" ]]; then
      ensure_deb_src
      rm -rf "$dir"
      (cd "$sources" && apt-get source -qq --download-only --only-source "$name=$version" &&
        dpkg-source --no-check -x "${name}_${upstream}.dsc" "$dir")
      touch "$dir/.unpacked"
    fi
  ) 8>"$sources/.fetch-lock" >&2
  echo "$dir"
}

# prefix_of <name> <version> [extra key]: the library's install folder in the cache.
prefix_of() {
  local key="${1}-${2#*:}-${toolchain_key}${3:+-$3}"
  echo "$cache/$key"
}

cross_env=(CC="$triple-gcc-posix" CXX="$triple-g++-posix" AR="$triple-ar"
  RANLIB="$triple-ranlib" RC="$triple-windres" WINDRES="$triple-windres")

built() { [[ -f "$1/.complete" ]]; }
finish() { touch "$1/.complete"; }

build_zlib() {
  zlib_prefix="$(prefix_of zlib "$zlib_version")"
  built "$zlib_prefix" && return
  local src work
  src="$(fetch zlib "$zlib_version")"
  work="$(mktemp -d)"
  cp -a "$src/." "$work"
  (cd "$work" && CHOST="$triple" CC="$triple-gcc-posix" AR="$triple-ar" RANLIB="$triple-ranlib" \
    ./configure --static --prefix="$zlib_prefix" >/dev/null &&
    make -j"$jobs" libz.a >/dev/null && rm -rf "$zlib_prefix" && make install >/dev/null)
  rm -rf "$work"
  finish "$zlib_prefix"
}

build_brotli() {
  brotli_prefix="$(prefix_of brotli "$brotli_version")"
  built "$brotli_prefix" && return
  local src work
  src="$(fetch brotli "$brotli_version")"
  work="$(mktemp -d)"
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" \
    -DCMAKE_INSTALL_PREFIX="$brotli_prefix" -DBROTLI_DISABLE_TESTS=ON >/dev/null
  cmake --build "$work" -j"$jobs"
  rm -rf "$brotli_prefix"
  cmake --install "$work" >/dev/null
  # Only the static forms are wanted: the programs are single files.
  rm -f "$brotli_prefix"/lib/*.dll.a "$brotli_prefix"/bin/*.dll
  for lib in common dec enc; do
    mv "$brotli_prefix/lib/libbrotli$lib-static.a" "$brotli_prefix/lib/libbrotli$lib.a"
  done
  rm -rf "$work"
  finish "$brotli_prefix"
}

build_sodium() {
  sodium_prefix="$(prefix_of libsodium "$libsodium_version")"
  built "$sodium_prefix" && return
  local src work
  src="$(fetch libsodium "$libsodium_version")"
  work="$(mktemp -d)"
  cp -a "$src/." "$work"
  # Debian's source carries no generated configure script.
  (cd "$work" && autoreconf -fi >/dev/null 2>&1 &&
    ./configure --quiet --host="$triple" --prefix="$sodium_prefix" \
    --disable-shared --enable-static "${cross_env[@]}" &&
    make -j"$jobs" >/dev/null && rm -rf "$sodium_prefix" && make install >/dev/null)
  rm -rf "$work"
  finish "$sodium_prefix"
}

build_openssl() {
  openssl_prefix="$(prefix_of openssl "$openssl_version")"
  built "$openssl_prefix" && return
  local src work
  src="$(fetch openssl "$openssl_version")"
  work="$(mktemp -d)"
  (cd "$work" && CC=gcc-posix CXX=g++-posix "$src/Configure" mingw64 no-shared no-tests \
    --cross-compile-prefix="$triple-" --prefix="$openssl_prefix" --libdir=lib \
    --openssldir="$openssl_prefix/ssl" >/dev/null &&
    make -j"$jobs" build_sw >/dev/null && rm -rf "$openssl_prefix" && make install_sw >/dev/null)
  rm -rf "$work"
  finish "$openssl_prefix"
}

build_curl() {
  curl_prefix="$(prefix_of curl "$curl_version" \
    "$(basename "$openssl_prefix")-$(basename "$zlib_prefix")-$(basename "$brotli_prefix")")"
  curl_prefix="$cache/curl-${curl_version#*:}-$(echo "$curl_prefix" | sha256sum | cut -c1-12)"
  built "$curl_prefix" && return
  local src work
  src="$(fetch curl "$curl_version")"
  work="$(mktemp -d)"
  (cd "$work" && PKG_CONFIG_LIBDIR="$openssl_prefix/lib/pkgconfig:$zlib_prefix/lib/pkgconfig:$brotli_prefix/lib/pkgconfig" \
    "$src/configure" --quiet --host="$triple" --prefix="$curl_prefix" \
    --disable-shared --enable-static "${cross_env[@]}" LIBS="-lws2_32 -lgdi32 -lcrypt32" \
    --with-openssl="$openssl_prefix" --with-zlib="$zlib_prefix" --with-brotli="$brotli_prefix" \
    --without-libpsl --without-libidn2 --without-nghttp2 --without-librtmp --without-libssh2 \
    --without-zstd --disable-ldap --disable-manual --disable-docs &&
    make -j"$jobs" -C lib >/dev/null && make -C include >/dev/null && rm -rf "$curl_prefix" &&
    make -C lib install >/dev/null && make -C include install >/dev/null &&
    make install-pkgconfigDATA >/dev/null)
  # curl names brotli's decoder but not the common part it needs, which a static link must see.
  sed -i 's/-lbrotlidec\b/-lbrotlidec -lbrotlicommon/' "$curl_prefix/lib/pkgconfig/libcurl.pc"
  rm -rf "$work"
  finish "$curl_prefix"
}

# ICU's common library alone (all the backend uses), static, with ICU's own prebuilt data
# archive linked in through Debian's genccode: ICU's cross build would first build and run a
# whole native ICU for its tools.
build_icu() {
  icu_prefix="$(prefix_of icu "$icu_version")"
  built "$icu_prefix" && return
  local src work data
  src="$(fetch icu "$icu_version")/source"
  work="$(mktemp -d)"
  find "$src/common" -maxdepth 1 -name '*.cpp' -print0 |
    xargs -0 -n 8 -P "$jobs" sh -c 'cd "$0" && for f; do
        '"$triple"'-g++-posix -std=c++17 -O2 -DU_COMMON_IMPLEMENTATION -DU_STATIC_IMPLEMENTATION \
          -DU_ATTRIBUTE_DEPRECATED= -I"$(dirname "$f")" -c "$f" -o "$(basename "$f" .cpp).o" || exit 255
      done' "$work"
  data="$(ls "$src"/data/in/icudt*l.dat)"
  genccode -a gcc-mingw64 -e "icudt${icu_version%%.*}" -d "$work" "$data" >/dev/null
  "$triple-gcc-posix" -c "$work"/*.S -o "$work/icudata.o"
  rm -rf "$icu_prefix"
  mkdir -p "$icu_prefix/lib" "$icu_prefix/include/unicode"
  "$triple-ar" rcs "$icu_prefix/lib/libicuuc.a" "$work"/*.o
  cp "$src"/common/unicode/*.h "$icu_prefix/include/unicode/"
  # Users of the static library must not look for it in a DLL.
  { printf '#ifndef U_STATIC_IMPLEMENTATION\n#define U_STATIC_IMPLEMENTATION\n#endif\n'
    cat "$src/common/unicode/uconfig.h"; } >"$icu_prefix/include/unicode/uconfig.h"
  rm -rf "$work"
  finish "$icu_prefix"
}

build_gtest() {
  local version
  version="$(dpkg-query -W -f='${Version}' googletest)"
  gtest_prefix="$(prefix_of googletest "$version")"
  built "$gtest_prefix" && return
  local work
  work="$(mktemp -d)"
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$work" -j"$jobs"
  rm -rf "$gtest_prefix"
  cmake --install "$work" >/dev/null
  rm -rf "$work"
  finish "$gtest_prefix"
}

# Boost's header-only parts and nlohmann/json, as on Linux, under a folder of their own: the
# cross compiler must not see the rest of this machine's /usr/include.
link_host_headers() {
  local key
  key="$(dpkg-query -W -f='${Version}' libboost1.81-dev nlohmann-json3-dev | sha256sum | cut -c1-12)"
  headers_prefix="$cache/host-headers-$key"
  built "$headers_prefix" && return
  rm -rf "$headers_prefix"
  mkdir -p "$headers_prefix/include" "$headers_prefix/share/cmake"
  ln -s /usr/include/boost "$headers_prefix/include/boost"
  ln -s /usr/include/nlohmann "$headers_prefix/include/nlohmann"
  cp -r /usr/share/cmake/nlohmann_json "$headers_prefix/share/cmake/"
  finish "$headers_prefix"
}

# The libraries that curl does not need build side by side, each with make -j; a warm cache
# builds none of them.
independent=(build_zlib build_brotli build_sodium build_openssl build_gtest build_icu)
pids=()
for step in "${independent[@]}"; do
  "$step" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
# Here again each finds its library built and names its folder.
for step in "${independent[@]}"; do "$step"; done
build_curl
link_host_headers

if [[ "${QM_WINDOWS_DEPS_ONLY:-0}" == 1 ]]; then exit 0; fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
prefixes="$zlib_prefix;$brotli_prefix;$sodium_prefix;$openssl_prefix;$curl_prefix;$gtest_prefix;$headers_prefix;$icu_prefix"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" \
  -DQM_WINDOWS_PREFIXES="$prefixes" -DQM_BUILD_SHELL=OFF -DQM_BUILD_BENCH=OFF \
  "${launcher[@]}" \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
cmake --build "$build" -j"$jobs"
