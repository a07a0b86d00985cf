// Bottle files: a 40-byte big-endian header followed by the samples of one
// regularly sampled series. The library is built in two variants from the
// same sources: full (types int, long, float, double; intervals shown in
// seconds) and reduced (int, long, float; intervals shown in minutes).
#pragma once

#include <cstdint>
#include <sys/types.h>

#include "pagebuf.h"

constexpr int16_t BMAGIC = 349;
constexpr int32_t BHLEN = 40;

// Bottles hold times within this many seconds of 1970 (about 317 million
// years either way), well inside what the calendar conversions can hold.
// bopen refuses a bottle whose begin or last sample lies outside it.
constexpr double BTLIMIT = 1e16;

enum btype : int32_t { BINT = 0, BLONG = 1, BFLOAT = 2, BDOUBLE = 3 };

// Number of sample types of this variant (4 full, 3 reduced).
extern const int32_t bntypes;
extern const char* const btnam[];  // "int", "long", "float", "double"
extern const int32_t bwidth[];     // 2, 4, 4, 8
extern const int32_t busyms[];     // default missing values

// The header fields as native values, in file order.
struct bheader {
    int16_t bmagic;
    int16_t res0;
    int32_t hlen;
    double beg;  // time value of sample 0
    float ivl;   // sample interval, seconds
    int32_t nsam;
    int32_t type;
    int32_t usym;  // missing-data value
    int32_t res1;
    int32_t res2;
};

// An open bottle: the header image (written back at close when it differs
// from the header as read) and the page buffer that owns the descriptor.
// A handle open for writing holds the file's writers' lock until bclose.
struct bhandle : bheader {
    pagebuf* pb;
    unsigned char head_read[BHLEN];  // the header bytes found at open
    int32_t rdonly;                  // opened for reading only: never written
    dev_t ldev;                      // the file whose lock a writer holds
    ino_t lino;
};

// Header to and from its 40 file bytes.
void bhead_decode(const unsigned char* bytes, bheader* h);
void bhead_encode(const bheader* h, unsigned char* bytes);

// Fills every field; usym is the type's default missing value.
void sethead(bheader* h, double beg, double ivl, int32_t nsam, int32_t type);

// Opens for reading and writing (for reading only when writing is not
// allowed). Refuses what is not a regular file, not a bottle of this
// variant's types, or has a begin, interval or end that is no usable time.
// Opened for writing, it first takes the writers' lock (bwlock) and only
// then reads the header, so that it sees what a writer before it wrote.
bhandle* bopen(const char* name);
// Opens for reading only, with the checks of bopen; bclose writes nothing.
bhandle* bopen_read(const char* name);
// bopen_read of the regular file open for reading on fd, which the handle
// takes over (it is closed on failure too); name is the name in messages.
bhandle* bopen_read_fd(int fd, const char* name);
// Creates the bottle, or empties an existing file once it holds the
// writers' lock, and returns it open for writing, still locked.
bhandle* bcreat(const char* name, double beg, double ivl, int32_t type);
// As bcreat, but never through a name in use (so a dangling symbolic link
// is not followed to create its target); *taken tells that case apart.
bhandle* bcreat_new(const char* name, double beg, double ivl, int32_t type, bool* taken);
// Writes back the cached page and, when it changed, the header, releases
// the writers' lock and frees the handle. Returns 0, or -1 when any write,
// seek or the close of the bottle's file failed.
int bclose(bhandle* h);
void bshow(const bhandle* h);

double bot_beg(const bhandle* h);
double bot_ivl(const bhandle* h);
int32_t bot_nsam(const bhandle* h);
int32_t bot_type(const bhandle* h);
int32_t bot_usym(const bhandle* h);
double bot_end(const bhandle* h);
int32_t bsamnum(const bhandle* h, double t);

// Sample transfer by time, in the bottle's own type as native values.
void bread(bhandle* h, double t, int32_t n, void* buf);
float bread1(bhandle* h, double t, int32_t k);
// out[j] = bread1(h, t, k + j) for j = 0 .. n - 1, in one transfer.
void bread1n(bhandle* h, double t, int32_t k, int32_t n, float* out);
void bwrite(bhandle* h, double t, int32_t n, const void* buf);
// The recorded samples s .. s + n - 1 (0 <= s, s + n <= nsam) in file byte
// order, read from the file with positioned reads past the page buffer, so
// that several threads may read one bottle at once while nothing is
// written through the handle. The number of whole samples read: n, fewer
// when the file ends before them (it was cut short since it was opened),
// or -1 when a read failed. Nothing is printed: bread, reading the same
// samples, reports either.
int64_t bpread(const bhandle* h, int64_t s, int64_t n, void* buf);

// The bottle's missing value in its own type, as bread supplies it.
void bmissing(const bhandle* h, void* sample);

// The writers' lock: an exclusive flock on the bottle open on fd, which a
// writer holds from reading the header to its last write; readers take
// none. When another writer holds it, prints "PROGRAM: NAME: waiting for
// another writer" on standard error and waits. Returns 0, or -1 after a
// note when the file can't be locked (the writer then goes on without).
// The handles of bopen and bcreat take it themselves; writers that work on
// the file directly call this.
int bwlock(int fd, const char* name);
// The program name of that note; null (the default) is the name the
// program was started under.
extern const char* bprog;
