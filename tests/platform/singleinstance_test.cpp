#include "platform/singleinstance.h"

#include "platform/folders.h"
#include "platform/scopeguard.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr const char* kTitle = "OrvaneGateTest";

// A gate with window-message and program folders of its own.
class SingleInstanceTest : public ::testing::Test
{
protected:
    TempDir dir_;
    const std::string home_ = dir_.File("home");
    const std::string lock_ = home_ + "/." + kTitle + ".lock";
    const ScopedEnv ipc_{"ORVANE_IPC_DIR", dir_.File("ipc")};
    const ScopedEnv programFolder_{"ORVANE_HOME", home_};
};

} // namespace

TEST_F(SingleInstanceTest, TheProgramFolderAndItsLockAreTheUsersOwnWhateverTheUmask)
{
    {
        const TScopedUmask umask002(002);
        const TsingleInstance gate(kTitle);
        ASSERT_TRUE(gate.Owns()) << gate.Failure();
    }
    EXPECT_EQ(TempDir::Mode(home_), 0700u);
    EXPECT_EQ(TempDir::Mode(lock_), 0600u);

    // Folders an older version left open to the group are closed again; the copy starts.
    ::chmod(home_.c_str(), 0775);
    ::mkdir((home_ + "/Settings").c_str(), 0700);
    ::chmod((home_ + "/Settings").c_str(), 0777);
    const TsingleInstance gate(kTitle);
    EXPECT_TRUE(gate.Owns()) << gate.Failure();
    EXPECT_EQ(TempDir::Mode(home_), 0755u);
    EXPECT_EQ(TempDir::Mode(home_ + "/Settings"), 0755u);
}

TEST_F(SingleInstanceTest, ALockOrFolderOfAnotherUserIsToldNotTakenForARunningCopy)
{
    ASSERT_TRUE(ForceDirectories(home_));
    // Someone else's lock, held: the copy must not take it for its own running copy and quit without a word.
    const int held = ::open(lock_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    const TScopeExit release([held] { ::close(held); });
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const bool root = ::geteuid() == 0;
    const auto told = [](const std::string& what) {
        const TsingleInstance gate(kTitle);
        EXPECT_FALSE(gate.Owns());
        EXPECT_TRUE(gate.Failed());
        EXPECT_NE(gate.Failure().find(what), std::string::npos) << gate.Failure();
    };
    ::fchmod(held, 0666);
    told(lock_);
    if (root) {
        ::fchmod(held, 0600);
        ASSERT_EQ(::fchown(held, 4242, 4242), 0);
        told(lock_);
        ASSERT_EQ(::chown(home_.c_str(), 4242, 4242), 0);
        told("The folder " + home_);
    }
    // Only a lock of this user's own, held, is a running copy.
    ASSERT_EQ(::fchown(held, ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chown(home_.c_str(), ::geteuid(), ::getegid()), 0);
    const TsingleInstance second(kTitle);
    EXPECT_FALSE(second.Owns());
    EXPECT_FALSE(second.Failed()) << second.Failure();
}
