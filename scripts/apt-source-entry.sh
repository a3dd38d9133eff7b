#!/usr/bin/env bash
# Adds source-package (deb-src) entries for the Debian mirror this machine's apt already
# uses, in a file of their own, so that `apt-get source` works. The mirror is read from
# apt's own configuration; nothing here names one. Run as root. Prints nothing when the
# entries are already there.
set -euo pipefail
target=/etc/apt/sources.list.d/velmora-deb-src.sources
[ -s "$target" ] && exit 0

entries=$(mktemp)
trap 'rm -f "$entries"' EXIT
# deb822 files: every stanza that lists "deb" becomes the same stanza with "deb-src".
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] && [ "$f" != "$target" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
         if ($0 ~ /(^|\n)Enabled:[ \t]*no/) next
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$entries"
done
# One-line files: "deb [options] URI SUITE COMPONENTS..." becomes the same line with deb-src.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$entries"
done
if ! grep -q '[^[:space:]]' "$entries"; then
  echo "apt-source-entry: no 'deb' entries in apt's sources to derive a deb-src entry from" >&2
  exit 1
fi
# One-line entries go to their own .list file, deb822 stanzas to the .sources file.
grep -q '^deb-src ' "$entries" && grep '^deb-src ' "$entries" >"${target%.sources}.list"
grep -v '^deb-src ' "$entries" >"$target" || true
[ -s "$target" ] || echo "# source entries are in ${target%.sources}.list" >"$target"
echo "apt-source-entry: wrote $target"
