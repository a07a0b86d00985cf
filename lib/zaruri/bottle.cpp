// Bottle header, opening, creating, closing, accessors and the summary line.
#include "zaruri.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bigend.h"
#include "date.h"
#include "lock.h"
#include "variant.h"

const int32_t bntypes = zaruri_full ? 4 : 3;
const char* const btnam[] = {"int", "long", "float", "double"};
const int32_t bwidth[] = {2, 4, 4, 8};
const int32_t busyms[] = {32767, 999999, 999999, 9999999};

void bhead_decode(const unsigned char* p, bheader* h)
{
    h->bmagic = static_cast<int16_t>(be_get16(p));
    h->res0 = static_cast<int16_t>(be_get16(p + 2));
    h->hlen = static_cast<int32_t>(be_get32(p + 4));
    h->beg = std::bit_cast<double>(be_get64(p + 8));
    h->ivl = std::bit_cast<float>(be_get32(p + 16));
    h->nsam = static_cast<int32_t>(be_get32(p + 20));
    h->type = static_cast<int32_t>(be_get32(p + 24));
    h->usym = static_cast<int32_t>(be_get32(p + 28));
    h->res1 = static_cast<int32_t>(be_get32(p + 32));
    h->res2 = static_cast<int32_t>(be_get32(p + 36));
}

void bhead_encode(const bheader* h, unsigned char* p)
{
    be_put16(p, static_cast<uint16_t>(h->bmagic));
    be_put16(p + 2, static_cast<uint16_t>(h->res0));
    be_put32(p + 4, static_cast<uint32_t>(h->hlen));
    be_put64(p + 8, std::bit_cast<uint64_t>(h->beg));
    be_put32(p + 16, std::bit_cast<uint32_t>(h->ivl));
    be_put32(p + 20, static_cast<uint32_t>(h->nsam));
    be_put32(p + 24, static_cast<uint32_t>(h->type));
    be_put32(p + 28, static_cast<uint32_t>(h->usym));
    be_put32(p + 32, static_cast<uint32_t>(h->res1));
    be_put32(p + 36, static_cast<uint32_t>(h->res2));
}

void sethead(bheader* h, double beg, double ivl, int32_t nsam, int32_t type)
{
    h->bmagic = BMAGIC;
    h->res0 = 0;
    h->hlen = BHLEN;
    h->beg = beg;
    h->ivl = static_cast<float>(ivl);
    h->nsam = nsam;
    h->type = type;
    h->usym = (type >= 0 && type < bntypes) ? busyms[type] : 0;
    h->res1 = 0;
    h->res2 = 0;
}

namespace {

// Closes what a failed open had already taken.
bhandle* fail(bhandle* h, int fd)
{
    if (h) {
        if (h->pb)
            closeb(h->pb);
        free(h);
    }
    close(fd);
    return nullptr;
}

}  // namespace

