// One-page write-back cache over an open file: every byte transfer of the
// bottle library goes through it, addressed by absolute file position.
// Beneath the page, a sequential run of page reads is served from one
// read-ahead block of up to AHEADSIZE bytes, read in one system call.
#pragma once

#include <cstdint>

constexpr int32_t PAGESIZE = 512;
constexpr int32_t AHEADSIZE = 64 * 1024;

struct pagebuf {
    unsigned char bytes[PAGESIZE];  // file bytes page*512 .. page*512+511
    int32_t fd;
    int32_t page;          // page held, -1 when none
    int32_t dirty;         // bytes from the start of the page to write back; 0 = clean
    int32_t failed;        // set when a seek, read or write of this buffer failed
    int32_t valid;         // bytes from the start of the page that the file holds or were written
    int64_t offset;        // the descriptor's file offset when known, else -1
    int32_t lastread;      // page last read, -1 when none: the next one starts a sequential run
    int32_t ahead_page;    // first page of the read-ahead block
    int32_t ahead_pages;   // whole pages the block holds, 0 when none
    unsigned char* ahead;  // AHEADSIZE bytes, allocated at the first sequential read
};

// Non-zero: print a trace line for every page transfer.
extern int32_t Verbose;

pagebuf* openb(int32_t fd);
// Returns 0, or -1 when any transfer of this buffer failed.
int closeb(pagebuf* b);
unsigned char* ptrb(pagebuf* b, int32_t page);
void wrib(pagebuf* b);
void clrb(pagebuf* b);
// The descriptor. The caller may move its offset, so the next transfer
// seeks again.
int32_t getfdb(pagebuf* b);
// Returns 0, or -1 when the file ends before pos + n (the bytes past its
// end are zeros).
int getb(pagebuf* b, int64_t pos, int64_t n, void* dst);
void putb(pagebuf* b, int64_t pos, int64_t n, const void* src);
void wripage(pagebuf* b);
void reapage(pagebuf* b, int32_t page);
