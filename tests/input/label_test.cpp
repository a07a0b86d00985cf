// The automatic label: the data limits, or the file name with begin and end
// times on a time axis.
#include <cstring>
#include <string>

#include "civil.h"
#include "fixture.h"
#include "input.h"
#include "plot.h"

namespace {

void data_space(float xa, float xz, float ya, float yz)
{
    plot_glob->DXA = xa;
    plot_glob->DXZ = xz;
    plot_glob->DYA = ya;
    plot_glob->DYZ = yz;
}

}  // namespace

TEST_F(input_test, LabelOfANumericAxis)
{
    plot_glob->taxis = 0;
    data_space(0, 10, -1, 1);
    EXPECT_STREQ(make_label(), "0 10 -1 1");
    data_space(-0.5f, 1e6f, 1234567, 2.5e-7f);
    EXPECT_STREQ(make_label(), "-0.5 1e+06 1.23457e+06 2.5e-07");
    EXPECT_EQ(make_label(), labstrg);
}

TEST_F(input_test, LabelOfATimeAxis)
{
    plot_glob->taxis = 1;
    run.file = "run1";
    struct {
        const char* what;
        double from, to;
        float dxa, dxz;
        const char* want;
    } cases[] = {
        {"midnight loses its time", gmt(1987, 1, 1), gmt(1987, 2, 5, 12, 30), 0, 0,
         "run1: 01 Jan 1987 001 - 12:30 05 Feb 1987 036"},
        {"a begin after midnight keeps it", gmt(1987, 1, 1, 0, 1), gmt(1987, 1, 2), 0, 0,
         "run1: 00:01 01 Jan 1987 001 - 02 Jan 1987 002"},
        {"dates from the data space", 0, 0, static_cast<float>(gmt(1987, 1, 1)),
         static_cast<float>(gmt(1987, 1, 2, 12)), "run1: 01 Jan 1987 001 - 12:00 02 Jan 1987 002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run.begdate = c.from;
        run.enddate = c.to;
        data_space(c.dxa, c.dxz, 0, 1);
        EXPECT_STREQ(make_label(), c.want);
    }
}

TEST_F(input_test, LongLabelIsCut)
{
    plot_glob->taxis = 1;
    const std::string longname(1000, 'n');
    run.file = longname.c_str();
    run.begdate = gmt(1987, 1, 1);
    run.enddate = gmt(1987, 1, 2);
    const char* l = make_label();
    EXPECT_EQ(strlen(l), static_cast<size_t>(labstrg_size - 1));
    EXPECT_EQ(std::string(l), longname.substr(0, labstrg_size - 1));
}
