// The program itself, run as a process: the single-instance gate, the close on SIGTERM (also while the
// start tells of a damaged settings.ini), settings.ini and auto play through the stand-in player.
#include "platform/inifile.h"
#include "platform/qtstring.h"
#include "platform/winampipc.h"
#include "platform/windowmessages.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Polls the condition every 20 ms and processes Qt events between polls, so QProcess signals are
// delivered. It returns false only when the condition is still false after the deadline; the
// default timeout is 30 s.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 30s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The data files with their sizes and modification times; the running copy's own hand-over file to its
// player (winamp.m3u) left out.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const std::string& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    // The map is keyed by path, so two snapshots compare equal only when the same files have the
    // same sizes and write times. The rfind(..., 0) call is a prefix test that skips any file
    // whose name begins with the playlist hand-over name.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().rfind("winamp.m3u", 0) != 0)
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

// The number of entries of the stand-in's playlist.
std::int32_t StandinListLength()
{
    const platform::TWindowHandle window = platform::FindWindowByClass(platform::winamp::kWindowClass);
    // Returns -1 when no player window exists, so a wait for a length above 0 also waits for the
    // player to start.
    return window == 0
               ? -1
               : platform::SendMessage(window, platform::WM_USER, 0, platform::winamp::IpcGetListLength);
}

class ProgramTest : public ::testing::Test
{
protected:
    // Each child gets its own home and IPC folders, is silenced and runs on the offscreen
    // platform, so no display is needed. The ASSERT inside this helper returns only from Start,
    // not from the test.
    void Start(QProcess& process, QProcess::ProcessChannelMode errors = QProcess::ForwardedErrorChannel)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_HOME", platform::ToQString(home_.Path() + "/"));
        env.insert("ORVANE_IPC_DIR", platform::ToQString(ipc_.Path()));
        env.insert("ORVANE_STANDIN_SILENT", "1");
        env.insert("ORVANE_STANDIN_SPEED", "10");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        // The tests that read the error stream pass SeparateChannels instead of the forwarding
        // default.
        process.setProcessChannelMode(errors);
        process.start(QStringLiteral(ORVANE_PROGRAM), {});
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // The program has made its windows and started the stand-in.
    bool Running() const
    {
        // Running needs both the main window class and the player window class to be found.
        return platform::FindWindowByClass("Orvane Jukebox") != 0 &&
               platform::FindWindowByClass(platform::winamp::kWindowClass) != 0;
    }
    bool StandinGone() const { return platform::FindWindowByClass(platform::winamp::kWindowClass) == 0; }

    // terminate sends SIGTERM. The program must then end normally within 20 s and take its player
    // window with it within 10 s.
    void Terminate(QProcess& process)
    {
        process.terminate(); // SIGTERM
        EXPECT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(WaitUntil([this] { return StandinGone(); }, 10s)) << "the stand-in was closed";
    }

    void TearDown() override
    {
        // A process still running after a failed assertion is killed, so it does not outlive the
        // test and its temporary folders.
        for (QProcess* process : {&first_, &second_})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    std::string SettingsFile() const { return home_.Path() + "/Settings/settings.ini"; }
    std::string DataFolder() const { return home_.Path() + "/Data"; }

    TempDir home_;
    TempDir ipc_;
    // This process gets the same IPC folder the children receive in Start, and the window lookups
    // above run from here.
    ScopedEnv ipcEnv_{"ORVANE_IPC_DIR", ipc_.Path()};
    QProcess first_;
    QProcess second_;
};

} // namespace

