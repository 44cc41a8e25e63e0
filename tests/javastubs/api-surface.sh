#!/bin/sh
# Lists a stand-in's API as javap prints it into its api-surface.txt, keeping the file's
# header: run it after changing a stand-in, and read the diff against the game and loader.
# Usage: tests/javastubs/api-surface.sh tests/javastubs/<stand-in>
set -eu
dir=${1%/}
out="$dir/api-surface.txt"
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
find "$dir" -name '*.java' >"$classes/sources"
javac --release 17 -nowarn -encoding UTF-8 -d "$classes" "@$classes/sources" 2>/dev/null
names=$(cd "$classes" && find . -name '*.class' | sed 's|^\./||; s|\.class$||; s|/|.|g' | LC_ALL=C sort)
# The header is everything up to the first blank line.
sed -n '1,/^$/p' "$out" >"$classes/listing"
# shellcheck disable=SC2086 # one argument per class name
javap -protected -cp "$classes" $names | grep -v '^Compiled from' | grep -v '^}' |
  sed 's/ {$//; s/;$//; s/^  /    /' >>"$classes/listing"
mv "$classes/listing" "$out"
