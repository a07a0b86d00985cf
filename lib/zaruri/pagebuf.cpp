// The page buffer: one 512-byte page per open file, written back when
// another page is needed and when the buffer is closed. A page read that
// follows the page read before it reads a block of up to AHEADSIZE bytes
// instead, and the whole pages of that block serve the reads that follow
// without a system call. The block only ever holds whole pages of the file
// as it stands: the page buffer's own write-backs go into it too, a page
// cut short by the end of the file is always read again (the file may have
// grown), and handing out the descriptor drops the block.
#include "pagebuf.h"
#include "traceid.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int32_t Verbose = 0;

namespace {

// A number that tells buffers apart in trace lines.
int32_t bufid(const pagebuf* b) { return static_cast<int32_t>(trace_id(b) & 0x7fffffff); }

// Moves the file offset to pos, unless it is there already (sequential
// transfers then cost one read or write per page and no seek).
bool seek(pagebuf* b, int64_t pos)
{
    if (b->offset == pos)
        return true;
    if (lseek(b->fd, static_cast<off_t>(pos), SEEK_SET) < 0) {
        b->offset = -1;
        return false;
    }
    b->offset = pos;
    return true;
}

void syserr(const char* what) { fprintf(stderr, "%s: %s\n", what, strerror(errno)); }

// Reads page p with one read of PAGESIZE bytes; returns what read returned.
ssize_t read_page(pagebuf* b, int32_t p)
{
    const int64_t at = int64_t{p} * PAGESIZE;
    if (!seek(b, at)) {
        syserr("reapage lseek");
        b->failed = 1;
    }
    const ssize_t n = read(b->fd, b->bytes, PAGESIZE);
    b->offset = n >= 0 && b->offset >= 0 ? at + n : -1;
    if (n < 0) {
        syserr("reapage read");
        b->failed = 1;
    } else {
        memset(b->bytes + n, 0, static_cast<size_t>(PAGESIZE - n));
    }
    return n;
}

// Page p from the read-ahead block, when the block holds it.
bool from_ahead(pagebuf* b, int32_t p)
{
    if (b->ahead_pages == 0 || p < b->ahead_page || p - b->ahead_page >= b->ahead_pages)
        return false;
    memcpy(b->bytes, b->ahead + int64_t{p - b->ahead_page} * PAGESIZE, PAGESIZE);
    return true;
}

// Reads the block that starts at page p and takes page p from it. Returns
// the count a read of page p alone would have returned, or -1 when the
// block could not be read (the caller then reads the page alone, which
// reports the failure for that page).
ssize_t read_ahead(pagebuf* b, int32_t p)
{
    if (!b->ahead) {
        b->ahead = static_cast<unsigned char*>(malloc(AHEADSIZE));
        if (!b->ahead)
            return -1;
    }
    b->ahead_pages = 0;
    const int64_t at = int64_t{p} * PAGESIZE;
    if (!seek(b, at))
        return -1;
    const ssize_t n = read(b->fd, b->ahead, AHEADSIZE);
    if (n < 0) {
        b->offset = -1;
        return -1;
    }
    b->offset = at + n;
    const ssize_t first = n < PAGESIZE ? n : PAGESIZE;
    memcpy(b->bytes, b->ahead, static_cast<size_t>(first));
    memset(b->bytes + first, 0, static_cast<size_t>(PAGESIZE - first));
    b->ahead_page = p;
    b->ahead_pages = static_cast<int32_t>(n / PAGESIZE);
    return first;
}

// Makes page p the one held, writing back the old one first.
void hold(pagebuf* b, int32_t p)
{
    if (b->page != p) {
        wripage(b);
        reapage(b, p);
    }
}

}  // namespace

pagebuf* openb(int32_t fd)
{
    auto* b = static_cast<pagebuf*>(calloc(1, sizeof(pagebuf)));
    if (!b)
        return nullptr;
    b->fd = fd;
    b->page = -1;
    b->offset = -1;
    b->lastread = -1;
    return b;
}

int closeb(pagebuf* b)
{
    wripage(b);
    const int status = b->failed ? -1 : 0;
    free(b->ahead);
    free(b);
    return status;
}

