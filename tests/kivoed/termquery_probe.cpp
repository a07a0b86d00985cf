// A helper for the test terminal's tests: asks its controlling terminal
// what it can do, or takes mouse picks on it, and prints what it got.
//
//   termquery_probe query
//       one line: answered sixel kitty xterm, sixel size, window size,
//       cells, and how long the query took (ms)
//   termquery_probe pick WIDTH HEIGHT CELL_W CELL_H ROWS
//       one line per pick, "pick KEY X Y" (the key as a number), until
//       the end of input: "end"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "mousepick.h"
#include "termquery.h"

int main(int argc, char** argv)
{
    const int fd = open_tty();
    if (fd < 0) {
        fprintf(stderr, "termquery_probe: no controlling terminal\n");
        return 2;
    }
    if (argc == 2 && strcmp(argv[1], "query") == 0) {
        using namespace std::chrono;
        const auto t0 = steady_clock::now();
        const termcaps c = query_terminal(fd, 200);
        const long long ms = duration_cast<milliseconds>(steady_clock::now() - t0).count();
        printf("answered=%d sixel=%d kitty=%d xterm=%d sixel_max=%dx%d window=%dx%d cells=%dx%d ms=%lld\n", c.answered,
               c.sixel, c.kitty, c.xterm, c.sixel_max_w, c.sixel_max_h, c.win_w, c.win_h, c.cols, c.rows, ms);
        return 0;
    }
    if (argc == 7 && strcmp(argv[1], "pick") == 0) {
        const picture_place place{atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6])};
        char key = 0;
        int32_t x = 0, y = 0;
        while (mouse_pick(fd, fd, place, &key, &x, &y)) {
            printf("pick %d %d %d\n", key, x, y);
            fflush(stdout);
        }
        printf("end\n");
        return 0;
    }
    fprintf(stderr, "usage: termquery_probe query | pick WIDTH HEIGHT CELL_W CELL_H ROWS\n");
    return 2;
}
