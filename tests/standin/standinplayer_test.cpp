#include "platform/winampipc.h"
#include "platform/windowmessages.h"
#include "standin/standinplayer.h"
#include "support/pumpevents.h"
#include "support/tempdir.h"
#include "support/wavbytes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace platform;
namespace wa = platform::winamp;

namespace {

// The clock runs 20 times faster: a second of song passes in 50 ms.
constexpr double kSpeed = 20.0;

class StandinPlayer : public ::testing::Test
{
protected:
    // At 20 times speed the 60-second song ends after 3 seconds of real time, and the 1-second
    // song after 50 ms.
    StandinPlayer() : player_(std::make_unique<TsoundOutput>(true, kSpeed))
    {
        // Lengths are in ms, which gives the 1, 2 and 60 that Seconds() reports for these files.
        a_ = dir_.Write("a.wav", wavbytes::Song(1000));
        b_ = dir_.Write("b.wav", wavbytes::Song(2000));
        long_ = dir_.Write("long.wav", wavbytes::Song(60000));
    }

    std::int32_t Ask(std::intptr_t code, std::intptr_t argument = 0)
    {
        // For WM_USER the argument goes in the first message parameter and the request code in the
        // second.
        return player_.HandleMessage(WM_USER, argument, code);
    }
    void Press(std::intptr_t command) { player_.HandleMessage(WM_COMMAND, command, 0); }

    // What the jukebox hands over: a dummy entry first, then the songs.
    void HandOver(const std::vector<std::string>& songs)
    {
        // The first entry names a file that does not exist, so play has to pass over position 0.
        std::string m3u = "#EXTM3U\r\n#EXTINF:0,Dummy Entry\r\nDoesNotExist\r\n";
        for (const std::string& song : songs)
            m3u += "#EXTINF:1,Song\r\n" + song + "\r\n";
        // HandleCopyData returns 1 when it takes a request and 0 when it refuses one.
        ASSERT_EQ(player_.HandleCopyData(wa::IpcPlayFile, dir_.Write("winamp.m3u", m3u)), 1);
    }
    void Add(const std::vector<std::string>& songs)
    {
        for (const std::string& song : songs)
            player_.HandleCopyData(wa::IpcPlayFile, song);
    }
    std::int32_t State() { return Ask(wa::IpcIsPlaying); }
    std::int32_t ListPos() { return Ask(wa::IpcGetListPos); }
    // The argument picks what IpcGetOutputTime reports: the length in seconds here, the position
    // in ms in Ms().
    std::int32_t Seconds() { return Ask(wa::IpcGetOutputTime, wa::OutputLengthSeconds); }
    std::int32_t Ms() { return Ask(wa::IpcGetOutputTime, wa::OutputPositionMs); }

    TempDir dir_;
    TstandinPlayer player_;
    std::string a_, b_, long_;
};

} // namespace

TEST_F(StandinPlayer, PlayPassesOverTheDummyAndMovesOnAtTheEnd)
{
    HandOver({a_, b_});
    EXPECT_EQ(Ask(wa::IpcGetListLength), 3);
    EXPECT_EQ(ListPos(), 0);
    EXPECT_EQ(State(), wa::StateStopped);
    EXPECT_EQ(Seconds(), 0);

    Press(wa::CommandPlay);
    EXPECT_EQ(State(), wa::StatePlaying);
    EXPECT_EQ(ListPos(), 1) << "the dummy entry cannot be opened";
    EXPECT_EQ(Seconds(), 1);
    EXPECT_EQ(Ask(wa::IpcGetOutputTime, wa::OutputLengthMs), 1000);

    // The 1-second song ends after about 50 ms of real time, and play moves on to entry 2.
    ASSERT_TRUE(PumpUntil([&] { return ListPos() == 2; }));
    EXPECT_EQ(Seconds(), 2);
    const std::int32_t early = Ms();
    ASSERT_TRUE(PumpUntil([&] { return Ms() > early; })) << "the position moves";
    // The position stays within the 2000 ms length of the second song.
    EXPECT_LE(Ms(), 2000);

    ASSERT_TRUE(PumpUntil([&] { return State() == wa::StateStopped; })) << "no repeat: the list's end stops";
    EXPECT_EQ(ListPos(), 2);
    EXPECT_EQ(Seconds(), 2) << "the last song stays loaded";
    // When stopped the position reads 0, even though the song is still loaded.
    EXPECT_EQ(Ms(), 0);
}

