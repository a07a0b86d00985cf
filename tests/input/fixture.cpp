#include "fixture.h"

#include <fstream>
#include <ostream>

#include "bottlefile.h"
#include "date.h"
#include "input.h"
#include "plot.h"

void PrintTo(const pt& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

void input_test::SetUp()
{
    fresh_cycle();
    init_doit();
    if (!plot_glob)
        new_glob();
    else
        pinit();
    dtoa_fmt = 1;
    zone = 0;
}

void input_test::set_file(const std::string& base, const std::string& bytes)
{
    name = dir / base;
    std::ofstream(name, std::ios::binary) << bytes;
    run.file = name.c_str();
}

void input_test::set_file(const std::string& base, const std::vector<unsigned char>& bytes)
{
    name = dir / base;
    write_file(name, bytes);
    run.file = name.c_str();
}

void input_test::open(const std::string& bytes, int32_t type)
{
    set_file("data", bytes);
    run.in_type = type;
    openfile();
}

void input_test::open(const std::vector<unsigned char>& bytes, int32_t type)
{
    set_file("data", bytes);
    run.in_type = type;
    openfile();
}

void begin_pass(bool first)
{
    if (first)
        ini_get();
    else
        rew_get();
}

std::vector<pt> pass(bool first)
{
    begin_pass(first);
    std::vector<pt> pts;
    pt p{};
    while (xget(&p.x) && yget(&p.y) && zget(&p.z)) {
        pts.push_back(p);
        // An input that never ends fails the test instead of hanging it.
        if (pts.size() > 1000000) {
            ADD_FAILURE() << "the pass does not end";
            break;
        }
    }
    return pts;
}

void set_layout(layout l)
{
    run.xin = l == layout::xy || l == layout::xyz;
    run.yin = 1;
    run.zin = l == layout::xyz || l == layout::yz;
}
