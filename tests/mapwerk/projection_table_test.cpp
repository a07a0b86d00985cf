// The map projections against a table of cases (projections.cases): each
// row names a transformation, its map parameters and a data point, and where
// the point must land in the transformation's own plane, or how it must come
// back through the dispatcher's inverse. The positions come from an outside
// reference (the PROJ library's `proj`, written by gen_projection_cases.sh)
// or were worked out by hand; none is a result of this package.
//
// A row of the table, one per line, '#' starting a comment:
//   VERB TRANS FIELD=VALUE ...
// VERB  `case`: the package must land within tol of the reference on both
//       coordinates; `differs`: a known disagreement with the reference,
//       the package must still be off by more than tol (when it no longer
//       is, the row wants to become a case); `inverse`: the dispatcher's
//       inverse of the plane point out, put into the plot window, must land
//       within tol of in; `roundtrip`: in, mapped into the plot window and
//       back by the dispatcher, must land within tol of itself (no out).
// TRANS the transformation's number or keyword.
// Fields:
//   midlon, midlat, lowpar, upppar, elevation  the map parameters, as the
//       commands of the same names set them; a parameter not given is unset
//   in=A,B   the data point: longitude and latitude in degrees (for the
//            polar family angle or azimuth, and radius or dip)
//   out=X,Y  the point in the transformation's plane, before the scaling
//            into the plot window
//   tol=T    the largest difference allowed per coordinate, plane units
//            (data units for inverse and roundtrip)
// Unknown verbs, transformations and fields, a field given twice, a missing
// in, out or tol, an out on a roundtrip, and numbers that do not parse are
// refused. The package takes its data points and parameters in single
// precision, so a value that f32 does not hold exactly is refused as well:
// the reference must have been worked out for the very point the package
// sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "mwcore.h"
#include "mwfix.h"