TEST_F(StandinPlayer, ClearedListLetsTheSongPlayOnUntilTheNextHandOver)
{
    HandOver({long_});
    Press(wa::CommandPlay);
    ASSERT_EQ(ListPos(), 1);
    // The jukebox prepares the next song: clear, hand over, back onto the dummy entry.
    Ask(wa::IpcClearPlaylist);
    EXPECT_EQ(Ask(wa::IpcGetListLength), 0);
    EXPECT_EQ(ListPos(), 0);
    // Clearing the list does not stop the song, and its 60-second length is still reported.
    EXPECT_EQ(State(), wa::StatePlaying);
    EXPECT_EQ(Seconds(), 60);
    HandOver({b_});
    Ask(wa::IpcSetPlaylistPos, 0);
    EXPECT_EQ(ListPos(), 0);

    // 59900 ms leaves 100 ms of song, which is 5 ms of real time at 20 times speed.
    EXPECT_EQ(Ask(wa::IpcJumpToTime, 59900), wa::JumpDone);
    // Position 1 of the new list is the handed-over song, because position 0 is the dummy entry
    // again.
    ASSERT_TRUE(PumpUntil([&] { return ListPos() == 1; }));
    EXPECT_EQ(Seconds(), 2) << "the prepared song follows";
    EXPECT_EQ(State(), wa::StatePlaying);

    Ask(wa::IpcClearPlaylist);
    ASSERT_TRUE(PumpUntil([&] { return State() == wa::StateStopped; })) << "nothing prepared: it stops";
    // The song is stopped now, so this second clear also unloads it.
    Ask(wa::IpcClearPlaylist);
    EXPECT_EQ(Seconds(), 0) << "a stopped song goes with its list";
}

TEST_F(StandinPlayer, PauseFreezesThePosition)
{
    Add({long_});
    Press(wa::CommandPause);
    EXPECT_EQ(State(), wa::StateStopped) << "pause does nothing while stopped";
    Press(wa::CommandPlay);
    ASSERT_TRUE(PumpUntil([&] { return Ms() > 100; }));
    Press(wa::CommandPause);
    EXPECT_EQ(State(), wa::StatePaused);
    const std::int32_t frozen = Ms();
    // If the clock were running, 30 ms of real time would be 600 ms of song.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Ms(), frozen);
    // A jump while paused moves the position without changing the state.
    EXPECT_EQ(Ask(wa::IpcJumpToTime, 30000), wa::JumpDone);
    EXPECT_EQ(State(), wa::StatePaused) << "a jump keeps the pause";
    EXPECT_EQ(Ms(), 30000);

    Press(wa::CommandPause);
    EXPECT_EQ(State(), wa::StatePlaying) << "the pause button toggles";
    ASSERT_TRUE(PumpUntil([&] { return Ms() > 30000; }));
    Press(wa::CommandPause);
    Press(wa::CommandPlay);
    EXPECT_EQ(State(), wa::StatePlaying) << "play resumes a paused song";
    EXPECT_GE(Ms(), 30000) << "...where it was";

    Press(wa::CommandStop);
    EXPECT_EQ(State(), wa::StateStopped);
    EXPECT_EQ(Ms(), 0);
    // A jump while stopped is refused with its own result code.
    EXPECT_EQ(Ask(wa::IpcJumpToTime, 1000), wa::JumpNotPlaying);
}

TEST_F(StandinPlayer, JumpPastTheEndEndsTheSong)
{
    Add({long_, a_});
    Press(wa::CommandPlay);
    // 60000 ms is the song's full length, so the jump ends it and play moves on to the next entry.
    EXPECT_EQ(Ask(wa::IpcJumpToTime, 60000), wa::JumpPastEnd);
    EXPECT_EQ(ListPos(), 1);
    EXPECT_EQ(Seconds(), 1);
    // A negative time is still answered as done.
    EXPECT_EQ(Ask(wa::IpcJumpToTime, -5), wa::JumpDone);
}

TEST_F(StandinPlayer, ButtonsMoveThroughTheList)
{
    Add({long_, b_, long_});
    // Add puts in no dummy entry, so the positions are 0 long, 1 b and 2 long.
    Press(wa::CommandNext);
    EXPECT_EQ(ListPos(), 1);
    EXPECT_EQ(State(), wa::StateStopped) << "next while stopped only moves";
    Press(wa::CommandPrevious);
    Press(wa::CommandPrevious);
    EXPECT_EQ(ListPos(), 0) << "no repeat: the first entry has none before it";

    Press(wa::CommandPlay);
    Press(wa::CommandNext);
    EXPECT_EQ(ListPos(), 1);
    EXPECT_EQ(Seconds(), 2);
    Press(wa::CommandNext);
    Press(wa::CommandNext);
    EXPECT_EQ(ListPos(), 2) << "no repeat: the last entry has none after it";
    EXPECT_EQ(State(), wa::StatePlaying);
    // With repeat on, next and previous wrap around the ends of the list.
    Ask(wa::IpcSetRepeat, 1);
    Press(wa::CommandNext);
    EXPECT_EQ(ListPos(), 0);
    Press(wa::CommandPrevious);
    EXPECT_EQ(ListPos(), 2);

    ASSERT_TRUE(PumpUntil([&] { return Ms() > 100; }));
    Ask(wa::IpcSetPlaylistPos, 1);
    EXPECT_EQ(Seconds(), 60) << "setting the position does not change the song";
    Press(wa::CommandPlay);
    EXPECT_EQ(Seconds(), 2) << "play while playing starts the entry at the position";
    EXPECT_LT(Ms(), 100);

    // 3 equals the list length, one past the last entry, and -1 is before the first.
    Ask(wa::IpcSetPlaylistPos, 3);
    Ask(wa::IpcSetPlaylistPos, -1);
    EXPECT_EQ(ListPos(), 1) << "positions outside the list are ignored";
    // IpcStartPlay plays the entry at the current position, which is 1 here.
    Ask(wa::IpcStartPlay);
    EXPECT_EQ(ListPos(), 1);
    EXPECT_EQ(State(), wa::StatePlaying);
}

