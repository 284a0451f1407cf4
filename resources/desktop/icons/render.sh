#!/usr/bin/env bash
# Renders the committed PNG icons from the two SVG drawings (needs rsvg-convert, Debian
# librsvg2-bin). Run it after changing a drawing and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 24 32 48 64 128 256; do
  source=kestrelion.svg
  [ "$size" -lt 32 ] && source=kestrelion-16.svg
  rsvg-convert -w "$size" -h "$size" "$source" -o "kestrelion-$size.png"
done
