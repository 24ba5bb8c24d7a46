/*
 * Tests the atomic writer, WriteFileAtomically and CopyFileAtomically. New content reaches the
 * target only at Commit. A failed save keeps the old file and leaves no temporary, and stale
 * temporaries of dead writers are swept. Links, special files, read-only marks, owners and modes
 * are handled. Each test works in its own TempDir: it seeds files with TempDir::Write, saves, then
 * checks content with TempDir::Read and the folder with Names or a directory_iterator count. Parts
 * that need root, or that root would bypass, skip on geteuid.
 */
#include "platform/atomicfile.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/scopeguard.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

TEST(AtomicFile, ReplacesOnlyOnCommit)
{
    TempDir dir;
    const std::string name = dir.Write("data.bin", "old");
    {
        // The writer is opened on an existing name; until Commit its bytes go elsewhere, so the
        // target still reads "old".
        TAtomicFileWriter writer(name);
        writer.Write("new content");
        EXPECT_EQ(TempDir::Read(name), "old");
        // Dropped without Commit: the old file stays, no temporary is left behind.
    }
    EXPECT_EQ(TempDir::Read(name), "old");
    // A count of 1 means only data.bin is left: dropping the uncommitted writer also removed its
    // temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // 200000 bytes written after a one-byte write, so Commit must keep both writes in order:
    // 200001 bytes, "a" first.
    std::string big(200000, 'x');
    TAtomicFileWriter writer(name);
    writer.Write("a");
    writer.Write(big);
    writer.Commit();
    EXPECT_EQ(TempDir::Read(name), "a" + big);
}

TEST(AtomicFile, FailureLeavesTargetIntact)
{
    // Root could still create the temporary inside a 0555 folder, so the failure this test needs
    // would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    const std::string name = dir.Write("sub/data.bin", "precious");
    ::chmod((dir.Path() + "/sub").c_str(), 0555);
    EXPECT_THROW(WriteFileAtomically(name, "lost"), EFileError);
    ::chmod((dir.Path() + "/sub").c_str(), 0755);
    EXPECT_EQ(TempDir::Read(name), "precious");
}

