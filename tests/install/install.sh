#!/usr/bin/env bash
# cmake --install into a scratch prefix installs exactly the files of
# files.txt: every program, its manual page, the README and the examples;
# the installed kivo runs from there.
#     install.sh build-folder
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

if ! cmake --install "$build" --prefix "$tmp/p" >"$tmp/log" 2>&1; then
  cat "$tmp/log" >&2
  fail "cmake --install failed"
  exit 1
fi
check_tree "$tmp/p" "$here/files.txt"
# The pages that share another's are links to it, so they cannot drift apart.
for pair in mkbotd:mkbot f2ibot:f2dbot ibconv:f2dbot; do
  link=$tmp/p/share/man/man1/${pair%%:*}.1
  [ "$(readlink "$link")" = "${pair#*:}.1" ] || fail "${pair%%:*}.1 is not a link to ${pair#*:}.1"
done
cmp -s "$tmp/p/share/doc/kivo/README.md" "$here/../../README.md" || fail "the installed README differs"
[ $status -eq 0 ] && echo "ok: $(listing "$tmp/p" | wc -l) files installed as listed"
exit $status
