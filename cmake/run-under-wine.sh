#!/bin/sh
# Runs a command (Wine and a Windows program) with its output through files. Wine's own
# processes that the program starts (the desktop, the RPC service) inherit its output and can
# outlive it by many seconds; on a pipe (ctest's) they would keep the caller waiting for them.
out=$(mktemp "${TMPDIR:-/tmp}/hourmill-wine-out.XXXXXX") || exit 1
err=$(mktemp "${TMPDIR:-/tmp}/hourmill-wine-err.XXXXXX") || { rm -f "$out"; exit 1; }
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
exit $status
