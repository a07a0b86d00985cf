// The listings of cat and lcat: kivo's "%8g %15.7g" two-column form and the
// "%8g %8g" form of kivom and kivoed; three columns are the same in all.
#include <string>

#include "bottlefile.h"
#include "child.h"
#include "fixture.h"
#include "input.h"
#include "program.h"

namespace {

struct listing_case {
    const char* what;
    const char* text;
    layout lay;
    std::string wide, narrow;  // kivo's two-column form, kivo_cat's form
};

const listing_case listing_cases[] = {
    {"(0, 1.5)", "1.5", layout::yin, "       0             1.5\n", "       0      1.5\n"},
    {"a value wider than its field", "12345678 3.14159265", layout::xy, "1.23457e+07        3.141593\n",
     "1.23457e+07  3.14159\n"},
    {"negative and small values", "-0.0001 -250000", layout::xy, " -0.0001         -250000\n", " -0.0001  -250000\n"},
    {"xyz", "1 2 3 4 5 6", layout::xyz, "       1        2        3\n       4        5        6\n",
     "       1        2        3\n       4        5        6\n"},
    {"yz_", "7 8", layout::yz, "       0        7        8\n", "       0        7        8\n"},
    {"an empty input", "", layout::yin, "", ""},
};

child_result listing(void (*lister)())
{
    return in_child([lister] { lister(); });
}

}  // namespace

TEST_F(input_test, ListingFormats)
{
    const bool kivo_form = this_program.wide_listing;
    for (const auto& c : listing_cases) {
        SCOPED_TRACE(c.what);
        fresh_cycle();
        init_doit();
        set_layout(c.lay);
        open(c.text);
        const auto r = listing(kivo_cat_no_gcvt);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, kivo_form ? c.wide : c.narrow);
        EXPECT_EQ(listing(kivo_cat).out, c.narrow);
    }
}

TEST_F(input_test, ListingOfABottle)
{
    // Missing samples are listed as the bottle's missing value, unscaled.
    run.begdate = JAN1_1987 - 86400;
    run.enddate = JAN1_1987 + 86400;
    run.ymult = 10;
    open(header(JAN1_1987, 86400, 2, 1, 999999).i32(-4).i32(5).b, 2);
    const std::string wide = "       0          999999\n       1             -40\n       2              50\n";
    const std::string narrow = "       0   999999\n       1      -40\n       2       50\n";
    EXPECT_EQ(listing(kivo_cat_no_gcvt).out, this_program.wide_listing ? wide : narrow);
}

TEST_F(input_test, ListingWithoutInputPrintsNothing)
{
    run.file = nullptr;
    openfile();
    const auto r = listing(kivo_cat_no_gcvt);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}