namespace {

// Opens name without waiting: a FIFO or a device swapped in after the check
// must not block the open. The caller checks what it got with fstat. Not
// inherited by programs started later, which would keep a writer's lock.
int open_now(const char* name, int flags, mode_t perm = 0)
{
    const int fd = open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, perm);
    if (fd < 0)
        return fd;
    const int fl = fcntl(fd, F_GETFL);
    if (fl >= 0)
        fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

// A time value the calendar and the sample arithmetic can work with.
bool usable_time(double t) { return std::isfinite(t) && std::fabs(t) <= BTLIMIT; }

bhandle* open_fd(int fd, const char* name, bool rdonly);

bhandle* open_bottle(const char* name, bool for_writing)
{
    // Anything but a regular file is refused before it is opened: reading a
    // FIFO opened for reading and writing waits for ever on its own writer.
    struct stat st {};
    if (stat(name, &st) == 0 && !S_ISREG(st.st_mode)) {
        fprintf(stderr, "bopen:  %s is not a regular file\n", name);
        return nullptr;
    }
    int fd = -1;
    bool rdonly = true;
    if (for_writing) {
        fd = open_now(name, O_RDWR);
        rdonly = fd < 0;
    }
    if (fd < 0)
        fd = open_now(name, O_RDONLY);
    if (fd < 0) {
        fprintf(stderr, "bopen:  can't open file %s\n", name);
        return nullptr;
    }
    return open_fd(fd, name, rdonly);
}

// The checks and the handle of a bottle open on fd, named name in messages.
bhandle* open_fd(int fd, const char* name, bool rdonly)
{
    // The name may have been replaced between the check and the open.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fprintf(stderr, "bopen:  %s is not a regular file\n", name);
        close(fd);
        return nullptr;
    }
    // A writer reads the header, and the length that gives the sample
    // count, only once it holds the lock: a writer before it may have
    // added samples meanwhile.
    if (!rdonly) {
        bhold(fd, st, name);
        fstat(fd, &st);
    }
    const auto refuse = [&](bhandle* hh) {
        if (!rdonly)
            brelease(st.st_dev, st.st_ino);
        return fail(hh, fd);
    };
    auto* h = static_cast<bhandle*>(calloc(1, sizeof(bhandle)));
    if (!h) {
        fprintf(stderr, "bopen:  can't malloc space for struct\n");
        return refuse(h);
    }
    h->rdonly = rdonly ? 1 : 0;
    h->ldev = st.st_dev;
    h->lino = st.st_ino;
    h->pb = openb(fd);
    if (!h->pb) {
        fprintf(stderr, "bopen:  can't get buffer ptr from openb\n");
        return refuse(h);
    }
    getb(h->pb, 0, BHLEN, h->head_read);
    bhead_decode(h->head_read, h);
    if (h->bmagic != BMAGIC) {
        fprintf(stderr, "bopen:  %s is not a legal zaruri\n", name);
        fprintf(stderr, "%d = bmagic\n", h->bmagic);
        return refuse(h);
    }
    if (st.st_size < BHLEN) {
        fprintf(stderr, "bopen:  %s is shorter than a zaruri header\n", name);
        return refuse(h);
    }
    if (h->hlen != BHLEN) {
        fprintf(stderr, "bopen:  %s has a header length of %d, not %d\n", name, h->hlen, BHLEN);
        return refuse(h);
    }
    if (h->type < 0 || h->type >= bntypes) {
        fprintf(stderr, "bopen:  %s has sample type %d, which this program does not read\n", name, h->type);
        return refuse(h);
    }
    const int64_t n = (static_cast<int64_t>(st.st_size) - BHLEN) / bwidth[h->type];
    h->nsam = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    if (!usable_time(h->beg)) {
        fprintf(stderr, "bopen:  %s has a begin time of %g s, not a time within %g s of 1970\n", name, h->beg, BTLIMIT);
        return refuse(h);
    }
    if (!std::isfinite(h->ivl) || !(h->ivl > 0)) {
        fprintf(stderr, "bopen:  %s has a sample interval of %g s, not a positive number of seconds\n", name,
                static_cast<double>(h->ivl));
        return refuse(h);
    }
    // Checked as every program computes it, in single precision.
    if (!usable_time(bot_end(h))) {
        fprintf(stderr, "bopen:  %s has %ld samples of %g s, which end beyond %g s from 1970\n", name,
                static_cast<long>(h->nsam), static_cast<double>(h->ivl), BTLIMIT);
        return refuse(h);
    }
    return h;
}

}  // namespace

bhandle* bopen(const char* name) { return open_bottle(name, true); }

bhandle* bopen_read(const char* name) { return open_bottle(name, false); }

bhandle* bopen_read_fd(int fd, const char* name) { return open_fd(fd, name, true); }

