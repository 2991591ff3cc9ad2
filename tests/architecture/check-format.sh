#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a C++ file of the project is not as clang-format-14 and the
# project's .clang-format would write it, and names the files.
set -eu
top=${1:-$(dirname "$0")/../..}
cd "$top"
format=$(command -v clang-format-14 || true)
[ -n "$format" ] || { echo "clang-format-14 is not installed" >&2; exit 1; }
unformatted=$(find src encoders tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort | while read -r file; do
    "$format" --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"
done)
if [ -n "$unformatted" ]; then
    echo "Not formatted (run clang-format-14 -i on them):" >&2
    echo "$unformatted" >&2
    exit 1
fi
