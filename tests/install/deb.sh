#!/usr/bin/env bash
# The Debian package holds the files of files.txt under its prefix and
# installs into a scratch root, where each installed program runs.
#     deb.sh build-folder prefix      pack the build with cpack, then check
#     deb.sh package.deb prefix       check a package made before, as
#                                     scripts/package.sh makes it for /usr
# As root the package is installed with dpkg --root into a scratch root with
# a database of its own (the dependencies are not in that root, so they are
# not checked); otherwise it is unpacked with dpkg-deb -x.
# A package made before is one to hand out: lintian (scripts/deps.sh
# installs it) must find no error, no warning and no hardening tag in it.
# A build folder is packed as it was built, for its own prefix and without
# Debian's build flags, which lintian would flag.
set -uo pipefail
what=$1 prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

if [ -d "$what" ]; then
  if ! (cd "$tmp" && cpack -G DEB --config "$what/CPackConfig.cmake" -B "$tmp/pkg") >"$tmp/log" 2>&1 </dev/null; then
    cat "$tmp/log" >&2
    fail "cpack -G DEB failed"
    exit 1
  fi
  debs=("$tmp"/pkg/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made no single .deb: ${debs[*]}"; exit 1; }
  deb=${debs[0]}
else
  deb=$what
  "$here/../../scripts/deps.sh" lintian >&2 || { fail "lintian is missing"; exit 1; }
  lint=$(lintian -I --fail-on none --no-tag-display-limit "$deb" 2>"$tmp/lintian.err" </dev/null) ||
    { cat "$tmp/lintian.err" >&2; fail "lintian could not check $deb"; }
  bad=$(grep -E '^[EW]: |hardening-' <<<"$lint")
  [ -z "$bad" ] || fail "lintian finds errors, warnings or hardening tags:"$'\n'"$bad"
  [ -z "$lint" ] || sed 's/^/lintian: /' <<<"$lint" >&2
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kivo ] || fail "package name: $(field Package)"
[ -n "$(field Version)" ] || fail "no version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture: $(field Architecture)"
case "$(field Depends)" in *libc6*) ;; *) fail "Depends lacks libc6: $(field Depends)" ;; esac
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no maintainer or description"

root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
if [ "$(id -u)" -eq 0 ]; then
  if ! PATH=$PATH:/usr/sbin:/sbin dpkg --root="$root" --log="$tmp/dpkg.log" --force-depends \
      -i "$deb" >"$tmp/log" 2>&1 </dev/null; then
    cat "$tmp/log" >&2
    fail "dpkg -i into the scratch root failed"
    exit 1
  fi
  dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kivo | grep -q 'install ok installed' ||
    fail "dpkg does not list kivo as installed in the scratch root"
else
  dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x failed"; exit 1; }
fi
[ -d "$root$prefix" ] || { fail "nothing under $prefix in the package"; exit 1; }
# Nothing outside the prefix but dpkg's own database.
extra=$(cd "$root" && find . \( -type f -o -type l \) | grep -v "^\.$prefix/" | grep -v '^\./var/lib/dpkg/')
[ -z "$extra" ] || fail "files outside $prefix: $extra"
check_tree "$root$prefix" "$here/files.txt" "$(field Version)"
# The changelog's latest entry is this version, and the package for /usr
# keeps tremo's online day files where the FHS puts variable data.
head=$(zcat "$root$prefix/share/doc/kivo/changelog.gz" | head -n 1)
case "$head" in "kivo ($(field Version)) "*) ;; *) fail "the changelog's latest entry is $head" ;; esac
if [ "$prefix" = /usr ]; then
  zcat "$root/usr/share/man/man1/tremo.1.gz" | grep -qx '\.I /var/lib/kivo/tremo/online/\?' ||
    fail "tremo's online folder is not /var/lib/kivo/tremo/online/ (tremo.1's FILES)"
fi
[ $status -eq 0 ] && echo "ok: $(basename "$deb") installs $(listing "$root$prefix" | wc -l) files under $prefix"
exit $status
