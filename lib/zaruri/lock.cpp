// Writers' locks on bottles: an exclusive flock on the file, held from the
// header read to the last write, so that two writers of one bottle take
// turns and the second sees the first one's samples. Readers take none.
#include "lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "zaruri.h"

const char* bprog = nullptr;

namespace {

const char* who() { return bprog ? bprog : program_invocation_short_name; }

int lock(int fd, int how)
{
    int r;
    while ((r = flock(fd, how)) != 0 && errno == EINTR) {
    }
    return r;
}

// A lock this process holds for its handles: on a descriptor of its own,
// so that closing one handle keeps it for the others, and the number of
// handles that share it. A second handle on a file the process already
// writes would otherwise wait for ever on the first.
struct held {
    dev_t dev;
    ino_t ino;
    int fd;
    int users;
};
std::vector<held> locks;

}  // namespace

int bwlock(int fd, const char* name)
{
    int r = lock(fd, LOCK_EX | LOCK_NB);
    if (r != 0 && errno == EWOULDBLOCK) {
        fprintf(stderr, "%s: %s: waiting for another writer\n", who(), name);
        r = lock(fd, LOCK_EX);
    }
    if (r != 0) {
        fprintf(stderr, "%s: %s: can't lock it against other writers: %s\n", who(), name, strerror(errno));
        return -1;
    }
    return 0;
}

void bhold(int fd, const struct stat& st, const char* name)
{
    for (held& l : locks)
        if (l.dev == st.st_dev && l.ino == st.st_ino) {
            l.users++;
            return;
        }
    bwlock(fd, name);
    locks.push_back({st.st_dev, st.st_ino, fcntl(fd, F_DUPFD_CLOEXEC, 0), 1});
}

void brelease(dev_t dev, ino_t ino)
{
    for (size_t i = 0; i < locks.size(); i++)
        if (locks[i].dev == dev && locks[i].ino == ino) {
            if (--locks[i].users == 0) {
                if (locks[i].fd >= 0)
                    close(locks[i].fd);
                locks.erase(locks.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
}
