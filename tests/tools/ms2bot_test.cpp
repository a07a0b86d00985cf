// ms2bot against libmseed's own unpacking of the same records: the example
// file of libmseed-doc (36 Steim-2 records of IU.COLA.00.LHZ) as it is, and
// copies with records dropped, repeated, moved in time or given another
// rate or station.
#include <libmseed.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fixture.h"

namespace {

constexpr int32_t LONG_MISSING = 999999;

// The example file as dpkg lists it, or empty.
std::string example_path()
{
    std::string path;
    if (FILE* p = popen("dpkg -L libmseed-doc 2>/dev/null | grep '/test\\.mseed$'", "r")) {
        char line[4096];
        if (fgets(line, sizeof line, p))
            path = line;
        pclose(p);
    }
    while (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path;
}

// One record as libmseed unpacks it.
struct record {
    std::string bytes;
    hptime_t start;
    double rate;
    std::vector<int32_t> samples;
};

// The records of a file, each unpacked by libmseed from its own bytes.
std::vector<record> records_of(const std::string& bytes)
{
    std::vector<record> out;
    MSRecord* m = nullptr;
    std::string b = bytes;
    for (size_t off = 0; off < b.size();) {
        if (msr_parse(b.data() + off, static_cast<int>(b.size() - off), &m, 0, 1, 0) != 0 || m->sampletype != 'i')
            break;
        const auto* s = static_cast<const int32_t*>(m->datasamples);
        out.push_back({b.substr(off, static_cast<size_t>(m->reclen)), msr_starttime(m), msr_samprate(m),
                       std::vector<int32_t>(s, s + m->numsamples)});
        off += static_cast<size_t>(m->reclen);
    }
    msr_free(&m);
    return out;
}

// libmseed's reading of the whole file: ms_readmsr with unpacking, the
// records joined into traces by mst_addmsrtogroup.
struct trace {
    hptime_t start;
    double rate;
    std::vector<int32_t> samples;
};

std::vector<trace> traces_of(const std::string& path)
{
    std::vector<trace> out;
    MSRecord* m = nullptr;
    MSTraceGroup* g = mst_initgroup(nullptr);
    while (ms_readmsr(&m, path.c_str(), 0, nullptr, nullptr, 1, 1, 0) == MS_NOERROR)
        mst_addmsrtogroup(g, m, 0, -1.0, -1.0);
    ms_readmsr(&m, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    for (MSTrace* t = g->traces; t; t = t->next) {
        const auto* s = static_cast<const int32_t*>(t->datasamples);
        out.push_back({t->starttime, t->samprate, std::vector<int32_t>(s, s + t->numsamples)});
    }
    mst_freegroup(&g);
    return out;
}

std::string joined(const std::vector<record>& recs)
{
    std::string s;
    for (const record& r : recs)
        s += r.bytes;
    return s;
}

// The header fields and samples of a long bottle file.
struct bottle {
    double beg = 0;
    float ivl = 0;
    int32_t type = -1;
    std::vector<int32_t> samples;
};

uint64_t be(const std::string& f, size_t at, size_t n)
{
    uint64_t u = 0;
    for (size_t k = 0; k < n; k++)
        u = u << 8 | static_cast<unsigned char>(f[at + k]);
    return u;
}

bottle parse_bottle(const std::string& f)
{
    bottle b;
    if (f.size() < 40)
        return b;
    b.beg = std::bit_cast<double>(be(f, 8, 8));
    b.ivl = std::bit_cast<float>(static_cast<uint32_t>(be(f, 16, 4)));
    b.type = static_cast<int32_t>(be(f, 24, 4));
    for (size_t at = 40; at + 4 <= f.size(); at += 4)
        b.samples.push_back(static_cast<int32_t>(be(f, at, 4)));
    return b;
}

// What follows "NAME  BEGIN -> END  long  " in a summary line.
std::string counts(size_t n, int gaps, size_t missing, int overlaps, size_t dropped)
{
    return "samples: " + std::to_string(n) + "  gaps: " + std::to_string(gaps) + " (" + std::to_string(missing) +
           " missing)  overlaps: " + std::to_string(overlaps) + " (" + std::to_string(dropped) + " dropped)\n";
}

class Ms2bot : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        example_ = example_path();
        if (example_.empty())
            GTEST_SKIP() << "libmseed-doc's test.mseed is not installed (scripts/deps.sh libmseed-doc)";
        recs_ = records_of(read_file(example_));
        ASSERT_EQ(recs_.size(), 36u);
    }

    static std::string read_file(const std::string& p)
    {
        FILE* f = fopen(p.c_str(), "rb");
        std::string s;
        if (!f)
            return s;
        char buf[8192];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
            s.append(buf, n);
        fclose(f);
        return s;
    }

    // The example's samples, as one trace of libmseed's.
    trace whole() const
    {
        const std::vector<trace> t = traces_of(example_);
        EXPECT_EQ(t.size(), 1u);
        return t.empty() ? trace{} : t[0];
    }

    std::string example_;
    std::vector<record> recs_;
};

const char NAME[] = "out.IU.COLA.00.LHZ.bot";

TEST_F(Ms2bot, MatchesLibmseedsUnpacking)
{
    const trace t = whole();
    char when[40];
    // libmseed's time of the first sample, which the summary shows.
    EXPECT_STREQ(ms_hptime2seedtimestr(t.start, when, 1), "2010,058,06:50:00.069539");
    const run_result r = run_here("ms2bot", {example_, "out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "IU.COLA.00.LHZ  Sat Feb 27 06:50:00.069 GMT 2010 058 -> Sat Feb 27 07:59:59.069 GMT 2010 058  "
              "long  " +
                  counts(t.samples.size(), 0, 0, 0, 0));
    const bottle b = parse_bottle(read(NAME));
    EXPECT_EQ(b.type, T_LONG);
    EXPECT_DOUBLE_EQ(b.beg, static_cast<double>(t.start) / HPTMODULUS);
    EXPECT_EQ(b.ivl, static_cast<float>(1.0 / t.rate));
    EXPECT_EQ(b.samples, t.samples);
}

// A time correction not yet applied (activity flag bit 1 clear) moves the
// begin as libmseed moves the records' start times.
TEST_F(Ms2bot, TimeCorrectionIsApplied)
{
    std::string moved = joined(recs_);
    for (size_t i = 0; i < recs_.size(); i++) {
        char* h = moved.data() + i * 512;
        h[36] = static_cast<char>(h[36] & ~2);
        memcpy(h + 40, "\x00\x00\x13\x88", 4);  // +5000 ten-thousandths of a second
    }
    write("moved.mseed", moved);
    const std::vector<trace> t = traces_of(path("moved.mseed"));
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(t[0].start - recs_[0].start, HPTMODULUS / 2);
    ASSERT_EQ(run_here("ms2bot", {"moved.mseed", "out"}).status, 0);
    const bottle b = parse_bottle(read(NAME));
    EXPECT_DOUBLE_EQ(b.beg, static_cast<double>(t[0].start) / HPTMODULUS);
    EXPECT_EQ(b.samples, t[0].samples);
}

TEST_F(Ms2bot, GapsBecomeMissingSamples)
{
    const trace t = whole();
    struct gap_case {
        size_t from, to;  // records [from, to) dropped
    };
    for (const gap_case c : {gap_case{1, 2}, gap_case{10, 13}, gap_case{34, 35}}) {
        SCOPED_TRACE(testing::Message() << "records " << c.from << ".." << c.to - 1 << " dropped");
        std::vector<record> kept = recs_;
        kept.erase(kept.begin() + static_cast<long>(c.from), kept.begin() + static_cast<long>(c.to));
        write("gap.mseed", joined(kept));
        // Where the dropped samples were in libmseed's trace of the whole file.
        size_t lo = 0, missing = 0;
        for (size_t i = 0; i < c.to; i++)
            (i < c.from ? lo : missing) += recs_[i].samples.size();
        std::vector<int32_t> want = t.samples;
        std::fill(want.begin() + static_cast<long>(lo), want.begin() + static_cast<long>(lo + missing), LONG_MISSING);
        ASSERT_EQ(traces_of(path("gap.mseed")).size(), 2u);  // libmseed sees the gap too

        const run_result r = run_here("ms2bot", {"gap.mseed", "out"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(counts(want.size(), 1, missing, 0, 0)), std::string::npos) << r.out;
        EXPECT_EQ(parse_bottle(read(NAME)).samples, want);
        std::remove(path(NAME).c_str());
    }
}

// A record repeated, or another record's samples given the time of record
// J, before or after J: the samples read first for each time are kept.
TEST_F(Ms2bot, OverlapsKeepTheFirstSamples)
{
    const trace t = whole();
    constexpr size_t J = 5;
    struct overlap_case {
        const char* what;
        size_t copy;  // the record whose bytes are repeated
        size_t at;    // inserted before this record of the original
    };
    const overlap_case cases[] = {
        {"record J repeated after itself", J, J + 1},
        {"record 20 at J's time after J", 20, J + 1},
        {"record 20 at J's time before J", 20, J},
    };
    size_t pos = 0;
    for (size_t i = 0; i < J; i++)
        pos += recs_[i].samples.size();
    for (const overlap_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fake = recs_[c.copy].bytes;
        // The start time, activity flags and time correction of record J.
        for (size_t k : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 36, 40, 41, 42, 43})
            fake[k] = recs_[J].bytes[k];
        const std::vector<record> f = records_of(fake);
        ASSERT_EQ(f.size(), 1u);
        // Blockette 1001 keeps its own microseconds: far less than a sample apart.
        ASSERT_LE(std::llabs(f[0].start - recs_[J].start), 100);
        std::vector<record> all = recs_;
        all.insert(all.begin() + static_cast<long>(c.at), f[0]);
        write("dup.mseed", joined(all));
        std::vector<int32_t> want = t.samples;
        if (c.at == J)  // the moved record comes first: its samples are kept
            std::copy(f[0].samples.begin(), f[0].samples.end(), want.begin() + static_cast<long>(pos));

        const run_result r = run_here("ms2bot", {"dup.mseed", "out"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(counts(want.size(), 0, 0, 1, f[0].samples.size())), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("the first kept"), std::string::npos) << r.err;
        EXPECT_EQ(parse_bottle(read(NAME)).samples, want);
        std::remove(path(NAME).c_str());
    }
}

// A record with another rate spoils its channel only: another station's
// records in the same run still make their bottle; -c picks one channel.
TEST_F(Ms2bot, ChannelsAreMadeApart)
{
    std::string other = joined(recs_);
    for (size_t i = 0; i < recs_.size(); i++)
        memcpy(other.data() + i * 512 + 8, "COLB ", 5);  // station field
    std::string odd = recs_[7].bytes;
    odd[33] = static_cast<char>(odd[33] + 1);  // sample rate factor, low byte
    std::vector<record> bad = recs_;
    bad[7] = records_of(odd).at(0);
    ASSERT_NE(bad[7].rate, recs_[0].rate);
    write("bad.mseed", joined(bad));
    write("other.mseed", other);
    const trace t = whole();

    run_result r = run_here("ms2bot", {"bad.mseed", "other.mseed", "out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("IU.COLA.00.LHZ: the record at byte 3584 of bad.mseed has"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(NAME));
    EXPECT_EQ(parse_bottle(read("out.IU.COLB.00.LHZ.bot")).samples, t.samples);
    EXPECT_EQ(lines(r.out).size(), 1u);

    r = run_here("ms2bot", {"-c", "IU.COLA.00.LHZ", "other.mseed", example_, "c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(parse_bottle(read("c.IU.COLA.00.LHZ.bot")).samples, t.samples);
    EXPECT_FALSE(exists("c.IU.COLB.00.LHZ.bot"));
}

TEST_F(Ms2bot, BadInputIsRefused)
{
    write("text", "this is not miniSEED at all, just some text that is long enough\n");
    write("short.mseed", read_file(example_).substr(0, 1000));
    write("empty.mseed", "");
    // Uncompressed 32-bit integers (blockette 1000's encoding 3) and more
    // samples than the record's 448 data bytes hold.
    std::string big = recs_[0].bytes;
    big[52] = 3;
    big[30] = big[31] = static_cast<char>(0xff);
    write("big.mseed", big);
    write("taken.IU.COLA.00.LHZ.bot", "keep");
    struct bad_case {
        std::vector<std::string> args;
        const char* message;
    };
    const bad_case cases[] = {
        {{}, "usage: ms2bot"},
        {{"out"}, "usage: ms2bot"},
        {{"-c"}, "-c needs a channel"},
        {{"-c", "IU.COLA", "x.mseed", "out"}, "is not a channel of the form NET.STA.LOC.CHA"},
        {{"text", "out"}, "text: byte 0: not a miniSEED record"},
        {{"short.mseed", "out"}, "short.mseed: the record at byte 512 is truncated"},
        {{"empty.mseed", "out"}, "empty.mseed: empty"},
        {{"big.mseed", "out"}, "big.mseed: the record at byte 0 counts more samples than it holds"},
        {{"missing.mseed", "out"}, "can't read missing.mseed"},
        {{"-c", "IU.COLA.01.LHZ", example_, "out"}, "no records of channel IU.COLA.01.LHZ"},
        {{example_, "taken"}, "taken.IU.COLA.00.LHZ.bot exists and is not overwritten"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const run_result r = run_here("ms2bot", c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(read("taken.IU.COLA.00.LHZ.bot"), "keep");
    EXPECT_FALSE(exists("out.IU.COLA.01.LHZ.bot"));
}

// The bottle is one the toolkit's readers take: kivo plots it, bot sums it up.
TEST_F(Ms2bot, ReadersTakeTheBottle)
{
    ASSERT_EQ(run_here("ms2bot", {example_, "out"}).status, 0);
    run_result r = run_here("kivo", {"f", NAME, "outfile", "x.svg"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(read("x.svg").find("<svg"), std::string::npos);
    r = run_here("bot", {"-n", NAME});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(NAME) + ": 06:50 27 Feb 2010 058 -> 07:59 27 Feb 2010 058  sec: 1  long: 4200\n");
}

}  // namespace
