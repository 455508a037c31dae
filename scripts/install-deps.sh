#!/usr/bin/env bash
# Installs everything the build, the application and the tests need on Debian 12.
# Idempotent: packages already present are left alone; apt's lists are refreshed once per run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates openssl
  clang clang-format clang-tidy-19 libclang-rt-14-dev
  libboost1.81-dev libcurl4-openssl-dev libssl-dev libbrotli-dev libsodium-dev zlib1g-dev
  libicu-dev nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxi-dev libxtst-dev libxext-dev
  libxcb1-dev libxcb-xinput-dev
  xvfb xauth x11-utils xdotool imagemagick minisign twm sqlite3 poppler-utils
  chromium nodejs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq -o DPkg::Lock::Timeout=600
  apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

if [[ -f "$root/ui/package-lock.json" ]]; then
  stamp="$root/ui/node_modules/.install-stamp"
  if [[ ! -f "$stamp" || "$root/ui/package-lock.json" -nt "$stamp" ]]; then
    (cd "$root/ui" && npm ci --no-audit --no-fund)
    touch "$stamp"
  fi
fi