TEST_F(StandinPlayer, RepeatStartsTheListAgain)
{
    Ask(wa::IpcSetRepeat, 1);
    EXPECT_EQ(Ask(wa::IpcGetRepeat), 1);
    // The list reads dummy, a, then a file that does not exist.
    HandOver({a_, dir_.File("missing.wav")});
    Press(wa::CommandPlay);
    ASSERT_EQ(ListPos(), 1);
    // At the end: the missing file, then the dummy are passed over, and the song starts again.
    ASSERT_TRUE(PumpUntil([&] { return Ms() > 700; }));
    // A position that falls below 300 ms after passing 700 ms shows that the 1-second song began
    // again.
    ASSERT_TRUE(PumpUntil([&] { return Ms() < 300; }));
    EXPECT_EQ(ListPos(), 1);
    EXPECT_EQ(State(), wa::StatePlaying);
    Ask(wa::IpcSetRepeat, 0);
    EXPECT_EQ(Ask(wa::IpcGetRepeat), 0);
    // With repeat off, reaching the end of the list stops play.
    ASSERT_TRUE(PumpUntil([&] { return State() == wa::StateStopped; }));
}

TEST_F(StandinPlayer, ShuffleChoosesAnotherEntry)
{
    EXPECT_EQ(Ask(wa::IpcGetShuffle), 0);
    Ask(wa::IpcSetShuffle, 1);
    EXPECT_EQ(Ask(wa::IpcGetShuffle), 1);
    // All five entries are the same song, so only the position tells them apart.
    Add({long_, long_, long_, long_, long_});
    Press(wa::CommandPlay);
    std::set<int> visited{ListPos()};
    for (int i = 0; i < 40; ++i) {
        const int before = ListPos();
        Press(wa::CommandNext);
        // Shuffle never picks the entry that is already current.
        EXPECT_NE(ListPos(), before);
        visited.insert(ListPos());
    }
    // More than two positions over 40 steps rules out bouncing between just two entries.
    EXPECT_GT(visited.size(), 2u);
    Ask(wa::IpcSetShuffle, 0);
    EXPECT_EQ(Ask(wa::IpcGetShuffle), 0);
}

TEST_F(StandinPlayer, NothingPlayableStops)
{
    // Every entry fails to open: the dummy, a file that does not exist, and a file that is not a
    // wave.
    HandOver({dir_.File("missing.wav"), dir_.Write("text.wav", "not a wave")});
    Press(wa::CommandPlay);
    EXPECT_EQ(State(), wa::StateStopped);
    // When nothing can be opened, the position goes back to 0.
    EXPECT_EQ(ListPos(), 0);
    EXPECT_EQ(Seconds(), 0);
    Ask(wa::IpcClearPlaylist);
    Press(wa::CommandPlay);
    Press(wa::CommandNext);
    EXPECT_EQ(State(), wa::StateStopped) << "an empty list plays nothing";
}

TEST_F(StandinPlayer, VolumeVersionAndOtherMessages)
{
    // QueryVolume as the argument reads the volume instead of setting it, and the volume starts at
    // 255.
    EXPECT_EQ(Ask(wa::IpcSetVolume, wa::QueryVolume), 255);
    Ask(wa::IpcSetVolume, 100);
    EXPECT_EQ(Ask(wa::IpcSetVolume, wa::QueryVolume), 100);
    // Values outside 0..255 are clamped to the nearest end.
    Ask(wa::IpcSetVolume, 300);
    EXPECT_EQ(player_.Volume(), 255);
    Ask(wa::IpcSetVolume, -5);
    EXPECT_EQ(player_.Volume(), 0);

    EXPECT_EQ(Ask(wa::IpcGetVersion), wa::Version);
    // Unknown request codes and unknown message types are answered with 0.
    EXPECT_EQ(Ask(9999), 0);
    EXPECT_EQ(player_.HandleMessage(0x1234, 1, 2), 0);
    EXPECT_EQ(player_.HandleCopyData(7, a_), 0) << "only the play-file tag adds";
    // A single trailing NUL is accepted and left out of the stored name.
    EXPECT_EQ(player_.HandleCopyData(wa::IpcPlayFile, a_ + std::string(1, '\0')), 1);
    EXPECT_EQ(player_.Playlist().At(0).fileName, a_) << "the terminating NUL is not part of the name";
    EXPECT_EQ(player_.HandleCopyData(wa::IpcPlayFile, dir_.File("gone.m3u")), 0);
}

