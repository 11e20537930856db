#!/usr/bin/env bash
# Makes the README's screenshots with `ridgeline --screenshot`, no display needed:
# the home screen, a run in progress, the impact, the game-over panel, the props along
# the course (a station and a crane), runs under the night and the moon themes' skies, the
# two shop lists, the car and theme carousels, the store screen and the ghost of the best
# run, at 540 x 960 and 1080 x 1920. Then, when xvfb-run and python3 are there, the whole of a 1366 x 768 screen
# under Xvfb with the game's window open on it as a player starts it (no --window), to show
# that the window fits: desktop-1366x768.png.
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
    for shot in home run impact game-over props night moon shop-cars shop-locked shop-themes \
        carousel-cars carousel-themes store ghost; do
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

if ! command -v xvfb-run >/dev/null || ! command -v python3 >/dev/null; then
    echo "make.sh: no xvfb-run or python3; desktop-1366x768.png is left as it is" >&2
    exit 0
fi
rm -rf "${data:?}"/*
mkdir -p "$data/screen" "$data/data" "$data/state"
# Xvfb keeps its screen in a file (XWD) in the -fbdir folder.
XDG_STATE_HOME=$data/state SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1366x768x24 -fbdir $data/screen" bash -c '
    "$1" --data-dir "$2/data" </dev/null >/dev/null 2>"$2/err" &
    game=$!
    for _ in $(seq 100); do
        grep -q "first frame presented" "$2/state/ridgeline/ridgeline.log" 2>/dev/null && break
        sleep 0.05
    done
    sleep 1
    cp "$2/screen/Xvfb_screen0" "$2/screen.xwd"
    kill -TERM "$game"
    wait "$game"' desktop "$game" "$data"
python3 - "$data/screen.xwd" "$here/desktop-1366x768.png" <<'PY'
# XWD (32 bits a pixel, 0x00RRGGBB) to an RGB PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header, width, height, order, bpp, line, colours = (fields[0], fields[4], fields[5], fields[7],
                                                     fields[11], fields[12], fields[19])
assert bpp == 32, "wants a 32-bit screen"
start = header + colours * 12
rows = bytearray()
for y in range(height):
    row = data[start + y * line:start + y * line + width * 4]
    rows.append(0)
    for x in range(width):
        p = row[4 * x:4 * x + 4]
        b, g, r = (p[0], p[1], p[2]) if order == 0 else (p[3], p[2], p[1])
        rows += bytes((r, g, b))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
echo "desktop-1366x768.png"
