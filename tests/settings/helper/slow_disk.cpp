// Preloaded into a settings test child, a disk that is slow or plain:
//   TEMBRIX_TEST_FSYNC_DELAY_MS=N   every fsync takes N ms longer, as on a
//                                   busy or networked disk
//   TEMBRIX_TEST_NO_HARD_LINKS=1    link() fails with EPERM, as on a disk
//                                   without hard links (FAT, some FUSE)
//   TEMBRIX_TEST_RENAME_BUSY=PATH   rename() fails with EBUSY while PATH
//                                   exists, as over a file mounted in place
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" int fsync(int fd) {
    if (const char* delay = std::getenv("TEMBRIX_TEST_FSYNC_DELAY_MS")) usleep(static_cast<useconds_t>(std::atoi(delay)) * 1000);
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int link(const char* from, const char* to) {
    if (std::getenv("TEMBRIX_TEST_NO_HARD_LINKS")) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int rename(const char* from, const char* to) {
    if (const char* busy = std::getenv("TEMBRIX_TEST_RENAME_BUSY"); busy && access(busy, F_OK) == 0) {
        errno = EBUSY;
        return -1;
    }
    return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
