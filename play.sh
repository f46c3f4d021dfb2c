#!/usr/bin/env bash
# Installs what is missing, builds, and plays corvane, or runs the example
# named as the argument, from its run directory.
#   ./play.sh              the game
#   ./play.sh scrolldemo   any of: corvane spritedemo tiledemo scrolldemo
#                          shooterdemo textdemo imagedemo sounddemo musicdemo
#                          noisedemo cddemo
set -eu
corvane_root="$(cd "$(dirname "$0")" && pwd)"
. "$corvane_root/tools/deps.sh"

program="${1:-corvane}"
case "$program" in
  corvane) data=corvane ;;
  spritedemo|tiledemo|scrolldemo|shooterdemo) data=sprite ;;
  textdemo|imagedemo|sounddemo|musicdemo|noisedemo|cddemo) data=media ;;
  *) echo "unknown program: $program" >&2; exit 2 ;;
esac

corvane_deps build
corvane_build "$corvane_root/build"
cd "$corvane_root/build/data/$data"
echo "== Starting $program in build/data/$data"
exec "$corvane_root/build/bin/$program"
