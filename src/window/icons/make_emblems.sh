#!/usr/bin/env bash
# Regenerates the two accent emblems (ICO files of five PNG images: 16, 32, 48, 64, 256 px)
# from their SVG sources. Run by hand after changing a source; the ICO files are committed.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/render.c" <<'C'
#include <gdk-pixbuf/gdk-pixbuf.h>
int main(int argc, char** argv) {
  GError* e = NULL;
  GdkPixbuf* p = gdk_pixbuf_new_from_file_at_size(argv[1], atoi(argv[2]), atoi(argv[2]), &e);
  if (!p || !gdk_pixbuf_save(p, argv[3], "png", &e, NULL)) { g_printerr("%s\n", e->message); return 1; }
  return 0;
}
C
cc -o "$tmp/render" "$tmp/render.c" $(pkg-config --cflags --libs gdk-pixbuf-2.0)
for name in green blue; do
  pngs=()
  for s in 16 32 48 64 256; do
    "$tmp/render" "emblem-$name.svg" "$s" "$tmp/$name-$s.png"
    pngs+=("$tmp/$name-$s.png")
  done
  python3 - "emblem-$name.ico" "${pngs[@]}" <<'PY'
import struct, sys
out, files = sys.argv[1], sys.argv[2:]
data = [open(f, 'rb').read() for f in files]
sizes = [16, 32, 48, 64, 256]
head = struct.pack('<HHH', 0, 1, len(data))
offset = 6 + 16 * len(data)
entries = b''
for s, d in zip(sizes, data):
    entries += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(d), offset)
    offset += len(d)
open(out, 'wb').write(head + entries + b''.join(data))
PY
done
