#!/usr/bin/env bash
# Makes the README's screenshots with `ridgeline --screenshot`, no display needed:
# the home screen, a run in progress, the impact, the game-over panel, the props along
# the course (a station and a crane), the two shop lists, the car and theme carousels and
# the store screen, at 540 x 960 and 1080 x 1920.
#   docs/screenshots/make.sh [build dir]        (default build/release)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build/release}
[[ "$build" = /* ]] || build=$root/$build
game=$build/app/ridgeline
[[ -x "$game" ]] || {
    echo "make.sh: build $game first (cmake --build --preset release)" >&2
    exit 1
}
data=$(mktemp -d "${TMPDIR:-/tmp}/ridgeline-shots.XXXXXX")
trap 'rm -rf "$data"' EXIT
for size in 540x960 1080x1920; do
    for shot in home run impact game-over props shop-cars shop-locked shop-themes \
        carousel-cars carousel-themes store; do
        script=()
        [[ "$shot" == home ]] || script=(--script "$here/$shot.txt")
        # A shot of the other shop screens brings the settings that open them.
        [[ ! -f "$here/$shot.settings.json" ]] || script+=(--settings "$here/$shot.settings.json")
        rm -rf "${data:?}"/*
        "$game" --screenshot "$here/$shot-$size.png" --window "$size" "${script[@]}" \
            --data-dir "$data" >/dev/null 2>"$data.err" || {
            echo "make.sh: $shot at $size failed:" >&2
            tail -5 "$data.err" >&2
            exit 1
        }
        echo "$shot-$size.png"
    done
done
rm -f "$data.err"
