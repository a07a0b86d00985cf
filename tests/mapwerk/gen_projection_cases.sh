#!/usr/bin/env bash
# Rewrites the PROJ rows of projections.cases: every map projection of the
# package whose forward routine is one of PROJ's projections on the
# package's sphere or ellipsoid gets its reference positions from PROJ's
# `proj` command (Debian's proj-bin, installed here when it is missing),
# and so do the inverse rows of the projections whose inverse the
# dispatcher finds (mercator, miller).
# Only the block between the two marker lines of the table is replaced; the
# header and the hand-worked rows stay as they are. The tests read the
# table only, so neither they nor CI need PROJ.
#
# Planes of the package and how PROJ's (X, Y) in metres of its own sphere or
# ellipsoid become them (PROJ and the package both put east at +x and north
# at +y):
#   mercator   ellipsoid of 1924 (rf 297) with unit equator   +a=1 +rf=297
#   miller, transvers, areaequal, distequal, gnomonic, orthograp
#              unit sphere, radians                           +R=1
#   perspect   sphere of the earth radius parameter R = 3437.9768, viewer at
#              P = 1 + elevation radii from the centre; the package's image
#              plane touches the far side of the sphere, P + 1 from the
#              viewer, PROJ's touches the centre of the view, P - 1 from it:
#              x, y = (P + 1) / (P - 1) X, Y                  +R=R +h=elevation*R
#   lambert, albers
#              ellipsoid of 1924 with semi-major axis R       +a=R +rf=297
#   ptolemy, kavraisky
#              sphere of radius R; Ptolemy's one standard parallel is the
#              central latitude                               +R=R
#   utm        metres on the ellipsoid of 1924 without false easting; the
#              package subtracts its own image of the point (0, midlon)
#              (longitude 0, latitude midlon) from every result:
#              x, y = X - X0, Y - Y0 with (X0, Y0) PROJ's image of that point
#   polyconic  units of 100 km on the ellipsoid of 1924, about the meridian
#              of the UTM zone of midlon; the offset, itself in units of
#              100 km, is taken off the metres:
#              x, y = (X - X0 / 100000) / 100000, (Y - Y0 / 100000) / 100000
#   sinusoida  degrees: a sphere of radius 180 / pi           +R=57.29577951308232
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/deps.sh" proj-bin

table=$here/projections.cases
begin='# ---- rows from PROJ: begin (written by gen_projection_cases.sh) ----'
end='# ---- rows from PROJ: end ----'
grep -qxF "$begin" "$table" && grep -qxF "$end" "$table" || {
    echo "$table: no marker lines" >&2
    exit 1
}

rows=$(mktemp)
new=$(mktemp)
trap 'rm -f "$rows" "$new"' EXIT

R=3437.9768

# X, Y := PROJ's image of one point "lon lat"; a point PROJ refuses stops
# the run.
xy() {
    local out
    out=$(printf '%s\n' "$2" | proj -f %.17g $1)
    case $out in '' | *'*'*) echo "proj $1 refused $2" >&2; exit 1 ;; esac
    read -r X Y <<<"$out"
}

note() { printf '# %s\n' "$@" >>"$rows"; }

