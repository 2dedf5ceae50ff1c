// Preloaded into a settings test child, a disk that is slow or plain:
//   TEMBRIX_TEST_FSYNC_DELAY_MS=N   every fsync takes N ms longer, as on a
//                                   busy or networked disk
//   TEMBRIX_TEST_NO_HARD_LINKS=1    link() fails with EPERM, as on a disk
//                                   without hard links (FAT, some FUSE)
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
