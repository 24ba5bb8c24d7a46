/*
 * Tests how programs are started. MapProgramFile renames winamp.exe, SplitCommandLine splits
 * parameters by Windows rules, and ShellExecute passes parameters, sets the working folder, keeps
 * the parent and leaves signal state alone; ReadRegistryString always answers empty. Started
 * programs are shell scripts in a TempDir that write what they see to a file and then create
 * name.done. WaitForFile polls for that marker before reading, so output is read only once
 * complete.
 */
#include "platform/registry.h"
#include "platform/shellexecute.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

using Args = std::vector<std::string>;

// Waits (briefly, in small steps) for a detached program to leave its output.
std::string WaitForFile(const std::string& name)
{
    // Up to 500 waits of 10 ms, about five seconds; the file is read even if the marker never
    // shows, so a timeout surfaces as a mismatch.
    for (int i = 0; i < 500 && !std::filesystem::exists(name + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TempDir::Read(name);
}

} // namespace

TEST(ShellExecute, WinampProgramMapsToTheStandin)
{
    // Only the last path component is compared, ignoring case, and the folder is kept.
    EXPECT_EQ(MapProgramFile("/opt/winamp/winamp.exe"), "/opt/winamp/orvane-standin");
    EXPECT_EQ(MapProgramFile("/opt/winamp/WinAmp.EXE"), "/opt/winamp/orvane-standin");
    // A backslash also separates components.
    EXPECT_EQ(MapProgramFile("C:\\Program Files\\Winamp\\winamp.exe"),
              "C:\\Program Files\\Winamp\\orvane-standin");
    EXPECT_EQ(MapProgramFile("winamp.exe"), "orvane-standin");
    // The last component must equal winamp.exe exactly; a longer name, or the same name used for a
    // folder, stays unchanged.
    EXPECT_EQ(MapProgramFile("/opt/winamp/notwinamp.exe"), "/opt/winamp/notwinamp.exe");
    EXPECT_EQ(MapProgramFile("/opt/winamp.exe/other"), "/opt/winamp.exe/other");
}

TEST(ShellExecute, ParametersSplitAsWindowsProgramsSplitThem)
{
    EXPECT_EQ(SplitCommandLine(""), Args{});
    EXPECT_EQ(SplitCommandLine("  "), Args{});
    // Quotes group spaces into one argument and are themselves removed.
    EXPECT_EQ(SplitCommandLine("/add \"/my music/winamp.m3u\""), (Args{"/add", "/my music/winamp.m3u"}));
    EXPECT_EQ(SplitCommandLine("a\tb  c"), (Args{"a", "b", "c"}));
    // An empty quoted pair still gives an empty argument.
    EXPECT_EQ(SplitCommandLine("\"\" x"), (Args{"", "x"}));
    // Quotes in mid-word join the pieces: ab + "c d" + e.
    EXPECT_EQ(SplitCommandLine("ab\"c d\"e"), (Args{"abc de"}));
    // Backslashes are literal unless a quote follows: 2n+1 before a quote give n backslashes and a
    // literal quote, 2n give n and end the quoted part, e.g. "z\\" becomes z\.
    EXPECT_EQ(SplitCommandLine(R"(a\\b \"q\" x\\\"y "z\\")"), (Args{R"(a\\b)", "\"q\"", R"(x\"y)", R"(z\)"}));
    // Inside quotes a doubled quote yields one literal quote.
    EXPECT_EQ(SplitCommandLine(R"("say ""hi""")"), (Args{"say \"hi\""}));
    // An unclosed quote runs to the end of the line.
    EXPECT_EQ(SplitCommandLine("\"unterminated arg"), (Args{"unterminated arg"}));
}

TEST(ShellExecute, StartsAProgramWithParametersInItsFolder)
{
    TempDir dir;
    const std::string out = dir.File("out.txt");
    const std::string script =
        dir.Write("bin dir/winamp-like.sh", "#!/bin/sh\n"
                                            "{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"" +
                                                out + "\"\ntouch \"" + out + ".done\"\n");
    ::chmod(script.c_str(), 0755);
    std::filesystem::create_directories(dir.File("work"));
    // Program and folder arrive quoted as a user would type them; pwd printing the bare path shows
    // the quotes were removed.
    ASSERT_TRUE(ShellExecute("\"" + script + "\"", "/add \"" + dir.File("a b.m3u") + "\"",
                             "\"" + dir.File("work") + "\""));
    // The pwd line shows the working folder, and each parameter is bracketed on its own line.
    EXPECT_EQ(WaitForFile(out), dir.File("work") + "\n[/add]\n[" + dir.File("a b.m3u") + "]\n");
}

// Started without a fork of this process (a large library's pages copied for every start), as its own child,
// which it also waits for, with no signal ignored or blocked that this process ignores or blocks; a missing
// working folder starts nothing.
TEST(ShellExecute, ProgramIsSpawnedAsOurOwnChild)
{
    TempDir dir;
    const std::string out = dir.File("out.txt");
    // The shell reads its own masks with builtins alone: while it waits for a child (a grep) it blocks every
    // signal itself.
    const std::string script = dir.Write(
        "parent.sh", "#!/bin/sh\necho $PPID > \"" + out +
                         "\"\nwhile IFS= read -r line; do case \"$line\" in Sig[BI]*) echo \"$line\";; esac; "
                         "done < /proc/$$/status >> \"" +
                         out + "\"\ntouch \"" + out + ".done\"\n");
    ::chmod(script.c_str(), 0755);
    // SIGUSR1 is blocked and SIGUSR2 ignored only around the start; the script then shows whether
    // the child inherited either.
    sigset_t usr1;
    ::sigemptyset(&usr1);
    ::sigaddset(&usr1, SIGUSR1);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &usr1, &before);
    const auto ignored = ::signal(SIGUSR2, SIG_IGN);
    // Both changes are undone right after the call, before any check can end the test.
    const bool started = ShellExecute(script, "", "");
    ::signal(SIGUSR2, ignored);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(started);
    const std::string said = WaitForFile(out);
    // The script's first line is its parent's pid, which must be this test process.
    EXPECT_EQ(said.substr(0, said.find('\n')), std::to_string(::getpid()));
    // The masks in hex, bit n - 1 for signal n.
    const auto mask = [&said](const char* name) {
        const std::size_t at = said.find(name);
        // The status line is "SigBlk:" plus a tab, then 16 hex digits; at + 8 skips those 8
        // characters. A missing line yields all bits set, so the check fails.
        return at == std::string::npos ? ~0ULL : std::stoull(said.substr(at + 8, 16), nullptr, 16);
    };
    EXPECT_EQ(mask("SigBlk:") & (1ULL << (SIGUSR1 - 1)), 0u);
    EXPECT_EQ(mask("SigIgn:") & (1ULL << (SIGUSR2 - 1)), 0u);
    // A working folder that does not exist makes the call report false.
    EXPECT_FALSE(ShellExecute(script, "", dir.File("no such folder")));
}

TEST(ShellExecute, MappedWinampProgramIsStarted)
{
    TempDir dir;
    const std::string out = dir.File("out.txt");
    const std::string standin =
        dir.Write("orvane-standin", "#!/bin/sh\necho \"$1\" > \"" + out + "\"\ntouch \"" + out + ".done\"\n");
    ::chmod(standin.c_str(), 0755);
    // winamp.exe does not exist, but it is mapped to orvane-standin in the same folder, which
    // does.
    ASSERT_TRUE(ShellExecute(dir.File("winamp.exe"), "/add x", ""));
    // The script echoes only $1, so the first parameter "/add" alone comes back.
    EXPECT_EQ(WaitForFile(out), "/add\n");
}

TEST(ShellExecute, NothingToStartIsReported)
{
    TempDir dir;
    EXPECT_FALSE(ShellExecute("", "", ""));
    EXPECT_FALSE(ShellExecute(dir.File("missing.exe"), "", ""));
    EXPECT_FALSE(ShellExecute(dir.File("winamp.exe"), "", "")) << "no stand-in in that folder";
}

TEST(Registry, EveryReadAnswersEmpty)
{
    // Any root, key or value, empty ones included, reads as "".
    EXPECT_EQ(ReadRegistryString(TRegistryRoot::LocalMachine,
                                 "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Winamp",
                                 "UninstallString"),
              "");
    EXPECT_EQ(ReadRegistryString(TRegistryRoot::CurrentUser, "", ""), "");
}