# group VERB TRANS "FIELDS" TOL MAP "PROJ ARGS" POINT...
#   MAP   S: x, y = S X, S Y; "utm LON0" or "poly LON0": offset by PROJ's
#         image of (0, LON0), as above
#   POINT lon,lat, or lon,lat@plon,plat when the package's point lon,lat is
#         the same as PROJ's plon,plat (a clamp of the package)
group() {
    local verb=$1 name=$2 fields=$3 tol=$4 map=$5 args=$6
    shift 6
    local mode=${map%% *} x0=0 y0=0
    printf '# proj %s\n' "$args" >>"$rows"
    if [ "$mode" = utm ] || [ "$mode" = poly ]; then
        xy "$args" "0 ${map#* }"
        x0=$X
        y0=$Y
    fi
    local pt pkg ref
    for pt in "$@"; do
        pkg=${pt%%@*}
        ref=${pt#*@}
        xy "$args" "${ref/,/ }"
        awk -v mode="$mode" -v X="$X" -v Y="$Y" -v x0="$x0" -v y0="$y0" \
            -v head="$verb $name${fields:+ $fields} in=$pkg" -v tol="$tol" 'BEGIN {
                if (mode == "utm") { x = X - x0; y = Y - y0 }
                else if (mode == "poly") { x = (X - x0 / 100000) / 100000; y = (Y - y0 / 100000) / 100000 }
                else { x = mode * X; y = mode * Y }
                printf "%s out=%.12g,%.12g tol=%s\n", head, x, y, tol
            }' >>"$rows"
    done
}

t_unit=1e-6    # unit sphere, unit equator, radians
t_r=0.003      # units of the earth radius parameter
t_utm=0.5      # metres
t_poly=5e-6    # units of 100 km
t_deg=2e-5     # degrees
t_inv=5e-5     # degrees, the dispatcher's inverse

# Where the package's own formulas take another course than PROJ, the rows
# are worked out by hand after the block, PROJ's positions beside them: the
# utm offset far from the zone meridian (midlon 20), the Lambert cone south
# of the equator, the Lambert and Albers cones with a southern central
# latitude, the Albers cone on parallels either side of the equator, and an
# Albers point more than 180 degrees east of the central meridian.

note "$(proj 2>&1 | head -n 1)"

group case mercator "midlon=10" $t_unit 1 "+proj=merc +a=1 +rf=297 +lon_0=10" \
    10,0 40,30 -20,-45 150,60 -100,-75 10,85
note "latitudes beyond 89.9 are drawn at 89.9"
group case mercator "midlon=10" 1e-4 1 "+proj=merc +a=1 +rf=297 +lon_0=10" \
    10,90@10,89.9 10,135@10,89.9 -20,-90@-20,-89.9

note "the package does not wrap longitudes into +-180 degrees: PROJ's +over"
group case mercator "midlon=0" $t_unit 1 "+proj=merc +a=1 +rf=297 +lon_0=0 +over" \
    200,40 -270,-20

group case miller "midlon=-30" $t_unit 1 "+proj=mill +R=1 +lon_0=-30" \
    -30,0 0,45 0,-45 60,80 -150,-60 100,89.5

group case transvers "midlon=20" $t_unit 1 "+proj=tmerc +R=1 +k_0=1 +lon_0=20" \
    20,0 50,30 -10,-40 80,10 20,89 110,45 -65,-20

note "zone of midlon 2: 31 (meridian 3)"
group case utm "midlon=2" $t_utm "utm 2" "+proj=utm +zone=31 +ellps=intl" \
    3,0 0,45 5,-30 8,60 -1,-75
note "zone of midlon -2: 30 (meridian -3)"
group case utm "midlon=-2" $t_utm "utm -2" "+proj=utm +zone=30 +ellps=intl" \
    -3,50 -6,10 0,-40
note "zone of midlon 7: 32 (meridian 9)"
group case utm "midlon=7" $t_utm "utm 7" "+proj=utm +zone=32 +ellps=intl" \
    9,47 12,-20 6,70
note "zone of midlon -6: the zone number is truncated towards zero, so -6 belongs" \
    "to the zone west of it, 29 (meridian -9), where the standard numbering" \
    "floor((lon + 180) / 6) + 1 would give 30 (meridian -3)"
group case utm "midlon=-6" $t_utm "utm -6" "+proj=utm +zone=29 +ellps=intl" \
    -9,40 -6,40 -12,-5

group case areaequal "midlon=10 midlat=40" $t_unit 1 "+proj=laea +R=1 +lon_0=10 +lat_0=40" \
    10,40 10,70 10,-10 50,55 -30,20 170,-30 -100,10