TEST(AtomicFile, FailedRenameRemovesTemporary)
{
    TempDir dir;
    // The target name is a non-empty folder, so the final rename fails after the temporary was
    // fully written.
    const std::string target = dir.File("occupied");
    std::filesystem::create_directories(target + "/inside");
    EXPECT_THROW(WriteFileAtomically(target, "x"), EFileError);
    EXPECT_TRUE(std::filesystem::is_directory(target + "/inside"));
    // The single entry left is the folder itself, so the temporary of the failed rename was
    // removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, MissingFolderIsAnError)
{
    TempDir dir;
    // Missing parent folders are not created for the target; the save throws instead.
    EXPECT_THROW(WriteFileAtomically(dir.File("no/such/file"), "x"), EFileError);
}

namespace {

// Sorts the names so listings compare as vectors whatever order the folder yields;
// directory_iterator skips "." and "..".
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets both access and modification time that many seconds back, e.g. 120 puts them two minutes in
// the past.
void Age(const std::string& path, int seconds)
{
    const timespec old{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {old, old};
    // A failed ASSERT here only returns from this helper; the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

} // namespace

TEST(AtomicFile, ASaveKilledHalfWayLeavesNoLastingLitter)
{
    TempDir dir;
    const std::string name = dir.Write("jukebox.dat", "old");
    // Both file kinds go through the same crash in turn; each pass expects only jukebox.dat at its
    // start.
    for (const TFileKind kind : {TFileKind::Data, TFileKind::Derived}) {
        // The child writes and exits without Commit, like a process killed mid-save, while the
        // parent lives on to check what is left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TAtomicFileWriter writer(name, kind);
            writer.Write(std::string(100000, 'x'));
            ::_exit(0); // killed before Commit: no destructor runs
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A normal exit shows the child got through its write before ending.
        ASSERT_TRUE(WIFEXITED(status));
        // Where the file system cannot keep the temporary unnamed, the dead writer's one is stale a minute
        // on.
        for (const std::string& left : Names(dir.Path()))
            if (left != "jukebox.dat")
                Age(dir.File(left), 120);
        // This save must sweep the aged leftover as well as replace the content, leaving
        // jukebox.dat alone holding "new".
        WriteFileAtomically(name, "new", kind);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"jukebox.dat"});
        EXPECT_EQ(TempDir::Read(name), "new");
    }
}

TEST(AtomicFile, OnlyStaleUnlockedTemporariesOfOursAreRemoved)
{
    TempDir dir;
    const std::string target = dir.Write("orvane.obf", "old cache"); // a replacing save sweeps
    // Prefix plus six characters, aged and unlocked: a dead writer's temporary, expected to be
    // removed.
    const std::string stale = dir.Write(".orvane-tmp-a1B2c3", "dead writer");
    // Old naming, this target's name plus ".tmp-" and six characters; aged, so it is removed too.
    const std::string oldStyle = dir.Write("orvane.obf.tmp-Zz9y8X", "dead writer of an older version");
    // Not aged, so it counts as a writer still at work and is kept.
    const std::string fresh = dir.Write(".orvane-tmp-Fresh1", "writer at work");
    // Aged, but locked below; a held lock marks a live writer, so it is kept.
    const std::string locked = dir.Write(".orvane-tmp-Lock00", "slow writer at work");
    // Old naming for a different target, so a save of orvane.obf leaves it.
    const std::string otherOld = dir.Write("jukebox.dat.tmp-Zz9y8X", "not this target's");
    // Seven characters after the prefix instead of six, so the pattern does not match and it stays
    // despite its age.
    const std::string notOurs = dir.Write(".orvane-tmp-toolong", "another pattern");
    for (const std::string& file : {stale, oldStyle, locked, otherOld, notOurs})
        Age(file, 120);
    // The lock is held across the save and released only afterwards, so the sweep finds it locked;
    // a read-only open is enough for flock.
    const int lockFd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lockFd, 0);
    ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);

    WriteFileAtomically(target, "cache", TFileKind::Derived);
    ::close(lockFd);

    // Only the stale and oldStyle files are gone; the other five entries stay, as sorted by Names.
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{".orvane-tmp-Fresh1", ".orvane-tmp-Lock00", ".orvane-tmp-toolong",
                                        "jukebox.dat.tmp-Zz9y8X", "orvane.obf"}));
    EXPECT_EQ(TempDir::Read(target), "cache");
}

TEST(AtomicFile, ReadOnlyTargetIsRefusedAndKept)
{
    TempDir dir;
    const std::string name = dir.Write("settings.ini", "kept");
    ::chmod(name.c_str(), 0444);
    // Also for root, who could rename over it: the file's own read-only mark decides.
    EXPECT_THROW(WriteFileAtomically(name, "replaced"), EFileError);
    // The refused save leaves the content, and the count below shows no temporary left behind.
    EXPECT_EQ(TempDir::Read(name), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    ::chmod(name.c_str(), 0644);
    // With write permission back the same save succeeds, so the refusal came from the mode alone.
    WriteFileAtomically(name, "replaced");
    EXPECT_EQ(TempDir::Read(name), "replaced");
}

TEST(AtomicFile, ASymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    TempDir dir;
    const std::string target = dir.Write("real/settings.ini", "old");
    std::filesystem::create_directories(dir.File("home"));
    // A relative link into real, then an absolute link to that link: a chain of two.
    std::filesystem::create_symlink("../real/settings.ini", dir.File("home/link.ini"));
    std::filesystem::create_symlink(dir.File("home/link.ini"), dir.File("home/settings.ini"));
    // The save follows the whole chain to the regular file; both links stay links.
    platform::WriteFileAtomically(dir.File("home/settings.ini"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("home/settings.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("home/link.ini")));
    EXPECT_EQ(TempDir::Read(target), "new");

    // A dangling link makes its target.
    std::filesystem::create_symlink("made.ini", dir.File("home/dangling.ini"));
    // The dangling link's relative target is resolved from the link's own folder, so made.ini
    // appears in home.
    platform::WriteFileAtomically(dir.File("home/dangling.ini"), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("home/dangling.ini")));
    EXPECT_EQ(TempDir::Read(dir.File("home/made.ini")), "made");
}

namespace {

// lstat describes a link or special entry itself, not what it points to; on failure the zeroed
// struct is still returned.
struct stat Facts(const std::string& name)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(name.c_str(), &st), 0) << name;
    return st;
}

} // namespace

TEST(AtomicFile, OnlyARegularFileOrAMissingNameIsReplacedAndNothingWaitsOnAFifo)
{
    TempDir dir;
    const std::string fifo = dir.File("history.txt");
    // Opening a FIFO for writing blocks until a reader comes, so the save must check the entry's
    // kind before opening it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket = dir.File("queue.dat");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sizeof sun_path - 1 bytes are copied, so the last byte stays the zero from value
    // initialization.
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A link to the FIFO; following it would reach the FIFO, so it is refused too.
    const std::string link = dir.File("settings.ini");
    std::filesystem::create_symlink("history.txt", link);
    const std::string loop = dir.File("loop.ini");
    // A link to itself never resolves; the save must fail rather than loop.
    std::filesystem::create_symlink("loop.ini", loop);

    for (const std::string& name : {fifo, socket, link, loop})
        EXPECT_THROW(WriteFileAtomically(name, "saved"), EFileError) << name;
    // TLinks::Replace is only tried on the FIFO and the socket, and both are still refused.
    for (const std::string& name : {fifo, socket})
        EXPECT_THROW(WriteFileAtomically(name, "saved", TFileKind::Data, TLinks::Replace), EFileError)
            << name;
    // Copying from a FIFO is refused too; the listing below shows kept.bad was never made.
    EXPECT_THROW(CopyFileAtomically(fifo, dir.File("kept.bad")), EFileError);
    ::close(listener);

    // Each special entry keeps its kind after all the failed saves.
    EXPECT_TRUE(S_ISFIFO(Facts(fifo).st_mode));
    EXPECT_TRUE(S_ISSOCK(Facts(socket).st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(link), "history.txt");
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"history.txt", "loop.ini", "queue.dat", "settings.ini"}));
}

