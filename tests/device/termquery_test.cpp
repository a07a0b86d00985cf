// Asking a terminal what it can do: a scripted terminal on a pseudo-terminal
// answers, in pieces, out of order, with replies of its own, with garbage,
// or not at all.
#include <thread>

#include <gtest/gtest.h>

#include "ptypeer.h"
#include "termquery.h"

namespace {

const std::string kitty_ok = "\x1b_Gi=31;OK\x1b\\";
const std::string sixel_geometry = "\x1b[?2;0;1000;800S";
const std::string window = "\x1b[4;600;960t";
const std::string da2_xterm = "\x1b[>41;379;0c";
const std::string da1_sixel = "\x1b[?64;1;2;4;6;9;15;18;21;22c";
const std::string da1_plain = "\x1b[?62;1;6c";

struct expected {
    bool answered, sixel, kitty, xterm;
    int32_t sixel_w, sixel_h, win_w, win_h;
};

struct qcase {
    const char* name;
    std::string reply;  // sent once the queries have come
    expected want;
    bool bytewise = false;
};

const qcase cases[] = {
    {"all", kitty_ok + sixel_geometry + window + da2_xterm + da1_sixel, {true, true, true, true, 1000, 800, 960, 600}},
    {"byte by byte",
     kitty_ok + sixel_geometry + window + da2_xterm + da1_sixel,
     {true, true, true, true, 1000, 800, 960, 600},
     true},
    // Replies to other questions, a version string and an OSC among them.
    {"out of order, unknown replies between",
     da2_xterm + "\x1bP>|term(1.0)\x1b\\" + window + "\x1b[?1;2$y" + "\x1b]11;rgb:0000/0000/0000\x07" + kitty_ok +
         "\x1b[?1;0;256S" + sixel_geometry + da1_plain,
     {true, false, true, true, 1000, 800, 960, 600}},
    {"only device attributes", da1_plain, {true, false, false, false, 0, 0, 0, 0}},
    {"other terminal id", "\x1b[>1;10;0c" + da1_sixel, {true, true, false, false, 0, 0, 0, 0}},
    {"kitty error, sixel geometry refused",
     "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?2;3;0S" + da1_sixel,
     {true, true, false, false, 0, 0, 0, 0}},
    // Answers of a broken form count for nothing.
    {"malformed answers",
     "\x1b_G;OK\x1b\\\x1b_Gi31;OK\x1b\\\x1b[?2;0;1000:1;800S\x1b[4;600t\x1b[?2;0;1000S\x1b[>41;1$c" + da1_plain,
     {true, false, false, false, 0, 0, 0, 0}},
    // A DA1 cut short by an ESC, sixel in a broken final, an unterminated
    // APC: no answer at all.
    {"garbage only",
     "hello\x1b[?64;4\x1b[?6x;4c\x1b[?;4\x18"
     "c\x1b_Gi=31;OK\x1b[>41;\rc",
     {false, false, false, false, 0, 0, 0, 0}},
    {"silent", "", {false, false, false, false, 0, 0, 0, 0}},
};

constexpr std::string_view queries = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?2;1;0S\x1b[14t\x1b[>c\x1b[c";

TEST(TermQuery, Answers)
{
    for (const qcase& c : cases) {
        SCOPED_TRACE(c.name);
        ptypeer term;
        termios before{};
        tcgetattr(term.slave, &before);
        const int flags = fcntl(term.slave, F_GETFL);

        std::thread peer([&] {
            if (term.wait_for("\x1b[c"))
                term.send(c.reply, c.bytewise);
        });
        // Answered cases end at the DA1 answer, long before a generous
        // deadline; the others end at the deadline of the callers, 200 ms.
        const int timeout = c.want.answered ? 5000 : 200;
        const long long t0 = ms_now();
        const termcaps caps = query_terminal(term.slave, timeout);
        const long long took = ms_now() - t0;
        peer.join();

        EXPECT_EQ(term.seen, queries);
        EXPECT_EQ(caps.answered, c.want.answered);
        EXPECT_EQ(caps.sixel, c.want.sixel);
        EXPECT_EQ(caps.kitty, c.want.kitty);
        EXPECT_EQ(caps.xterm, c.want.xterm);
        EXPECT_EQ(caps.sixel_max_w, c.want.sixel_w);
        EXPECT_EQ(caps.sixel_max_h, c.want.sixel_h);
        EXPECT_EQ(caps.win_w, c.want.win_w);
        EXPECT_EQ(caps.win_h, c.want.win_h);
        if (c.want.answered)
            EXPECT_LT(took, timeout / 2);  // ended by the DA1 answer
        else {
            EXPECT_GE(took, 190);
            EXPECT_LT(took, 400);
        }
        termios after{};
        tcgetattr(term.slave, &after);
        EXPECT_TRUE(same_settings(before, after));
        EXPECT_EQ(fcntl(term.slave, F_GETFL), flags);
    }
}

// The tty's window size gives the cells, and the pixels ahead of CSI 14 t.
TEST(TermQuery, WindowSizeOfTheTty)
{
    for (const bool pixels : {true, false}) {
        SCOPED_TRACE(pixels);
        ptypeer term;
        const winsize ws{40, 100, static_cast<unsigned short>(pixels ? 1000 : 0),
                         static_cast<unsigned short>(pixels ? 720 : 0)};
        ioctl(term.master, TIOCSWINSZ, &ws);
        std::thread peer([&] {
            if (term.wait_for("\x1b[c"))
                term.send(window + da1_plain);
        });
        const termcaps caps = query_terminal(term.slave, 5000);
        peer.join();
        EXPECT_EQ(caps.cols, 100);
        EXPECT_EQ(caps.rows, 40);
        EXPECT_EQ(caps.win_w, pixels ? 1000 : 960);
        EXPECT_EQ(caps.win_h, pixels ? 720 : 600);
    }
}

// What is not a terminal is not asked; nor is anything with no time to
// answer.
TEST(TermQuery, NothingToAsk)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const termcaps caps = query_terminal(p[1], 200);
    EXPECT_FALSE(caps.answered);
    close(p[0]);
    close(p[1]);

    ptypeer term;
    query_terminal(term.slave, 0);
    EXPECT_FALSE(term.wait_for("\x1b", 0, 50));
}

}  // namespace
