#include "fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "bottlefile.h"
#include "runner.h"

void PrintTo(const xy& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

std::vector<xy> picture::draws() const
{
    std::vector<xy> d;
    for (const auto& op : ops)
        if (op.kind == tekkind::draw)
            d.push_back({op.x, op.y});
    return d;
}

std::vector<inkmark> marks_of(const std::vector<tekop>& ops)
{
    std::set<inkmark> seen;
    std::vector<inkmark> marks;
    xy at{0, 0};
    for (const auto& op : ops) {
        const xy to{op.x, op.y};
        if (op.kind == tekkind::draw) {
            const inkmark m{to == at, at, to};
            if (seen.insert(m).second)
                marks.push_back(m);
        }
        if (op.kind == tekkind::move || op.kind == tekkind::draw)
            at = to;
    }
    return marks;
}

std::vector<tekop> picture::texts() const
{
    std::vector<tekop> t;
    for (const auto& op : ops)
        if (op.kind == tekkind::text)
            t.push_back(op);
    return t;
}

bool picture::has_text(const std::string& s) const
{
    for (const auto& op : texts())
        if (op.text == s)
            return true;
    return false;
}

std::vector<std::array<float, 4>> picture::dspaces() const
{
    std::vector<std::array<float, 4>> d;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("D: ", 0) != 0)
            continue;
        std::array<float, 4> v{};
        std::istringstream f(line.substr(3));
        for (float& e : v)
            f >> e;
        d.push_back(v);
    }
    return d;
}

void plot_test::text_file(const std::string& name, const std::string& content) const
{
    std::ofstream(dir / name, std::ios::binary) << content;
}

void plot_test::bottle(const std::string& name, const std::vector<double>& v, int32_t type, double beg, float ivl,
                       int32_t usym) const
{
    bytes_out b = header(beg, ivl, static_cast<int32_t>(v.size()), type, usym);
    for (double s : v) {
        switch (type) {
        case T_INT: b.i16(static_cast<int16_t>(s)); break;
        case T_LONG: b.i32(static_cast<int32_t>(s)); break;
        case T_FLOAT: b.f32(static_cast<float>(s)); break;
        default: b.f64(s); break;
        }
    }
    write_file(dir / name, b.b);
}

picture plot_test::plot(const std::vector<std::string>& args, const std::string& in, const std::string& prog) const
{
    // The stream file is named in the first cycle, so that its plot opens
    // it: after "f name", or after a file name given as the first word.
    const std::string dev = dir / "plot.tek";
    std::remove(dev.c_str());
    std::vector<std::string> all = args;
    size_t at = 0;
    if (!all.empty() && all[0] == "f")
        at = 2;
    else if (!all.empty() && std::ifstream(dir / all[0]))
        at = 1;
    at = std::min(at, all.size());
    all.insert(all.begin() + static_cast<long>(at), {"outfile", dev});
    const run_result r = run(prog, all, {.input = in, .cwd = dir.path, .env = {{"KIVODEV", "tek4014"}}});
    picture p;
    p.status = r.status;
    p.out = r.out;
    p.err = r.err;
    const auto b = read_file(dev);
    p.stream.assign(b.begin(), b.end());
    p.ops = tek_decode(p.stream);
    return p;
}
