#!/usr/bin/env bash
# Applies .clang-format to the project's C++ files, or with --check lists the
# files whose layout differs and exits 1 when there is any.
#   scripts/format.sh            rewrite every tracked .h and .cpp in place
#   scripts/format.sh --check    change nothing; name the files that would change
#   scripts/format.sh FILE...    only these files
set -euo pipefail
cd "$(dirname "$0")/.."

formatter="${CLANG_FORMAT:-clang-format}"
if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "format.sh: $formatter not found (apt-get install clang-format, or set CLANG_FORMAT)" >&2
    exit 2
fi

check=0
if [[ "${1:-}" == "--check" ]]; then
    check=1
    shift
fi

if [[ $# -gt 0 ]]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi

status=0
for file in "${files[@]}"; do
    if [[ ! -f "$file" ]]; then
        echo "format.sh: $file: no such file" >&2
        exit 2
    fi
    if [[ $check -eq 1 ]]; then
        if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
            echo "$file"
            status=1
        fi
    else
        "$formatter" --style=file -i "$file"
    fi
done
exit $status