namespace {

// A new bottle of no samples: the checks, the file (opened with `flags`),
// its header; a file whose header cannot be written is removed. *taken is
// set when an exclusive creation finds the name in use. The file is locked
// before an existing one is emptied: another writer's samples are not cut
// off under it.
bhandle* create(const char* name, double beg, double ivl, int32_t type, int flags, bool* taken)
{
    if (type < 0 || type >= bntypes) {
        fprintf(stderr, "bcreat: sample type %d is not one of 0..%d\n", type, bntypes - 1);
        return nullptr;
    }
    // What bopen would refuse is not created.
    if (!usable_time(beg)) {
        fprintf(stderr, "bcreat: begin time %g s is not a time within %g s of 1970\n", beg, BTLIMIT);
        return nullptr;
    }
    const auto fivl = static_cast<float>(ivl);
    if (!std::isfinite(fivl) || !(fivl > 0)) {
        fprintf(stderr, "bcreat: sample interval %g s is not a positive number of seconds\n", ivl);
        return nullptr;
    }
    const int fd = open_now(name, flags, 0664);
    if (fd < 0 && errno == EEXIST && taken) {
        *taken = true;
        return nullptr;
    }
    if (fd < 0) {
        fprintf(stderr, "bcreat: can't create file %s\n", name);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return open_fd(fd, name, false);  // which refuses it
    bhold(fd, st, name);
    bheader h{};
    sethead(&h, beg, ivl, 0, type);
    unsigned char head[BHLEN];
    bhead_encode(&h, head);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, head, BHLEN, 0) != BHLEN) {
        fprintf(stderr, "bcreat: can't write the header of %s\n", name);
        unlink(name);
        close(fd);
        brelease(st.st_dev, st.st_ino);
        return nullptr;
    }
    // The handle shares the lock taken here, so it is never let go between.
    bhandle* b = open_fd(fd, name, false);
    brelease(st.st_dev, st.st_ino);
    return b;
}

}  // namespace

bhandle* bcreat(const char* name, double beg, double ivl, int32_t type)
{
    return create(name, beg, ivl, type, O_RDWR | O_CREAT, nullptr);
}

bhandle* bcreat_new(const char* name, double beg, double ivl, int32_t type, bool* taken)
{
    *taken = false;
    return create(name, beg, ivl, type, O_RDWR | O_CREAT | O_EXCL, taken);
}

int bclose(bhandle* h)
{
    const int fd = getfdb(h->pb);
    bool ok = closeb(h->pb) == 0;
    unsigned char head[BHLEN];
    bhead_encode(h, head);
    // An unchanged header is left alone: a reader must not change the
    // file, nor put back a count that another writer has raised since.
    if (!h->rdonly && memcmp(head, h->head_read, BHLEN) != 0)
        ok = pwrite(fd, head, BHLEN, 0) == BHLEN && ok;
    ok = close(fd) == 0 && ok;
    // After the last write.
    if (!h->rdonly)
        brelease(h->ldev, h->lino);
    free(h);
    return ok ? 0 : -1;
}

double bot_beg(const bhandle* h) { return h->beg; }
double bot_ivl(const bhandle* h) { return h->ivl; }
int32_t bot_nsam(const bhandle* h) { return h->nsam; }
int32_t bot_type(const bhandle* h) { return h->type; }
int32_t bot_usym(const bhandle* h) { return h->usym; }

double bot_end(const bhandle* h)
{
    const float span = static_cast<float>(h->nsam - 1) * h->ivl;
    return h->beg + static_cast<double>(span);
}

int32_t bsamnum(const bhandle* h, double t)
{
    const double ivl = h->ivl == 0 ? 1.0 : static_cast<double>(h->ivl);
    const double d = std::trunc((t - h->beg) / ivl);
    if (!(d == d))
        return 0;
    if (d >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (d <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(d);
}

void bshow(const bhandle* h)
{
    char b[40], e[40];
    dtoa(h->beg, b);
    dtoa(bot_end(h), e);
    if constexpr (zaruri_full)
        printf(" %s -> %s  sec: %.0f  %s: %ld\n", b, e, static_cast<double>(h->ivl), btnam[h->type],
               static_cast<long>(h->nsam));
    else
        printf(" %s -> %s  min: %.0f  %s: %ld\n", b, e, static_cast<double>(h->ivl / 60.0f), btnam[h->type],
               static_cast<long>(h->nsam));
}