group case areaequal "midlon=0 midlat=-90" $t_unit 1 "+proj=laea +R=1 +lon_0=0 +lat_0=-90" \
    90,-60 -135,-30
group case areaequal "midlon=0 midlat=90" $t_unit 1 "+proj=laea +R=1 +lon_0=0 +lat_0=90" \
    30,60

group case distequal "midlon=-20 midlat=10" $t_unit 1 "+proj=aeqd +R=1 +lon_0=-20 +lat_0=10" \
    -20,50 -20,-50 40,10 -100,-35 120,60
group case distequal "midlon=0 midlat=-90" $t_unit 1 "+proj=aeqd +R=1 +lon_0=0 +lat_0=-90" \
    90,-60 150,10

group case gnomonic "midlon=0 midlat=45" $t_unit 1 "+proj=gnom +R=1 +lon_0=0 +lat_0=45" \
    0,45 0,80 30,45 -40,20 0,-30
group case gnomonic "midlon=0 midlat=-90" $t_unit 1 "+proj=gnom +R=1 +lon_0=0 +lat_0=-90" \
    60,-45

group case orthograp "midlon=0 midlat=45" $t_unit 1 "+proj=ortho +R=1 +lon_0=0 +lat_0=45" \
    0,45 0,60 30,30 -70,0 100,50 -120,60

note "elevation unset: 1, so P = 2 and the factor (P + 1) / (P - 1) = 3"
group case perspect "midlon=20 midlat=30" $t_r 3 "+proj=nsper +R=$R +h=$R +lon_0=20 +lat_0=30" \
    20,30 20,60 50,30 -10,0 20,-20 60,60
note "elevation 3: P = 4, the factor 5 / 3"
group case perspect "midlon=20 midlat=30 elevation=3" $t_r "$(awk 'BEGIN { printf "%.17g", 5 / 3 }')" \
    "+proj=nsper +R=$R +h=$(awk -v r=$R 'BEGIN { printf "%.10g", 3 * r }') +lon_0=20 +lat_0=30" \
    20,-40 90,10

group case lambert "midlon=-96 midlat=23 lowpar=33 upppar=45" $t_r 1 \
    "+proj=lcc +a=$R +rf=297 +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96" \
    -96,23 -75,35 -120,50 -80,10 -96,80
group case lambert "midlon=10 midlat=50 lowpar=40 upppar=60" $t_r 1 \
    "+proj=lcc +a=$R +rf=297 +lat_1=40 +lat_2=60 +lat_0=50 +lon_0=10" \
    30,70 -10,35
note "200 degrees east of the central meridian is 160 degrees west"
group case lambert "midlon=0 midlat=40 lowpar=30 upppar=50" $t_r 1 \
    "+proj=lcc +a=$R +rf=297 +lat_1=30 +lat_2=50 +lat_0=40 +lon_0=0" \
    200,40 -170,60

group case ptolemy "midlon=0 midlat=45" $t_r 1 "+proj=eqdc +R=$R +lat_1=45 +lat_2=45 +lat_0=45 +lon_0=0" \
    0,45 30,60 -60,20 90,-10
group case ptolemy "midlon=10 midlat=-30" $t_r 1 "+proj=eqdc +R=$R +lat_1=-30 +lat_2=-30 +lat_0=-30 +lon_0=10" \
    30,-50 -40,0

group case kavraisky "midlon=0 midlat=45 lowpar=30 upppar=60" $t_r 1 \
    "+proj=eqdc +R=$R +lat_1=30 +lat_2=60 +lat_0=45 +lon_0=0" \
    0,45 40,50 -80,10 0,80
note "the package does not wrap longitudes into +-180 degrees: PROJ's +over"
group case kavraisky "midlon=0 midlat=45 lowpar=30 upppar=60" $t_r 1 \
    "+proj=eqdc +R=$R +lat_1=30 +lat_2=60 +lat_0=45 +lon_0=0 +over" \
    200,40 -200,60