TEST_F(ProgramTest, SecondCopyEndsWithoutTouchingAnythingAndSigtermSavesTheSettings)
{
    Start(first_);
    // With no settings file, the first start loads the demo library and writes jukebox.dat.
    ASSERT_TRUE(WaitUntil([this] { return Running() && fs::exists(DataFolder() + "/jukebox.dat"); }))
        << "the first start loads the demo library";
    ASSERT_FALSE(fs::exists(SettingsFile())) << "nothing is written while running";
    // The snapshot is taken only once jukebox.dat exists, so later writes by the first copy are
    // not mistaken for writes by the second.
    const auto before = Snapshot(DataFolder());
    // Waits until the player holds an entry, so the unchanged length checked after the second
    // start is a real length and not -1.
    ASSERT_TRUE(WaitUntil([] { return StandinListLength() > 0; })) << "the next song waits in the stand-in";
    const std::int32_t listLength = StandinListLength();

    Start(second_);
    // The second copy must end on its own, within 15 s and with exit code 0.
    ASSERT_TRUE(second_.waitForFinished(15000));
    EXPECT_EQ(second_.exitCode(), 0);
    EXPECT_FALSE(fs::exists(SettingsFile()));
    EXPECT_EQ(Snapshot(DataFolder()), before) << "the second copy writes no data file";
    EXPECT_TRUE(Running()) << "the first copy and its stand-in go on";
    EXPECT_EQ(StandinListLength(), listLength) << "the second copy started no player of its own";

    Terminate(first_);
    // After the SIGTERM the settings file must exist and hold the defaults listed below.
    const TIniFile ini(SettingsFile());
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } defaults[] = {
        {"Preferences", "ShowTimeRemaining", "0"},
        {"Preferences", "AlwaysOnTop", "0"},
        {"Preferences", "ShowTipsAtStartup", "1"},
        {"Preferences", "LastTipNo", nullptr},
        {"Preferences", "AutoPlay", "0"},
        {"OnScreenKeyboards", "KeyboardWidth", nullptr},
        {"OnScreenKeyboards", "KeyboardHeight", nullptr},
        {"OnScreenKeyboards", "Enabled", "1"},
        {"ScreenSaver", "Enabled", "0"},
        {"ScreenSaver", "Timeout", "5"},
        {"Stacker", "Enabled", "0"},
        {"RandomPlay", "Enabled", "1"},
        {"Paths", "TagReaders", ""},
        {"Paths", "CoverArt", ""},
        {"Paths", "Playlists", nullptr},
        {"Alarm", "Maintain", "0"},
        {"Alarm", "TimeOn", "0.5"},
        {"Alarm", "TimeOff", "0.5"},
        {"Alarm", "TimeOnEnabled", "0"},
        {"Alarm", "TimeOffEnabled", "0"},
    };
    // An entry with a null value is checked only for being present, not for its value.
    for (const auto& d : defaults) {
        EXPECT_TRUE(ini.ValueExists(d.section, d.key)) << d.section << "/" << d.key;
        if (d.value) {
            EXPECT_EQ(ini.ReadString(d.section, d.key, "?"), d.value) << d.section << "/" << d.key;
        }
    }
}

TEST_F(ProgramTest, AutoPlayPlaysAndTheHistoryGainsALine)
{
    TIniFile ini(SettingsFile());
    ini.WriteBool("Preferences", "AutoPlay", true);
    ini.WriteBool("Preferences", "ShowTipsAtStartup", false);
    // The folder is created before UpdateFile, because the fresh home has no Settings folder yet.
    fs::create_directories(home_.Path() + "/Settings");
    ini.UpdateFile();

    Start(first_);
    const std::string history = DataFolder() + "/history.txt";
    // History lines end in CRLF, so finding one means at least one complete line was written after
    // a song started.
    EXPECT_TRUE(WaitUntil([&] {
        return fs::exists(history) && TempDir::Read(history).find("\r\n") != std::string::npos;
    })) << "a song started";
    Terminate(first_);
}

TEST_F(ProgramTest, ReadOnlySettingsFileStaysAndTheProgramStillEnds)
{
    fs::create_directories(home_.Path() + "/Settings");
    const std::string text = "[Preferences]\r\nShowTipsAtStartup=0\r\n";
    home_.Write("Settings/settings.ini", text);
    ::chmod(SettingsFile().c_str(), 0444);

    Start(first_);
    ASSERT_TRUE(WaitUntil([this] { return Running(); }));
    Terminate(first_);
    EXPECT_EQ(TempDir::Read(SettingsFile()), text);
}

TEST_F(ProgramTest, SigtermWhileTheStartTellsOfADamagedSettingsFileEndsCleanlyAndWritesNothing)
{
    // 5 << 20 is 5,242,880 'x' characters after the header, so the file exceeds 5 MiB; the program
    // reports it as too large.
    const std::string text = "[Preferences]\r\n" + std::string(5 << 20, 'x');
    home_.Write("Settings/settings.ini", text);
    // SeparateChannels keeps the error stream readable through readAllStandardError.
    Start(first_, QProcess::SeparateChannels);
    // Told on the error stream just before the box comes up, before the main window shows.
    std::string told;
    ASSERT_TRUE(WaitUntil([&] {
        // Output is appended on each poll, because the message may arrive split across reads.
        told += first_.readAllStandardError().toStdString();
        return told.find("too large") != std::string::npos;
    }));
    first_.terminate();
    ASSERT_TRUE(first_.waitForFinished(20000));
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
    // Both the user's file and the .bad copy must equal the original text byte for byte.
    EXPECT_TRUE(TempDir::Read(SettingsFile()) == text) << "the user's file stays as it was";
    EXPECT_TRUE(TempDir::Read(SettingsFile() + ".bad") == text);
    EXPECT_TRUE(WaitUntil([this] { return StandinGone(); }, 10s));
}
