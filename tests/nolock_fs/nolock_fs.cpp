// A file system that keeps no locks, for the tests of a program on one: it
// shows the folder BACKING at MOUNT (FUSE, in a mount namespace of its own)
// and answers every flock with ENOLCK, as some network file systems do;
// everything else passes through. It then runs PROGRAM with ARGUMENTS in
// that namespace, hands it the stop signals it gets, and ends with it.
//
//   nolock_fs BACKING MOUNT PROGRAM [ARGUMENTS...]
//
// Exit status 125 where no such file system can be had here (no FUSE, or no
// mount namespace of its own), else the program's.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string g_backing;
volatile pid_t g_child = -1;

std::string Real(const char *path) { return g_backing + path; }

int Fail() { return -errno; }

int GetAttr(const char *path, struct stat *st, fuse_file_info *fi)
{
    const int r = fi ? ::fstat(static_cast<int>(fi->fh), st) : ::lstat(Real(path).c_str(), st);
    return r == 0 ? 0 : Fail();
}

int ReadLink(const char *path, char *buffer, size_t size)
{
    const ssize_t n = ::readlink(Real(path).c_str(), buffer, size - 1);
    if (n < 0)
        return Fail();
    buffer[n] = '\0';
    return 0;
}

int MakeDir(const char *path, mode_t mode) { return ::mkdir(Real(path).c_str(), mode) == 0 ? 0 : Fail(); }
int Unlink(const char *path) { return ::unlink(Real(path).c_str()) == 0 ? 0 : Fail(); }
int RemoveDir(const char *path) { return ::rmdir(Real(path).c_str()) == 0 ? 0 : Fail(); }
int SymLink(const char *to, const char *path) { return ::symlink(to, Real(path).c_str()) == 0 ? 0 : Fail(); }
int Link(const char *from, const char *to) { return ::link(Real(from).c_str(), Real(to).c_str()) == 0 ? 0 : Fail(); }

int Rename(const char *from, const char *to, unsigned int flags)
{
    if (flags != 0)
        return -EINVAL;
    return ::rename(Real(from).c_str(), Real(to).c_str()) == 0 ? 0 : Fail();
}

int ChangeMode(const char *path, mode_t mode, fuse_file_info *fi)
{
    const int r = fi ? ::fchmod(static_cast<int>(fi->fh), mode) : ::chmod(Real(path).c_str(), mode);
    return r == 0 ? 0 : Fail();
}

int ChangeOwner(const char *path, uid_t uid, gid_t gid, fuse_file_info *fi)
{
    const int r = fi ? ::fchown(static_cast<int>(fi->fh), uid, gid) : ::lchown(Real(path).c_str(), uid, gid);
    return r == 0 ? 0 : Fail();
}

int Truncate(const char *path, off_t size, fuse_file_info *fi)
{
    const int r = fi ? ::ftruncate(static_cast<int>(fi->fh), size) : ::truncate(Real(path).c_str(), size);
    return r == 0 ? 0 : Fail();
}

int SetTimes(const char *path, const struct timespec times[2], fuse_file_info *fi)
{
    const int r = fi ? ::futimens(static_cast<int>(fi->fh), times)
                     : ::utimensat(AT_FDCWD, Real(path).c_str(), times, AT_SYMLINK_NOFOLLOW);
    return r == 0 ? 0 : Fail();
}

