# Checks shared by the install tests; sourced. Each takes the folder that
# stands for the installation prefix.

# The help line of `top', as the keyword listing prints it.
help_top=$'Option      nargs    remarks...\n\ntop             0    plot on top    half (party 2 2)'

fail() { echo "FAIL: $*" >&2; status=1; }

# Every file and link below the prefix, relative to it, sorted.
listing() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }

check_tree() {
  local prefix=$1 expected=$2
  if ! diff -u "$expected" <(listing "$prefix") >&2; then
    fail "the installed files differ from $expected (- expected, + installed)"
  fi
  # Every program has its page, and every page names a program.
  local p
  for p in "$prefix"/bin/*; do
    [ -e "$prefix/share/man/man1/$(basename "$p").1" ] || fail "no manual page for $(basename "$p")"
    [ -x "$p" ] || fail "$p is not executable"
  done
  for p in "$prefix"/share/man/man1/*.1; do
    [ -e "$prefix/bin/$(basename "$p" .1)" ] || fail "page $(basename "$p") names no installed program"
    [ -s "$p" ] || fail "page $p is empty or a broken link"
  done
  local out
  out=$("$prefix/bin/kivo" help top </dev/null) || fail "installed kivo help top failed"
  [ "$out" = "$help_top" ] || fail "installed kivo help top printed: $out"
}
