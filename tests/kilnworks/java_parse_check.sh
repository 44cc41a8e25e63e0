#!/bin/sh
# Generates every fixture document and parses all generated Java with the JDK.
# Usage: java_parse_check.sh DRIVER CLASSES_DIR FIXTURES_DIR
set -eu
driver=$1 classes=$2 fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for doc in "$fixtures"/*.json; do
  name=$(basename "$doc" .json)
  if [ -d "$fixtures/$name.overrides" ]; then
    "$driver" "$doc" "$work/$name" "$fixtures/$name.overrides"
  else
    "$driver" "$doc" "$work/$name"
  fi
done
java -cp "$classes" JavaParseCheck "$work"
