# Checks shared by the install tests; sourced. Each takes the folder that
# stands for the installation prefix.

# The help line of `top', as the keyword listing prints it.
help_top=$'Option      nargs    remarks...\n\ntop             0    plot on top    half (party 2 2)'

fail() { echo "FAIL: $*" >&2; status=1; }

# Every file and link below the prefix, relative to it, sorted.
listing() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }

# check_tree prefix files.txt version
check_tree() {
  local prefix=$1 expected=$2 version=$3
  if ! diff -u "$expected" <(listing "$prefix") >&2; then
    fail "the installed files differ from $expected (- expected, + installed)"
  fi
  # Every program has its page and runs from there, and every page, a
  # gzipped manual page, names a program.
  local p name out
  for p in "$prefix"/bin/*; do
    name=$(basename "$p")
    [ -e "$prefix/share/man/man1/$name.1.gz" ] || fail "no manual page for $name"
    [ -x "$p" ] || fail "$p is not executable"
    out=$(timeout 10 "$p" --version </dev/null 2>&1) || fail "installed $name --version failed: $out"
    [ "${out%%$'\n'*}" = "$name (kivo toolkit) $version" ] || fail "installed $name --version printed: $out"
  done
  for p in "$prefix"/share/man/man1/*; do
    [ -e "$prefix/bin/$(basename "$p" .1.gz)" ] || fail "page $(basename "$p") names no installed program"
    gzip -t "$p" 2>/dev/null && [ -n "$(zcat "$p")" ] || fail "page $p is not gzipped, empty or a broken link"
  done
  out=$("$prefix/bin/kivo" help top </dev/null) || fail "installed kivo help top failed"
  [ "$out" = "$help_top" ] || fail "installed kivo help top printed: $out"
}
