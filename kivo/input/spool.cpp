// Temporary files that keep standard input, which cannot be read twice:
// the values past the in-memory cache, and standard input copied whole
// when it is a bottle or is shown. The files have no name: created with
// O_TMPFILE where the file system has it, else with mkstemp and unlinked at
// once, so that nothing is left behind whatever way the program ends.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "input.h"

namespace {

const char* spool_dir()
{
    const char* d = getenv("TMPDIR");
    return d && *d ? d : "/tmp";
}

}  // namespace

void spool_failed(const char* what, int e)
{
    ierr("kivo: can't %s the temporary file for standard input in %s: %s", what, spool_dir(), strerror(e));
}

int spool_open()
{
    const char* d = spool_dir();
#ifdef O_TMPFILE
    const int t = open(d, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (t >= 0)
        return t;
#endif
    // Without O_TMPFILE (or where it failed): a named file, unlinked before
    // anything is written to it.
    std::string name = std::string(d) + "/kivo-stdin-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        spool_failed("make", errno);
    unlink(name.c_str());
    return fd;
}

int spool_stdin(const unsigned char* head, size_t n)
{
    const int fd = spool_open();
    static char buf[1 << 16];
    if (n > 0)
        memcpy(buf, head, n);
    size_t len = n;
    for (;;) {
        len += fread(buf + len, 1, sizeof buf - len, stdin);
        const bool end = len < sizeof buf;
        for (size_t done = 0; done < len;) {
            const ssize_t w = write(fd, buf + done, len - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                spool_failed("write", w < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(w);
        }
        len = 0;
        if (end)
            break;
    }
    if (ferror(stdin))
        ierr("kivo: can't read standard input: %s", strerror(errno));
    if (lseek(fd, 0, SEEK_SET) != 0)
        spool_failed("rewind", errno);
    return fd;
}