namespace {

struct Params {
    std::optional<double> midlon, midlat, lowpar, upppar, elevation;
};

// ---- The one place that reaches into the package ---------------------------
//
// Sets the map parameters (every one not given is unset) and initialises
// transformation num over a data space around the map centre (the forward
// routines read only the parameters and the constants of the
// initialisation; the data space only has to give the frame sampling a
// non-degenerate extent).
void use(int num, const Params& prm)
{
    const std::optional<double>* slots[9] = {&prm.midlon, &prm.midlat, &prm.lowpar,    &prm.upppar, nullptr,
                                             nullptr,     nullptr,     &prm.elevation, nullptr};
    for (int i = 0; i < 9; i++) {
        const bool given = slots[i] && slots[i]->has_value();
        trans[i] = given ? static_cast<float>(**slots[i]) : plot_glob->usym;
        settrans[i] = given ? 1 : 0;
    }
    plot_glob->trans = num;
    if (num <= 13) {
        setdata(0, 360, 0, 90);
    } else {
        const float lon = static_cast<float>(prm.midlon.value_or(0)), lat = static_cast<float>(prm.midlat.value_or(0));
        setdata(lon - 10, lon + 10, std::max(lat - 10, -89.0f), std::min(lat + 10, 89.0f));
    }
    mw_init();
}

// Maps the point (a, b), as the dispatcher sees it in single precision,
// with the transformation's forward routine.
void forward(int num, const Params& prm, double a, double b, double* x, double* y)
{
    use(num, prm);
    double p[2] = {static_cast<float>(a), static_cast<float>(b)};
    tr[num].forward(p);
    *x = p[0];
    *y = p[1];
}

// The dispatcher's inverse (direction 2) of the plot point pt.
void back(float* pt)
{
    int32_t code = 2;
    mwtran_(&code, pt);
}

// Puts the plane point (x, y) into the plot window, in single precision as
// the dispatcher's own forward mapping leaves it, and maps it back.
void inverse(int num, const Params& prm, double x, double y, double* a, double* b)
{
    use(num, prm);
    float pt[2] = {static_cast<float>(tri.c0[0] + (x - tri.c1[0]) * tri.c2[0]),
                   static_cast<float>(tri.c0[1] + (y - tri.c1[1]) * tri.c2[1])};
    back(pt);
    *a = pt[0];
    *b = pt[1];
}

// Maps the point (a, b) into the plot window (direction 1) and back.
void roundtrip(int num, const Params& prm, double a, double b, double* ra, double* rb)
{
    use(num, prm);
    float pt[2] = {static_cast<float>(a), static_cast<float>(b)};
    int32_t code = 1;
    mwtran_(&code, pt);
    back(pt);
    *ra = pt[0];
    *rb = pt[1];
}

// ----------------------------------------------------------------------------

// The keywords of the map projections and nets (10..29).
constexpr std::string_view keywords[] = {
    "polar",   "npolar",    "wulff",     "schmidt",  "mercator",  "miller",    "transvers",
    "utm",     "areaequal", "distequal", "gnomonic", "orthograp", "perspect",  "stereo",
    "lambert", "ptolemy",   "kavraisky", "albers",   "polyconic", "sinusoida",
};
constexpr int first_map = 10;

enum class Verb { forward, differs, inverse, roundtrip };

constexpr struct {
    const char* word;
    Verb verb;
} verbs[] = {{"case", Verb::forward},
             {"differs", Verb::differs},
             {"inverse", Verb::inverse},
             {"roundtrip", Verb::roundtrip}};

struct Row {
    Verb verb = Verb::forward;
    int num = 0;
    Params prm;
    double a = 0, b = 0, x = 0, y = 0, tol = 0;
};

bool number(std::string_view s, double& v)
{
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

bool pair(std::string_view s, double& u, double& v)
{
    const size_t comma = s.find(',');
    return comma != std::string_view::npos && number(s.substr(0, comma), u) && number(s.substr(comma + 1), v);
}

bool f32_exact(double v) { return static_cast<double>(static_cast<float>(v)) == v; }

int trans_number(std::string_view s)
{
    double v;
    if (number(s, v))
        return v == std::trunc(v) && v >= first_map && v < first_map + std::size(keywords) ? static_cast<int>(v) : -1;
    for (size_t i = 0; i < std::size(keywords); i++)
        if (keywords[i] == s)
            return first_map + static_cast<int>(i);
    return -1;
}

enum class Parsed { blank, row, refused };

// One line of the table; the reason of a refusal goes to err.
Parsed parse(const std::string& text, Row& row, std::string& err)
{
    err.clear();
    std::istringstream in(text.substr(0, text.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty())
        return Parsed::blank;
    const auto verb = std::find_if(std::begin(verbs), std::end(verbs),
                                   [&](const auto& v) { return words[0] == v.word; });
    if (verb == std::end(verbs))
        return err = "unknown verb '" + words[0] + "'", Parsed::refused;
    row.verb = verb->verb;
    if (words.size() < 2 || (row.num = trans_number(words[1])) < 0)
        return err = "unknown transformation '" + (words.size() < 2 ? "" : words[1]) + "'", Parsed::refused;
    struct Field {
        const char* name;
        std::optional<double>* param;
        bool seen = false;
    } fields[] = {{"midlon", &row.prm.midlon},
                  {"midlat", &row.prm.midlat},
                  {"lowpar", &row.prm.lowpar},
                  {"upppar", &row.prm.upppar},
                  {"elevation", &row.prm.elevation},
                  {"in", nullptr},
                  {"out", nullptr},
                  {"tol", nullptr}};
    for (size_t i = 2; i < words.size(); i++) {
        const std::string& w = words[i];
        const size_t eq = w.find('=');
        const std::string key = w.substr(0, eq);
        const std::string_view val = eq == std::string::npos ? std::string_view() : std::string_view(w).substr(eq + 1);
        Field* f = nullptr;
        for (Field& c : fields)
            if (key == c.name)
                f = &c;
        if (!f || eq == std::string::npos)
            return err = "unknown field '" + w + "'", Parsed::refused;
        if (f->seen)
            return err = "field '" + key + "' given twice", Parsed::refused;
        f->seen = true;
        bool ok;
        if (f->param) {
            double v;
            ok = number(val, v) && f32_exact(v);
            *f->param = v;
        } else if (key == "in") {
            ok = pair(val, row.a, row.b) && f32_exact(row.a) && f32_exact(row.b);
        } else if (key == "out") {
            ok = pair(val, row.x, row.y);
        } else {
            ok = number(val, row.tol) && row.tol > 0;
        }
        if (!ok)
            return err = "bad value in '" + w + "'", Parsed::refused;
    }
    const bool round = row.verb == Verb::roundtrip;
    for (const Field& c : fields) {
        const std::string_view name = c.name;
        if (round && name == "out" && c.seen)
            return err = "field 'out' on a roundtrip", Parsed::refused;
        if ((name == "in" || name == "tol" || (name == "out" && !round)) && !c.seen)
            return err = std::string("no field '") + c.name + "'", Parsed::refused;
    }
    return Parsed::row;
}

struct ProjectionTable : ::testing::Test {
    void SetUp() override
    {
        mw_record();
        setplot(0, 300, 0, 200);
    }
    // Leave every map parameter unset for the tests that follow.
    void TearDown() override
    {
        for (int i = 0; i < 9; i++) {
            trans[i] = plot_glob->usym;
            settrans[i] = 0;
        }
    }
};

TEST_F(ProjectionTable, EveryRowLandsOnItsReference)
{
    const char* path = PROJECTION_CASES;
    std::ifstream file(path);
    ASSERT_TRUE(file) << "cannot read " << path;
    int rows[first_map + std::size(keywords)] = {};
    std::string text;
    for (int line = 1; std::getline(file, text); line++) {
        Row row;
        std::string err;
        const Parsed what = parse(text, row, err);
        if (what == Parsed::refused)
            ADD_FAILURE_AT(path, line) << "refused: " << err;
        if (what != Parsed::row)
            continue;
        rows[row.num]++;
        // The point got and the one it must be near.
        double u, v, want_u = row.a, want_v = row.b;
        if (row.verb == Verb::inverse) {
            inverse(row.num, row.prm, row.x, row.y, &u, &v);
        } else if (row.verb == Verb::roundtrip) {
            roundtrip(row.num, row.prm, row.a, row.b, &u, &v);
        } else {
            forward(row.num, row.prm, row.a, row.b, &u, &v);
            want_u = row.x;
            want_v = row.y;
        }
        const double du = std::fabs(u - want_u), dv = std::fabs(v - want_v);
        const bool near = du <= row.tol && dv <= row.tol;  // false for not-a-number too
        const bool differs = row.verb == Verb::differs;
        if (near == differs)
            ADD_FAILURE_AT(path, line) << (differs ? "marked differs, but lands within tol: " : "") << text
                                       << "\n  got (" << std::setprecision(12) << u << ", " << v << "), off by (" << du
                                       << ", " << dv << ")";
    }
    // Every projection and net has rows.
    for (size_t i = 0; i < std::size(keywords); i++)
        EXPECT_GT(rows[first_map + i], 0) << "no row for " << keywords[i];
}

// The runner refuses what it cannot read as a row.
TEST(ProjectionTableSyntax, RefusesWhatIsNotACase)
{
    constexpr Parsed ok = Parsed::row, no = Parsed::refused;
    struct Case {
        const char* text;
        Parsed want;
    } const cases[] = {
        {"case lambert midlon=-96 midlat=23 lowpar=33 upppar=45 in=-75,35 out=1,2 tol=1e-3", ok},
        {"case 24 in=-75,35 out=1,2 tol=1e-3   # number for keyword", ok},
        {"differs albers in=1,2 out=3,4 tol=1", ok},
        {"inverse mercator midlon=10 in=40,30 out=0.5,0.5 tol=5e-5", ok},
        {"roundtrip miller midlon=-30 in=0,45 tol=5e-5", ok},
        {"   # comment only", Parsed::blank},
        {"", Parsed::blank},
        {"accept lambert in=1,2 out=3,4 tol=1", no},  // unknown verb
        {"case lamber in=1,2 out=3,4 tol=1", no},     // unknown keyword
        {"case 9 in=1,2 out=3,4 tol=1", no},          // an axis transformation
        {"case 30 in=1,2 out=3,4 tol=1", no},
        {"case 24.5 in=1,2 out=3,4 tol=1", no},
        {"case", no},
        {"case lambert midlong=3 in=1,2 out=3,4 tol=1", no},  // unknown field
        {"case lambert lat_1=30 in=1,2 out=3,4 tol=1", no},
        {"case lambert midlon in=1,2 out=3,4 tol=1", no},  // no value
        {"case lambert midlon=1 midlon=2 in=1,2 out=3,4 tol=1", no},
        {"case lambert in=1,2 out=3,4", no},  // no tol
        {"case lambert out=3,4 tol=1", no},   // no in
        {"case lambert in=1,2 tol=1", no},    // no out
        {"inverse mercator in=1,2 tol=1", no},
        {"roundtrip mercator in=1,2 out=3,4 tol=1", no},  // out on a roundtrip
        {"roundtrip mercator in=1,2", no},
        {"roundtrip mercator tol=1", no},
        {"direction inverse", no},  // gie's form is not one
        {"case lambert in=1 out=3,4 tol=1", no},
        {"case lambert in=1,2x out=3,4 tol=1", no},
        {"case lambert in=1,2 out=3,4 tol=0", no},
        {"case lambert in=1,2 out=3,nan tol=1", no},
        {"case lambert in=0.1,2 out=3,4 tol=1", no},  // not exact in f32
        {"case lambert midlat=45.3 in=1,2 out=3,4 tol=1", no},
    };
    for (const Case& c : cases) {
        Row row;
        std::string err;
        EXPECT_EQ(c.want, parse(c.text, row, err)) << c.text << ": " << err;
    }
    for (const auto& [text, verb] : {std::pair{"case 14 in=1,2 out=3,4 tol=1", Verb::forward},
                                     {"differs 14 in=1,2 out=3,4 tol=1", Verb::differs},
                                     {"inverse 14 in=1,2 out=3,4 tol=1", Verb::inverse},
                                     {"roundtrip 14 in=1,2 tol=1", Verb::roundtrip}}) {
        Row row;
        std::string err;
        ASSERT_EQ(ok, parse(text, row, err)) << text << ": " << err;
        EXPECT_TRUE(row.verb == verb) << text;
    }
    Row row;
    std::string err;
    ASSERT_EQ(ok, parse("case 27 midlon=-96.5 upppar=45 elevation=2 in=-75.25,35 out=-1.5e3,2 tol=0.25", row, err));
    EXPECT_EQ(27, row.num);
    EXPECT_EQ(-96.5, row.prm.midlon);
    EXPECT_FALSE(row.prm.midlat.has_value());
    EXPECT_FALSE(row.prm.lowpar.has_value());
    EXPECT_EQ(45, row.prm.upppar);
    EXPECT_EQ(2, row.prm.elevation);
    EXPECT_EQ(-75.25, row.a);
    EXPECT_EQ(35, row.b);
    EXPECT_EQ(-1500, row.x);
    EXPECT_EQ(2, row.y);
    EXPECT_EQ(0.25, row.tol);
}

}  // namespace
