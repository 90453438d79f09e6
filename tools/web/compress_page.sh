#!/usr/bin/env bash
# A gzip copy beside each file of the page that changed, for the local server to send to
# browsers that take it (they all do).
# Usage: compress_page.sh PAGE_DIR
set -euo pipefail
cd "$1"
for f in *; do
  case "$f" in *.gz) continue ;; esac
  [ -f "$f" ] || continue
  if [ ! -f "$f.gz" ] || [ "$f" -nt "$f.gz" ]; then gzip -9 -k -n -f "$f"; fi
done