group case kavraisky "midlon=-60 midlat=-40 lowpar=-60 upppar=-20" $t_r 1 \
    "+proj=eqdc +R=$R +lat_1=-60 +lat_2=-20 +lat_0=-40 +lon_0=-60" \
    -30,-50 -90,-10

group case albers "midlon=-96 midlat=23 lowpar=29.5 upppar=45.5" $t_r 1 \
    "+proj=aea +a=$R +rf=297 +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96" \
    -96,23 -75,35 -120,50 -96,0 -60,60
group case albers "midlon=20 midlat=50 lowpar=40 upppar=60" $t_r 1 \
    "+proj=aea +a=$R +rf=297 +lat_1=40 +lat_2=60 +lat_0=50 +lon_0=20" \
    -10,70 45,-10
group case albers "midlon=0 midlat=40 lowpar=30 upppar=50" $t_r 1 \
    "+proj=aea +a=$R +rf=297 +lat_1=30 +lat_2=50 +lat_0=40 +lon_0=0" \
    -160,40
note "southern cones, drawn as the northern ones are: north up, east to the right"
group case albers "midlon=0 midlat=-30 lowpar=-45 upppar=-15" $t_r 1 \
    "+proj=aea +a=$R +rf=297 +lat_1=-45 +lat_2=-15 +lat_0=-30 +lon_0=0" \
    0,-30 10,-40 -20,-20 0,-60 40,-5
note "Australia"
group case albers "midlon=132 midlat=-27 lowpar=-36 upppar=-18" $t_r 1 \
    "+proj=aea +a=$R +rf=297 +lat_1=-36 +lat_2=-18 +lat_0=-27 +lon_0=132" \
    132,-27 116,-32 151,-34 131,-12.5 147.5,-43 153,-27.5

note "zone meridian 3, offset from (0, 2)"
group case polyconic "midlon=2" $t_poly "poly 2" "+proj=poly +ellps=intl +lon_0=3" \
    3,0 10,45 -20,-30 3,60 40,10
note "zone meridian -63, offset from (0, -60)"
group case polyconic "midlon=-60" $t_poly "poly -60" "+proj=poly +ellps=intl +lon_0=-63" \
    -70,-20 -63,10 -40,75

group case sinusoida "midlon=15" $t_deg 1 "+proj=sinu +R=57.29577951308232 +lon_0=15" \
    15,0 45,30 -60,-60 15,90 -160,45 100,-89

# The dispatcher's inverse searches each axis on its own, so it is one only
# where x depends on longitude alone and y on latitude alone. The points
# lie inside the data space the runner sets around the centre and far
# outside it (the search widens its bracket first); none beyond Mercator's
# clamp at 89.9, where every latitude beyond maps to the same y.
note "inverse: the plane point put into the plot window, and back"
group inverse mercator "midlon=10" $t_inv 1 "+proj=merc +a=1 +rf=297 +lon_0=10" \
    10,0 40,30 -20,-45 150,60 -100,-75 10,85
group inverse mercator "midlon=-60 midlat=40" $t_inv 1 "+proj=merc +a=1 +rf=297 +lon_0=-60" \
    -60,40 -52.5,47.25 -170,-10 15,80
group inverse mercator "midlon=0" $t_inv 1 "+proj=merc +a=1 +rf=297 +lon_0=0 +over" \
    200,40 -270,-20
group inverse miller "midlon=-30" $t_inv 1 "+proj=mill +R=1 +lon_0=-30" \
    -30,0 0,45 0,-45 60,80 -150,-60 100,89.5
group inverse miller "midlon=100 midlat=-45" $t_inv 1 "+proj=mill +R=1 +lon_0=100" \
    100,-45 95.25,-38.5 -80,30 170,-89

awk -v begin="$begin" -v end="$end" -v rows="$rows" '
    $0 == begin { print; while ((getline line < rows) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip' "$table" >"$new"
cat "$new" >"$table"
