#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when an include line or a CMake link line runs against the layer table of
# docs/architecture.md: a folder may use itself and the folders listed below it.
set -eu
top=${1:-$(dirname "$0")/../..}
cd "$top"

# The table: indented lines naming src/<folder>/ or encoders/, from the top down.
layers=$(sed -n '/^## Layers/,/^## /p' docs/architecture.md |
    sed -n 's,^    \(src/[a-z]*\|encoders\)/ .*,\1,p' | sed 's,^src/,,')
[ -n "$layers" ] || { echo "no layer table in docs/architecture.md" >&2; exit 1; }

rank() {
    echo "$layers" | awk -v name="$1" '$0 == name { print NR; found = 1 } END { if (!found) print 0 }'
}

status=0
complain() {
    echo "$1" >&2
    status=1
}

for layer in $layers; do
    if [ "$layer" = encoders ]; then dir=encoders; else dir=src/$layer; fi
    [ -d "$dir" ] || { complain "$dir: in the layer table but not in the tree"; continue; }
    own=$(rank "$layer")

    # Include lines name another layer by its folder: #include "dvd/IfoFile.h".
    grep -rHnoE '^#include "[a-z]+/' "$dir" --include='*.cpp' --include='*.h' |
        sed 's,#include ",,; s,/$,,' | while IFS=: read -r file line used; do
            [ "$used" = "$layer" ] && continue
            used_rank=$(rank "$used")
            [ "$used_rank" = 0 ] && continue
            if [ "$used_rank" -lt "$own" ]; then
                echo "$file:$line: $layer includes from $used, which stands above it" >&2
                echo fail
            fi
        done | grep -q fail && status=1

    # Link lines of the folder's own libraries: tw_<layer>, tw_players (preview), *_core (encoders).
    for cmake in $(find "$dir" -name CMakeLists.txt); do
        tr '\n' ' ' <"$cmake" | grep -oE 'target_link_libraries\([A-Za-z0-9_]+[^)]*' | while read -r linkline; do
            target=$(echo "$linkline" | sed 's,target_link_libraries(,,; s, .*,,')
            [ "$target" = tw_ui ] && continue
            for lib in $(echo "$linkline" | grep -oE 'tw_[a-z]+'); do
                used=${lib#tw_}
                [ "$used" = players ] && used=preview
                [ "$used" = "$layer" ] && continue
                used_rank=$(rank "$used")
                [ "$used_rank" = 0 ] && continue
                if [ "$used_rank" -lt "$own" ]; then
                    echo "$cmake: $target links $lib, which stands above $layer" >&2
                    echo fail
                fi
            done
        done | grep -q fail && status=1
    done
done

# Every folder of src/ has its place in the table.
for dir in src/*/; do
    layer=$(basename "$dir")
    [ "$(rank "$layer")" = 0 ] && complain "src/$layer: missing from the layer table"
done
exit $status