TEST_F(StandinPlayer, CloseStopsAndTellsTheOwner)
{
    int closed = 0;
    player_.OnClose = [&] { ++closed; };
    Add({long_});
    Press(wa::CommandPlay);
    Press(wa::CommandClose);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(State(), wa::StateStopped);
    // WM_CLOSE closes and tells the owner just as the close button does.
    player_.HandleMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(closed, 2);
}

TEST_F(StandinPlayer, ReportTellsWhatPlaysAndEachChangeOfStateOnce)
{
    std::vector<std::string> lines;
    player_.OnReport = [&](const std::string& line) { lines.push_back(line); };
    HandOver({a_, long_});
    Press(wa::CommandStop);
    Press(wa::CommandPlay);
    Press(wa::CommandPause);
    // The second pause resumes play and is reported as "resume".
    Press(wa::CommandPause);
    // Next while playing starts the next entry and reports it as a new play.
    Press(wa::CommandNext);
    Press(wa::CommandStop);
    Press(wa::CommandStop);
    Press(wa::CommandClose);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"play " + a_, "pause", "resume", "play " + long_, "stop", "close"}))
        << "the dummy entry that cannot be opened is not reported, a stop while stopped neither";
}

TEST_F(StandinPlayer, ReportTellsEachChangeOfVolume)
{
    std::vector<std::string> lines;
    player_.OnReport = [&](const std::string& line) { lines.push_back(line); };
    Ask(wa::IpcSetVolume, 100);
    Ask(wa::IpcSetVolume, 100);
    Ask(wa::IpcSetVolume, wa::QueryVolume);
    Ask(wa::IpcSetVolume, 300);
    EXPECT_EQ(lines, (std::vector<std::string>{"volume 100", "volume 255"}))
        << "a query and a volume already set are not reported; the report gives the clamped volume";
}

TEST_F(StandinPlayer, PlayFileTakesRegularFilesAndNamesThatAreNotThere)
{
    const std::string fifo = dir_.File("pipe.wav");
    // The FIFO exists but is not a regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A missing name ending in .m3u is refused, while the missing plain name below is taken. Also
    // refused: the folder itself, the FIFO, text after a NUL, a name padded with kMaxNameBytes + 1
    // NULs, a 1 MiB name and the empty name.
    for (const std::string& refused : {
             dir_.File("missing.m3u"),
             dir_.Path(),
             fifo,
             a_ + std::string(1, '\0') + "x",
             a_ + std::string(TstandinPlaylist::kMaxNameBytes + 1, '\0'),
             std::string(1 << 20, 'a'),
             std::string(),
         })
        EXPECT_EQ(player_.HandleCopyData(wa::IpcPlayFile, refused), 0) << refused.substr(0, 80);
    EXPECT_EQ(player_.Playlist().Count(), 0);

    // A name that is not there, then a song, as the jukebox hands them when it cannot write its list: play
    // passes over the first.
    EXPECT_EQ(player_.HandleCopyData(wa::IpcPlayFile, dir_.File("DoesNotExist")), 1);
    EXPECT_EQ(player_.HandleCopyData(wa::IpcPlayFile, a_), 1);
    Press(wa::CommandPlay);
    EXPECT_EQ(ListPos(), 1);
    EXPECT_EQ(State(), wa::StatePlaying);
    Press(wa::CommandStop);
    Ask(wa::IpcClearPlaylist);

    // Filling the list to kMaxEntries makes the next add fail until the list is cleared.
    for (int i = 0; i < TstandinPlaylist::kMaxEntries; ++i)
        ASSERT_EQ(player_.HandleCopyData(wa::IpcPlayFile, a_), 1) << i;
    EXPECT_EQ(player_.HandleCopyData(wa::IpcPlayFile, b_), 0) << "a full list takes no more";
    EXPECT_EQ(Ask(wa::IpcGetListLength), TstandinPlaylist::kMaxEntries);
    Ask(wa::IpcClearPlaylist);
    EXPECT_EQ(player_.HandleCopyData(wa::IpcPlayFile, b_), 1);
}