TEST(AtomicFile, ASaveKeepsTheModeOwnerAndGroupOfTheFileItReplaces)
{
    // umask 002 would leave group write on new files; the checks show the replaced file's mode
    // wins instead.
    const TScopedUmask umask002(002);
    TempDir dir;
    const std::string name = dir.Write("stacker.dat", "old");
    // Two different modes in turn, so a match cannot come from a default.
    for (const mode_t mode : {0600, 0640}) {
        ::chmod(name.c_str(), mode);
        WriteFileAtomically(name, "new");
        EXPECT_EQ(TempDir::Mode(name), mode);
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    // Only root may hand a file to these ids; the save must carry them over to the new file.
    ASSERT_EQ(::chown(name.c_str(), 4242, 4243), 0);
    WriteFileAtomically(name, "newer");
    EXPECT_EQ(Facts(name).st_uid, 4242u);
    EXPECT_EQ(Facts(name).st_gid, 4243u);
    // The mode from the loop's last pass also survives the change of owner.
    EXPECT_EQ(TempDir::Mode(name), 0640);
}

TEST(AtomicFile, TheSettingsFolderFilesAreTheOwnersAloneWhateverTheUmask)
{
    const TScopedUmask umask002(002);
    // The real settings folder is used, not a TempDir, so the guard below removes what this test
    // makes there.
    ASSERT_TRUE(ForceDirectories(SettingsFolder()));
    const std::string settings = SettingsFolder() + "/settings.ini";
    // Runs on every way out of the test, a failed ASSERT included, and removes both files.
    const TScopeExit removeSettings([&settings] {
        std::filesystem::remove(settings);
        std::filesystem::remove(settings + ".bad");
    });
    WriteFileAtomically(settings, "[PartyPlay]\r\nPassword=secret\r\n");
    // 0600 despite umask 002: a file saved in the settings folder gets owner-only access.
    EXPECT_EQ(TempDir::Mode(settings), 0600);
    // One an older version left readable is narrowed by the next save; its copy kept aside is new.
    ::chmod(settings.c_str(), 0664);
    WriteFileAtomically(settings, "[PartyPlay]\r\nPassword=secret\r\n");
    EXPECT_EQ(TempDir::Mode(settings), 0600);
    // The copy follows the same rule, so it is 0600 too and keeps the content byte for byte.
    CopyFileAtomically(settings, settings + ".bad");
    EXPECT_EQ(TempDir::Mode(settings + ".bad"), 0600);
    EXPECT_EQ(TempDir::Read(settings + ".bad"), "[PartyPlay]\r\nPassword=secret\r\n");
}
