// Preloaded into a process (LD_PRELOAD), it counts the writes to regular files, the syncs and the
// renames, and fails or ends the process at the k-th, as a full disk, a failing disk or a crash
// would. VELTA_WRITE_FAULT says what to do:
//   count:PATH   count only; PATH holds the count so far (written at every write, so a process that
//                ends abruptly leaves it too)
//   kill:K       the K-th write does not happen: the process is killed (SIGKILL) in its place
//   full:K       the K-th write and every one after fail with ENOSPC
//   io:K         the K-th write fails with EIO, the others succeed
// With VELTA_WRITE_FAULT_FROM set, writes count only once standard output has received that text
// (veltahost echoes each step there as it runs it), so the writes of the start-up before it do not.
// Standard output and error are never counted: the transcript goes there.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

enum Mode { kOff, kCount, kKill, kFull, kIo };

static enum Mode g_mode = kOff;
static long g_at = 0;
static long g_seen = 0;
static int g_report = -1;
static const char* g_from = NULL;  // null once counting has begun

typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

__attribute__((constructor)) static void Arm(void) {
    g_from = getenv("VELTA_WRITE_FAULT_FROM");
    const char* fault = getenv("VELTA_WRITE_FAULT");
    if (fault == NULL) return;
    if (strncmp(fault, "count:", 6) == 0) {
        g_report = open(fault + 6, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        g_mode = g_report >= 0 ? kCount : kOff;
        return;
    }
    const char* colon = strchr(fault, ':');
    if (colon == NULL) return;
    g_at = atol(colon + 1);
    if (g_at <= 0) return;
    if (strncmp(fault, "kill:", 5) == 0) g_mode = kKill;
    if (strncmp(fault, "full:", 5) == 0) g_mode = kFull;
    if (strncmp(fault, "io:", 3) == 0) g_mode = kIo;
}

static int Counted(int fd) {
    if (g_mode == kOff || g_from != NULL || fd == STDOUT_FILENO || fd == STDERR_FILENO || fd == g_report) return 0;
    if (fd < 0) return 1;
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// 0 when the write goes ahead, else the error it fails with.
static int Fault(int fd) {
    if (!Counted(fd)) return 0;
    ++g_seen;
    switch (g_mode) {
        case kCount: {
            char text[32];
            const int length = snprintf(text, sizeof text, "%-20ld\n", g_seen);
            ((PwriteFn)Next("pwrite"))(g_report, text, (size_t)length, 0);
            return 0;
        }
        case kKill:
            if (g_seen == g_at) kill(getpid(), SIGKILL);
            return 0;
        case kFull:
            return g_seen >= g_at ? ENOSPC : 0;
        case kIo:
            return g_seen == g_at ? EIO : 0;
        default:
            return 0;
    }
}

#define FAIL_OR(fd, call)            \
    do {                             \
        const int error = Fault(fd); \
        if (error != 0) {            \
            errno = error;           \
            return -1;               \
        }                            \
        return call;                 \
    } while (0)

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (real == NULL) real = Next("write");
    FAIL_OR(fd, real(fd, data, size));
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static PwriteFn real;
    if (real == NULL) real = (PwriteFn)Next("pwrite");
    FAIL_OR(fd, real(fd, data, size, offset));
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off64_t);
    if (real == NULL) real = Next("pwrite64");
    FAIL_OR(fd, real(fd, data, size, offset));
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    static ssize_t (*real)(int, const struct iovec*, int);
    if (real == NULL) real = Next("writev");
    FAIL_OR(fd, real(fd, parts, count));
}

int fsync(int fd) {
    static int (*real)(int);
    if (real == NULL) real = Next("fsync");
    FAIL_OR(fd, real(fd));
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (real == NULL) real = Next("fdatasync");
    FAIL_OR(fd, real(fd));
}

// The echo of the transcript, watched for the text that begins the counting.
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static size_t (*real)(const void*, size_t, size_t, FILE*);
    if (real == NULL) real = Next("fwrite");
    if (g_from != NULL && stream == stdout && memmem(data, size * count, g_from, strlen(g_from)) != NULL) g_from = NULL;
    return real(data, size, count, stream);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (real == NULL) real = Next("rename");
    FAIL_OR(-1, real(from, to));
}
