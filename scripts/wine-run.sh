#!/usr/bin/env bash
# Runs a Windows program under Wine (64-bit, no desktop integration), turning the paths in the
# engine's automation variables (VEXOR_REPLAY, VEXOR_SHOTS, VEXOR_TRACE, VEXOR_RECORD,
# VEXOR_SESSION_DIR) from absolute Linux paths into Wine's Z: drive, so that the program sees
# the same files.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]   (WINEPREFIX as set by the caller)
set -euo pipefail
for v in VEXOR_REPLAY VEXOR_SHOTS VEXOR_TRACE VEXOR_RECORD VEXOR_SESSION_DIR; do
  value=${!v:-}
  if [ "${value:0:1}" = / ]; then
    value="Z:${value//\//\\}"
    export "$v=$value"
  fi
done
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install dialogs, and no menu entries or file associations.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
exec /usr/lib/wine/wine64 "$@"
