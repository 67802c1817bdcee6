#!/usr/bin/env bash
# Installs what building and testing need on Debian 12.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
          nlohmann-json3-dev unixodbc-dev clang-format clang-14 clang-tidy-14 python3 libshp-dev libcsv-dev shapelib ccache
          zlib1g-dev unixodbc odbcinst libsqliteodbc odbc-postgresql postgresql uuid-dev nettle-dev libtsan2)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
