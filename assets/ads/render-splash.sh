#!/usr/bin/env bash
# Renders the house ad's splash image from its SVG (needs rsvg-convert, Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert --width 720 --height 1560 --output splash.png splash.svg