int Open(const char *path, fuse_file_info *fi)
{
    const int fd = ::open(Real(path).c_str(), fi->flags);
    if (fd < 0)
        return Fail();
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Create(const char *path, mode_t mode, fuse_file_info *fi)
{
    const int fd = ::open(Real(path).c_str(), fi->flags, mode);
    if (fd < 0)
        return Fail();
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    const ssize_t n = ::pread(static_cast<int>(fi->fh), buffer, size, offset);
    return n < 0 ? Fail() : static_cast<int>(n);
}

int Write(const char *, const char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    const ssize_t n = ::pwrite(static_cast<int>(fi->fh), buffer, size, offset);
    return n < 0 ? Fail() : static_cast<int>(n);
}

int StatFs(const char *path, struct statvfs *st) { return ::statvfs(Real(path).c_str(), st) == 0 ? 0 : Fail(); }

int Release(const char *, fuse_file_info *fi)
{
    ::close(static_cast<int>(fi->fh));
    return 0;
}

int Sync(const char *, int dataOnly, fuse_file_info *fi)
{
    const int fd = static_cast<int>(fi->fh);
    return (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0 ? 0 : Fail();
}

int Allocate(const char *, int mode, off_t offset, off_t length, fuse_file_info *fi)
{
    return ::fallocate(static_cast<int>(fi->fh), mode, offset, length) == 0 ? 0 : Fail();
}

int Access(const char *path, int mask) { return ::access(Real(path).c_str(), mask) == 0 ? 0 : Fail(); }

int OpenDir(const char *path, fuse_file_info *fi)
{
    DIR *dir = ::opendir(Real(path).c_str());
    if (!dir)
        return Fail();
    fi->fh = reinterpret_cast<uint64_t>(dir);
    return 0;
}

int ReadDir(const char *, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *fi, fuse_readdir_flags)
{
    DIR *dir = reinterpret_cast<DIR *>(fi->fh);
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    return 0;
}

int ReleaseDir(const char *, fuse_file_info *fi)
{
    ::closedir(reinterpret_cast<DIR *>(fi->fh));
    return 0;
}

int SyncDir(const char *, int, fuse_file_info *) { return 0; }

// What this file system is for.
int Flock(const char *, fuse_file_info *, int) { return -ENOLCK; }

void *Init(fuse_conn_info *, fuse_config *config)
{
    // What the program sees is what the backing folder holds now.
    config->use_ino = 1;
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

extern "C" void Forward(int signal)
{
    if (g_child > 0)
        ::kill(g_child, signal);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: nolock_fs BACKING MOUNT PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    g_backing = argv[1];
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("nolock_fs: no mount namespace of its own");
        return 125;
    }
    fuse_operations ops{};
    ops.getattr = GetAttr;
    ops.readlink = ReadLink;
    ops.mkdir = MakeDir;
    ops.unlink = Unlink;
    ops.rmdir = RemoveDir;
    ops.symlink = SymLink;
    ops.rename = Rename;
    ops.link = Link;
    ops.chmod = ChangeMode;
    ops.chown = ChangeOwner;
    ops.truncate = Truncate;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.statfs = StatFs;
    ops.release = Release;
    ops.fsync = Sync;
    ops.opendir = OpenDir;
    ops.readdir = ReadDir;
    ops.releasedir = ReleaseDir;
    ops.fsyncdir = SyncDir;
    ops.init = Init;
    ops.access = Access;
    ops.create = Create;
    ops.utimens = SetTimes;
    ops.fallocate = Allocate;
    ops.flock = Flock;

    char name[] = "nolock_fs";
    char *fuseArgv[] = {name, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, fuseArgv);
    fuse *fs = fuse_new(&args, &ops, sizeof ops, nullptr);
    if (!fs || fuse_mount(fs, argv[2]) != 0) {
        std::fprintf(stderr, "nolock_fs: FUSE could not be mounted at %s\n", argv[2]);
        return 125;
    }
    std::thread([fs] { fuse_loop(fs); }).detach();

    struct sigaction forward {};
    forward.sa_handler = Forward;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    sigset_t stops, before;
    sigemptyset(&stops);
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stops, s);
    // No stop is lost between the fork and the handler.
    ::sigprocmask(SIG_BLOCK, &stops, &before);
    const pid_t child = ::fork();
    if (child == 0) {
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        ::execvp(argv[3], argv + 3);
        std::perror("nolock_fs: the program did not start");
        ::_exit(127);
    }
    g_child = child;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &forward, nullptr);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The mount goes with the namespace, once this process has gone.
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}
