#include "convert.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "about.h"

namespace {

// Reads up to n bytes, stopping only at the end of the file.
ssize_t read_full(int fd, unsigned char* b, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t r = read(fd, b + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return got ? static_cast<ssize_t>(got) : -1;
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

int fail(const char* fmt, const char* name)
{
    fprintf(stderr, fmt, name);
    return 1;
}

// The output of a conversion that failed: a partial bottle would pass for a
// whole one, and its name would stop the next try, so it goes.
int discard(int ofd, const char* out)
{
    close(ofd);
    unlink(out);
    return 1;
}

// Whether the header is one of a bottle this frame can read: the magic
// number, and the samples right after the 40 header bytes. The type is the
// chooser's to check.
bool legal_header(const bheader& h, const char* in)
{
    if (h.bmagic != BMAGIC) {
        fprintf(stderr, "err - %s is not a legal zaruri, bmagic=%d \n", in, h.bmagic);
        return false;
    }
    if (h.hlen != BHLEN) {
        fprintf(stderr, "err - %s has a header length of %d, not %d \n", in, h.hlen, BHLEN);
        return false;
    }
    return true;
}

}  // namespace

int convert_main(const char* program, int argc, char** argv, chooser choose)
{
    check_output_at_exit(program);
    const std::string usage = std::string("usage: ") + argv[0] + " input output\n";
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage(program, usage.c_str());
    case lone::version: return show_version(program);
    case lone::none: break;
    }
    if (argc != 3) {
        fputs(usage.c_str(), stderr);
        return 1;
    }
    const char *in = argv[1], *out = argv[2];
    // Not blocking on a FIFO without a writer; only a regular file is taken,
    // so a device or a pipe cannot feed samples without end.
    const int ifd = open(in, O_RDONLY | O_NONBLOCK);
    if (ifd < 0)
        return fail("err - unable to open %s \n", in);
    struct stat st {};
    if (fstat(ifd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail("err - %s is not a regular file \n", in);
    fcntl(ifd, F_SETFL, fcntl(ifd, F_GETFL) & ~O_NONBLOCK);
    // Exclusive creation: an existing output is never truncated.
    const int ofd = open(out, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (ofd < 0 && errno == EEXIST)
        return fail("err - %s already exists \n", out);
    if (ofd < 0)
        return fail("err - unable to create %s \n", out);
    // Held until the output is closed: a writer that opens the new bottle
    // meanwhile waits for the whole of it.
    bwlock(ofd, out);

    unsigned char head[BHLEN];
    if (read_full(ifd, head, BHLEN) != BHLEN) {
        fprintf(stderr, "err reading header of %s \n", in);
        return discard(ofd, out);
    }
    bheader h{};
    bhead_decode(head, &h);
    if (!legal_header(h, in))
        return discard(ofd, out);
    const conversion* c = choose(h, in);
    if (!c)
        return discard(ofd, out);
    // The header checks of bopen, on the same file: a begin, interval or end
    // that readers refuse is not converted into a bottle none of them opens.
    bhandle* checked = bopen_read_fd(dup(ifd), in);
    if (!checked)
        return discard(ofd, out);
    bclose(checked);
    // The check read through a shared offset; the samples follow the header.
    if (lseek(ifd, BHLEN, SEEK_SET) != BHLEN) {
        fprintf(stderr, "err - on read of %s \n", in);
        return discard(ofd, out);
    }
    const int32_t u = h.usym;
    h.type = c->new_type;
    h.usym = c->new_usym;
    bhead_encode(&h, head);
    if (write(ofd, head, BHLEN) != BHLEN) {
        fprintf(stderr, "err writing header to %s \n", out);
        return discard(ofd, out);
    }

    unsigned char ib[1024], ob[1024 * 4];
    long outside = 0;
    for (;;) {
        const ssize_t got = read_full(ifd, ib, sizeof ib);
        if (got < 0) {
            fprintf(stderr, "err - on read of %s \n", in);
            return discard(ofd, out);
        }
        const ssize_t n = got / c->in_width;
        if (n == 0)
            break;
        for (ssize_t k = 0; k < n; k++)
            if (!c->sample(ib + k * c->in_width, ob + k * c->out_width, u))
                outside++;
        const ssize_t nb = n * c->out_width;
        const ssize_t wrote = write(ofd, ob, static_cast<size_t>(nb));
        if (wrote != nb) {
            fprintf(stderr, "err - on write to %s, nb=%d \n", out, static_cast<int>(wrote));
            return discard(ofd, out);
        }
    }
    if (close(ofd) != 0) {
        fprintf(stderr, "err - on write to %s, nb=%d \n", out, 0);
        unlink(out);
        return 1;
    }
    close(ifd);
    if (outside)
        fprintf(stderr, "%ld samples had no value in the new type and were set missing \n", outside);
    printf("Finished converting %s to %s \n", in, out);
    return 0;
}
