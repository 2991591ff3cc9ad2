#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file lacks its licence line near the top;
# scripts/spdx-headers adds the missing ones.
set -eu
top=${1:-$(dirname "$0")/../..}
cd "$top"
missing=$(find src encoders tests tools bench fuzz packaging scripts \
    \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt -o -name '*.cmake' -o -name '*.sh' \) \
    -type f -print |
    while read -r file; do
        head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-2.0-or-later' || echo "$file"
    done)
if [ -n "$missing" ]; then
    echo "Without the licence line (run scripts/spdx-headers):" >&2
    echo "$missing" >&2
    exit 1
fi
