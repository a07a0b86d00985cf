#!/usr/bin/env bash
# kivo's manual page lists every keyword of `kivo help`, in its order, with
# the same argument count and help text, and nothing else: 204 rows.
#     keywords.sh kivo.1 kivo
set -uo pipefail
page=$1 kivo=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The table rows of the KEYWORDS section, in the listing's line form.
sed -n '/^\.SH KEYWORDS/,/^\.SH /p' "$page" |
  awk -F'\t' '/^\.TS/ {t = 1; getline; next} /^\.TE/ {t = 0} t' |
  sed 's/\\&//g; s/\\-/-/g; s/\\e/\\/g' |
  awk -F'\t' 'NF != 3 {print "bad row: " $0; next} {printf "%-12s %4d    %s\n", $1, $2, $3}' >"$tmp/page"
# The listing without its three heading lines.
"$kivo" help </dev/null | tail -n +4 >"$tmp/help"

n=$(wc -l <"$tmp/page")
[ "$n" -eq 204 ] || fail "the page lists $n keywords, not 204"
[ "$(wc -l <"$tmp/help")" -eq 204 ] || fail "kivo help lists $(wc -l <"$tmp/help") keywords, not 204"
diff -u "$tmp/help" "$tmp/page" >&2 || fail "the page's keywords differ from kivo help (- help, + page)"
# A few rows as the command reference gives them.
while IFS= read -r want; do
  grep -qxF "$want" "$tmp/page" || fail "the page lacks: $want"
done <<'ROWS'
flip            0    exchange x & y axes
yflip           0    mult y values by -1
,               1    delimitor (like 'file') forces action
svert           2    set scale and scaled y axis max-min
mstring         3    x y string: place in mm   space
sinusoida       4    sinusoida map projection
elevation       1    ratio of elev of viewer to rad earth
ROWS
[ "$(head -n 1 "$tmp/page")" = "flip            0    exchange x & y axes" ] || fail "the first row is not flip"
[ "$(tail -n 1 "$tmp/page")" = "elevation       1    ratio of elev of viewer to rad earth" ] || fail "the last row is not elevation"
[ $status -eq 0 ] && echo "ok: $n keywords, as kivo help lists them"
exit $status
