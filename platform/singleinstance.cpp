#include "platform/singleinstance.h"

#include "platform/folders.h"
#include "platform/messagewindow.h"
#include "platform/windowmessages.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What a second copy sends the first: come to the front.
constexpr std::uint32_t kActivateMessage = WM_USER + 1;
constexpr std::int32_t kActivated = 1;

// The lock file's name: the title with everything but letters and digits made "_".
std::string LockFileName(const std::string& title)
{
    std::string name;
    for (const unsigned char c : title)
        name += std::isalnum(c) ? static_cast<char>(c) : '_';
    return name + ".lock";
}

} // namespace

TsingleInstance::TlockResult TsingleInstance::TakeLock(const std::string& fileName, int& fd)
{
    // Made 0600 whatever the umask; not followed through a link, and never waiting on a FIFO.
    fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        failure_ = "Cannot open the lock file " + fileName + ": " + std::strerror(errno);
        return TlockResult::Failed;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        fd = -1;
        failure_ = "The lock file " + fileName +
                   " belongs to another user or others may write to it, so it cannot show whether a copy "
                   "already runs.";
        return TlockResult::Foreign;
    }
    // The lock goes with the process, so a copy that crashed leaves nothing to clean up.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return TlockResult::Taken;
    const int error = errno;
    ::close(fd);
    fd = -1;
    if (error == EWOULDBLOCK)
        return TlockResult::Held;
    failure_ = "Cannot lock " + fileName + ": " + std::strerror(error);
    return TlockResult::Failed;
}

TsingleInstance::TsingleInstance(const std::string& title) : title_(title)
{
    const std::string folder = MessageFolder();
    if (folder.empty()) {
        failure_ = "No folder of this user's own can be had for the window messages (a folder of that name "
                   "belongs to someone else or others may write to it).";
        return;
    }
    int fd = -1;
    if (TakeLock(folder + "/" + LockFileName(title), fd) != TlockResult::Taken)
        return;
    // The program folder has one copy too, whatever window-message folder each copy was given. A program
    // folder that cannot be made or written to leaves this to the first lock; one that another user owns
    // or may write to is told of.
    const std::string home = ProgramFolder();
    if (ForceDirectories(home)) {
        failure_ = ProgramFolderProblem(home);
        const TlockResult taken =
            failure_.empty() ? TakeLock(home + "." + LockFileName(title), homeLockFd_) : TlockResult::Foreign;
        if (taken == TlockResult::Held || taken == TlockResult::Foreign) {
            ::close(fd);
            return;
        }
        failure_.clear();
    }
    lockFd_ = fd;
    try {
        window_ = std::make_unique<TMessageWindow>(title_);
        window_->OnMessage = [this](std::uint32_t msg, std::intptr_t, std::intptr_t) -> std::int32_t {
            if (msg != kActivateMessage)
                return 0;
            if (OnActivate)
                OnActivate();
            return kActivated;
        };
    } catch (...) {
        // Without the message window the copy still runs alone; it only cannot be raised by another.
        window_.reset();
    }
}

TsingleInstance::~TsingleInstance()
{
    Release();
}

bool TsingleInstance::ActivateRunning() const
{
    const TWindowHandle window = FindWindowByClass(title_);
    return window != 0 && SendMessage(window, kActivateMessage, 0, 0) == kActivated;
}

void TsingleInstance::Release()
{
    window_.reset();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
    if (homeLockFd_ >= 0) {
        ::close(homeLockFd_);
        homeLockFd_ = -1;
    }
}

} // namespace platform
