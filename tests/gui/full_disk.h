// A disk without room, for real: a file system of its own mounted over a
// folder, in a mount namespace of the calling process's own, and filled.
// For a child about to become the program: nothing outside it sees the
// mount.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace full_disk {

// Mounts the file system over `folder`, makes BRIVANE/Venmora in it and the
// `files` (paths within `folder`, with their content), then fills it so
// that no file with content fits in it any more. False where no such
// namespace can be had.
inline bool FullDiskAt(const std::string &folder,
                       const std::vector<std::pair<std::string, std::string>> &files = {})
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        // A user's own namespace, the user mapped onto itself.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        const auto put = [](const char *file, const std::string &text) {
            const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        if (!put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
            !put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
            return false;
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=700") != 0)
        return false;
    const std::string inner = folder + "/BRIVANE";
    if (::mkdir(inner.c_str(), 0700) != 0 || ::mkdir((inner + "/Venmora").c_str(), 0700) != 0)
        return false;
    for (const auto &[name, content] : files) {
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok =
            fd >= 0 && ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            return false;
    }
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char zeros[4096] = {};
    while (::write(fd, zeros, sizeof zeros) > 0) {
    }
    // The last blocks, smaller than a page.
    while (::write(fd, zeros, 1) > 0) {
    }
    ::close(fd);
    return true;
}

// Whether FullDiskAt works here, tried in a child of its own.
inline bool FullDiskPossible(const std::string &folder)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(FullDiskAt(folder) ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace full_disk
