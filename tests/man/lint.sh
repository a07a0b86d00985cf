#!/usr/bin/env bash
# Every manual page of the build is clean under mandoc -T lint at every
# warning level, carries the toolkit's version, has the sections a reader
# looks for, and refers only to pages that exist. The stand-ins say so, and
# tremo's page names every setting that tremo reads.
#     lint.sh man-folder version source-folder
set -uo pipefail
mandir=$1 version=$2 src=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
command -v mandoc >/dev/null || { echo "mandoc is not installed (scripts/deps.sh mandoc)" >&2; exit 1; }

cd "$mandir" || exit 1
pages=(man1/*.1)
[ ${#pages[@]} -ge 14 ] || fail "only ${#pages[@]} pages in $mandir"
for p in "${pages[@]}"; do
  name=$(basename "$p" .1)
  out=$(mandoc -T lint -W all "$p" 2>&1)
  [ -z "$out" ] || fail "mandoc -T lint $p: $out"
  # A page shared by several programs is a link; check its target once.
  [ -L "$p" ] && continue
  upper=$(echo "$name" | tr a-z A-Z)
  grep -q "^\.TH $upper 1 [0-9-]* \"kivo $version\" " "$p" || fail "$p: .TH without the name $upper and version $version"
  for s in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -q "^\.SH \"\?$s\"\?$" "$p" || fail "$p: no section $s"
  done
  if grep -n '@[A-Za-z_][A-Za-z_0-9]*@\|%KEYWORDS%' "$p"; then fail "$p: a placeholder was left"; fi
  # Every page named in SEE ALSO is one of ours.
  for ref in $(sed -n '/^\.SH "\?SEE ALSO/,/^\.SH/p' "$p" | sed -n 's/^\.BR \([a-z0-9]*\) (1).*/\1/p'); do
    [ -e "man1/$ref.1" ] || fail "$p refers to $ref(1), which is not installed"
  done
done

# The stand-ins say what they are, in the NAME line and the description.
for p in bot zadur; do
  sed -n '/^\.SH NAME/{n;p}' "man1/$p.1" | grep -q 'stand\\-in' || fail "$p.1: the NAME line does not say stand-in"
  grep -q '^is a stand\\-in' "man1/$p.1" || fail "$p.1: the description does not say it is a stand-in"
done
# The programs sharing a page are named in it.
for pair in mkbotd:mkbot f2ibot:f2dbot ibconv:f2dbot; do
  sed -n '/^\.SH NAME/{n;p}' "man1/${pair#*:}.1" | grep -q "${pair%%:*}" || fail "${pair#*:}.1 does not name ${pair%%:*}"
done
# The environment: the terminal variables, and each setting tremo reads.
for v in KIVODEV TERM; do
  grep -q "^\.B $v$" man1/kivo.1 || fail "kivo.1 does not describe $v"
done
settings=$(sed -n 's/.*setting("\([A-Z_]*\)".*/\1/p' "$src/tremo/settings.cpp")
[ -n "$settings" ] || fail "no settings found in tremo/settings.cpp"
for v in $settings; do
  grep -q "^\.B $v$" man1/tremo.1 || fail "tremo.1 does not describe $v"
done
# What a reader searches kivo.1 for finds the keywords that do it.
tasks=$(mandoc -T utf8 man1/kivo.1 | col -b | sed -n '/^COMMON TASKS/,/^EXAMPLES/p')
for pair in range:xa limit:yz log:loglog log:linlog time:xdate title:title picture:outfile; do
  echo "$tasks" | grep -i "${pair%%:*}" -A3 | grep -w "${pair#*:}" >/dev/null ||
    fail "kivo.1's common tasks: \"${pair%%:*}\" does not lead to ${pair#*:}"
done
# A tag with its argument is one line of the tag.
# (grep -q would end the pipe early, and col's broken pipe fail it.)
mandoc -T utf8 man1/kivo.1 | col -b | grep '^ *outfile name$' >/dev/null || fail "kivo.1: the outfile entry's tag is not \"outfile name\""
# Examples run as typed: no word the shell would expand as a pattern.
if sed -n '/^\.SH EXAMPLES/,/^\.SH/p' man1/*.1 | grep -E '^(\$ )?[a-z0-9]+ (.* )?[^ \\]*[?*]' | grep -vF '\(aq'; then
  fail "an example holds an unquoted pattern"
fi
[ $status -eq 0 ] && echo "ok: ${#pages[@]} pages clean"
exit $status
