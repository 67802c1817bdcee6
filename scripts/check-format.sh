#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (see .clang-format).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
