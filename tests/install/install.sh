#!/usr/bin/env bash
# cmake --install into a scratch prefix installs exactly the files of
# files.txt: every program, its manual page, the README, the licence, the
# changelog and the examples; the installed programs run from there.
#     install.sh build-folder version
set -uo pipefail
build=$1 version=$2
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
check_tree "$tmp/p" "$here/files.txt" "$version"
# The pages that share another's are links to it, so they cannot drift apart.
for pair in mkbotd:mkbot f2ibot:f2dbot ibconv:f2dbot; do
  link=$tmp/p/share/man/man1/${pair%%:*}.1.gz
  [ "$(readlink "$link")" = "${pair#*:}.1.gz" ] || fail "${pair%%:*}.1.gz is not a link to ${pair#*:}.1.gz"
done
cmp -s "$tmp/p/share/doc/kivo/README.md" "$here/../../README.md" || fail "the installed README differs"
cmp -s "$tmp/p/share/doc/kivo/copyright" "$here/../../debian/copyright" || fail "the installed copyright differs"
zcat "$tmp/p/share/doc/kivo/changelog.gz" | cmp -s - "$here/../../debian/changelog" ||
  fail "the installed changelog.gz is not debian/changelog gzipped"
[ $status -eq 0 ] && echo "ok: $(listing "$tmp/p" | wc -l) files installed as listed"
exit $status