unsigned char* ptrb(pagebuf* b, int32_t page)
{
    hold(b, page);
    return b->bytes;
}

// Without a page held there is nothing to mark.
void wrib(pagebuf* b)
{
    if (b->page >= 0)
        b->dirty = b->valid = PAGESIZE;
}

void clrb(pagebuf* b)
{
    b->dirty = 0;
    b->valid = 0;
    b->page = -1;
}

// The caller may also write through the descriptor, so the read-ahead
// block is dropped.
int32_t getfdb(pagebuf* b)
{
    b->offset = -1;
    b->ahead_pages = 0;
    return b->fd;
}

int getb(pagebuf* b, int64_t pos, int64_t n, void* dst)
{
    auto* out = static_cast<unsigned char*>(dst);
    int status = 0;
    while (n > 0) {
        const int32_t off = static_cast<int32_t>(pos % PAGESIZE);
        const int64_t k = n < PAGESIZE - off ? n : PAGESIZE - off;
        hold(b, static_cast<int32_t>(pos / PAGESIZE));
        memcpy(out, b->bytes + off, static_cast<size_t>(k));
        if (off + k > b->valid)
            status = -1;
        out += k;
        pos += k;
        n -= k;
    }
    return status;
}

void putb(pagebuf* b, int64_t pos, int64_t n, const void* src)
{
    auto* in = static_cast<const unsigned char*>(src);
    while (n > 0) {
        const int32_t off = static_cast<int32_t>(pos % PAGESIZE);
        const int64_t k = n < PAGESIZE - off ? n : PAGESIZE - off;
        hold(b, static_cast<int32_t>(pos / PAGESIZE));
        memcpy(b->bytes + off, in, static_cast<size_t>(k));
        if (off + k > b->dirty)
            b->dirty = static_cast<int32_t>(off + k);
        if (off + k > b->valid)
            b->valid = static_cast<int32_t>(off + k);
        in += k;
        pos += k;
        n -= k;
    }
}

void wripage(pagebuf* b)
{
    if (b->dirty == 0)
        return;
    const int64_t at = int64_t{b->page} * PAGESIZE;
    if (!seek(b, at)) {
        syserr("wripage lseek");
        b->failed = 1;
    }
    const ssize_t n = write(b->fd, b->bytes, static_cast<size_t>(b->dirty));
    b->offset = n >= 0 && b->offset >= 0 ? at + n : -1;
    const bool bad = n != b->dirty;
    if (bad) {
        if (n < 0)
            syserr("wripage write");
        else
            fprintf(stderr, "wripage write: short write\n");
        b->failed = 1;
    }
    // The block keeps the file's bytes: a page written goes into it as
    // well; after a failed write what the file holds is unknown.
    if (b->ahead_pages > 0 && b->page >= b->ahead_page && b->page - b->ahead_page < b->ahead_pages) {
        if (bad)
            b->ahead_pages = 0;
        else
            memcpy(b->ahead + int64_t{b->page - b->ahead_page} * PAGESIZE, b->bytes, static_cast<size_t>(b->dirty));
    }
    // The trace line, and with a failure the line of its report.
    if (Verbose || bad)
        fprintf(bad ? stderr : stdout, "disk[%d %d]<-core[%d %d]\n", b->fd, b->page, bufid(b), static_cast<int>(n));
}

void reapage(pagebuf* b, int32_t page)
{
    ssize_t n = PAGESIZE;
    if (!from_ahead(b, page)) {
        const bool sequential = b->lastread >= 0 && page > 0 && page - 1 == b->lastread;
        n = sequential ? read_ahead(b, page) : -1;
        if (n < 0)
            n = read_page(b, page);
    }
    b->lastread = page;
    b->page = page;
    b->dirty = 0;
    b->valid = n < 0 ? 0 : static_cast<int32_t>(n);
    if (Verbose || n < 0)
        fprintf(n < 0 ? stderr : stdout, "disk[%d %d]->core[%d %d]\n", b->fd, page, bufid(b), static_cast<int>(n));
}
