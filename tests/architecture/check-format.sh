#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a C++ file is not as clang-format-14 writes it with the repo's
# .clang-format; `clang-format-14 -i FILE` mends one.
set -eu
top=${1:-$(dirname "$0")/../..}
cd "$top"
format=$(command -v clang-format-14 || true)
if [ -z "$format" ]; then
    echo "clang-format-14 is missing (scripts/install-deps installs it)" >&2
    exit 1
fi
unformatted=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null ||
    find src encoders tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -type f -print)
bad=$(for file in $unformatted; do
    [ -f "$file" ] || continue
    "$format" --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"
done)
if [ -n "$bad" ]; then
    echo "Not formatted (clang-format-14 -i FILE):" >&2
    echo "$bad" >&2
    exit 1
fi
