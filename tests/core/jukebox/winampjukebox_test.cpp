// The playing jukebox driving the real stand-in program through the Winamp player, wired as the main
// window wires them: the player asks the jukebox for its next song and reports each start back to it.
#include "core/jukebox/localjukebox.h"
#include "core/player/custommediaplayerevents.h"
#include "core/player/winampmediaplayer.h"
#include "core/reports/audiotaghistorylist.h"
#include "core/songs/audiotag.h"
#include "core/songs/audiotaglist.h"
#include "platform/folders.h"
#include "platform/winampipc.h"
#include "platform/windowmessages.h"
#include "support/fakeprompts.h"
#include "support/pumpevents.h"
#include "support/scopedenv.h"
#include "support/standinprocess.h"
#include "support/tempdir.h"
#include "support/wavbytes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
namespace wa = platform::winamp;

namespace {

// Runs the jukebox and the Winamp player together against a real process: members are built in
// declaration order, so the temporary folder and the environment variables exist before standin_
// is constructed and before SetUp starts it.
class WinampJukeboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A result of 0 from Start counts as failure; the ASSERT ends SetUp, and with it the test.
        ASSERT_NE(standin_.Start(), 0);

        playerEvents_.OnGetNextTagger = [this](TcustomMediaPlayer*, const TaudioTag*& tag) {
            tag = jukebox_->GetNextTag();
        };
        playerEvents_.OnPlaybackStart = [this](TcustomMediaPlayer*, const TaudioTag* tag) {
            started_.push_back(tag ? tag->Filename() : "<none>");
            jukebox_->SongStarted(tag);
        };
        // Every state the player reports is kept, so the tests can wait until the last one is
        // mpsStopped.
        playerEvents_.OnStateChange = [this](TcustomMediaPlayer*, TmediaPlayState state) {
            states_.push_back(state);
        };

        jukebox_ = std::make_unique<TlocalJukebox>();
        // The events are set on the jukebox before it is given the player.
        jukebox_->SetPlayerEvents(&playerEvents_);
        auto player = std::make_unique<TwinampMediaPlayer>();
        // A 20 ms poll keeps the ticks frequent while the tests pump events.
        player->SetPollInterval(20);
        player->SetWorkingFolder(dir_.File("work"));
        // A raw pointer is kept before ownership moves into the jukebox, so the tests can still
        // reach the player.
        player_ = player.get();
        // The test expects SetPlayer to return nullptr here.
        ASSERT_EQ(jukebox_->SetPlayer(std::move(player)), nullptr);
        player_->Initialise(0);
        // Initialise must leave the poll running; without ticks no start would reach the jukebox.
        ASSERT_TRUE(player_->Polling());
    }

    void TearDown() override
    {
        jukebox_.reset(); // frees the player, which closes the stand-in
        // Finish runs only after the reset above, so the process is waited for once the player has
        // closed it.
        standin_.Finish();
    }

    // Writes a WAV of the given length under songs/, puts a song for it in the jukebox queue and
    // returns its file name; the name is copied before release, because the queue takes the
    // pointer.
    std::string Queue(const std::string& name, std::uint32_t ms)
    {
        auto song = std::make_unique<TaudioTag>();
        song->SetFilename(dir_.Write("songs/" + name + ".wav", wavbytes::Song(ms)));
        song->SetArtist("Artist");
        song->SetTitle(name);
        const std::string fileName = song->Filename();
        jukebox_->Queue().Add(song.release());
        return fileName;
    }

    TempDir dir_;
    // These variables are read by the program started through standin_ and by the code under test;
    // as members declared before standin_ they are set before it starts and unset after it is
    // gone.
    ScopedEnv home_{"ORVANE_HOME", dir_.Path() + "/"};
    ScopedEnv ipc_{"ORVANE_IPC_DIR", dir_.File("ipc")};
    ScopedEnv silent_{"ORVANE_STANDIN_SILENT", "1"};
    ScopedEnv speed_{"ORVANE_STANDIN_SPEED", "10"};
    TfakePrompts prompts_;
    TstandinProcess standin_;
    TcustomMediaPlayerEvents playerEvents_;
    std::unique_ptr<TlocalJukebox> jukebox_;
    TwinampMediaPlayer* player_ = nullptr; // owned by the jukebox

    std::vector<std::string> started_;
    std::vector<TmediaPlayState> states_;
};

} // namespace

TEST_F(WinampJukeboxTest, QueuedSongsPlayInOrderEmptyTheQueueAndEnterTheHistory)
{
    // All three songs are queued before Play, so the queue is drained in order.
    const std::vector<std::string> songs = {Queue("one", 3000), Queue("two", 3000), Queue("three", 3000)};
    player_->Play();
    // Both conditions are needed: the history can reach three while Winamp is still playing the
    // last song, and the test goes on only once Winamp has stopped.
    ASSERT_TRUE(PumpUntil([&] {
        return jukebox_->History().GetCount() == 3 && !states_.empty() && states_.back() == mpsStopped;
    })) << started_.size()
        << " started";

    EXPECT_EQ(started_, songs);
    EXPECT_EQ(jukebox_->Queue().GetCount(), 0);
    EXPECT_EQ(jukebox_->GetNextTag(), nullptr) << "nothing left to play";
    ASSERT_NE(jukebox_->PlayingTag(), nullptr);
    EXPECT_EQ(jukebox_->PlayingTag()->Filename(), songs[2]);
    EXPECT_EQ(jukebox_->PlayingSource(), jsQueue);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(jukebox_->History().GetItem(i)->Filename(), songs[static_cast<std::size_t>(i)]);

    // history.txt: one CR LF line per song, in playing order.
    const std::string text = TempDir::Read(jukebox_->GetHistoryFileName());
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Splits history.txt on CR LF; from ends just past the last separator, so when the file does
    // not end with CR LF it stops short of text.size(), which is what 281 checks.
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    EXPECT_EQ(from, text.size()) << "the file ends with CR LF";
    ASSERT_EQ(lines.size(), 3u) << text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A bare LF inside a line would also show up here as a broken line.
        EXPECT_EQ(lines[i].find('\n'), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(songs[i]), std::string::npos) << lines[i];
    }
    // The whole run has to pass without a single message box.
    EXPECT_EQ(prompts_.boxes.size(), 0u);
}

// Winamp moves on to the prepared song while no tick runs, then a guest queues a song: that start is still
// reported once, the song leaves the queue and enters history.txt, and it is not played again.
TEST_F(WinampJukeboxTest, SongStartedBeforeTheNextTickIsNotLostWhenAGuestQueues)
{
    const std::string one = Queue("one", 5000);
    const std::string two = Queue("two", 20000);
    player_->Play();
    ASSERT_TRUE(PumpUntil([&] { return started_.size() == 1; }));
    // The test reads Winamp's playlist position itself, with WM_USER messages sent straight to its
    // window, so it can see Winamp move on without a player tick.
    const platform::TWindowHandle winamp = platform::FindWindowByClass(wa::kWindowClass);
    const auto ask = [&](std::intptr_t code) {
        return platform::SendMessage(winamp, platform::WM_USER, 0, code);
    };

    player_->SetPollInterval(3600000); // no tick until the guest's song
    // Position 0 is the hand-over's dummy entry and 1 the prepared song, so 1 means Winamp has
    // started two.
    ASSERT_TRUE(PumpUntil([&] { return ask(wa::IpcGetListPos) == 1; })) << "Winamp moved on to two";
    // Queuing three makes the player hand a song over, and that hand-over reports the start of two
    // that no tick saw, before three is prepared.
    const std::string three = Queue("three", 3000);
    EXPECT_EQ(started_, (std::vector<std::string>{one, two}));
    // Only three is left in the queue: two left it when its start was reported, and two is already
    // in history.txt.
    ASSERT_EQ(jukebox_->Queue().GetCount(), 1);
    EXPECT_EQ(jukebox_->Queue().GetItem(0)->Filename(), three);
    EXPECT_NE(TempDir::Read(jukebox_->GetHistoryFileName()).find(two), std::string::npos);

    // Back to a 20 ms poll, so ticks play three and the run can end in mpsStopped.
    player_->SetPollInterval(20);
    ASSERT_TRUE(PumpUntil([&] {
        return jukebox_->History().GetCount() >= 3 && !states_.empty() && states_.back() == mpsStopped;
    })) << started_.size()
        << " started";
    // Each song is started once, and three enters history after one and two.
    EXPECT_EQ(started_, (std::vector<std::string>{one, two, three}));
    EXPECT_EQ(jukebox_->History().GetCount(), 3);
    EXPECT_EQ(prompts_.boxes.size(), 0u);
}

// Five songs of the running playlist are on an unplugged disc, then one is not: the music goes on to it, and
// the host hears of the five once, when it starts.
TEST_F(WinampJukeboxTest, FiveMissingSongsInARowArePassedOverAndToldOnce)
{
    // Only this test passes missing files on to the jukebox, which counts them and tells of them.
    playerEvents_.OnFileNotFound = [this](TcustomMediaPlayer*, const TaudioTag* tag) {
        jukebox_->SongMissing(tag);
    };
    TaudioTagList& playlist = jukebox_->Playlist();
    playlist.SetPlayMode(0);
    playlist.BeginUpdate();
    // The five files under unplugged/ are never written, so each is missing when its turn comes.
    for (int i = 0; i < 5; ++i) {
        auto song = std::make_unique<TaudioTag>();
        song->SetFilename(dir_.File("unplugged/" + std::to_string(i) + ".wav"));
        playlist.Add(song.release());
    }
    auto song = std::make_unique<TaudioTag>();
    const std::string here = dir_.Write("songs/here.wav", wavbytes::Song(3000));
    song->SetFilename(here);
    playlist.Add(song.release());
    playlist.SetActive(true);
    playlist.EndUpdate();

    player_->Play();
    // The wait ends only when the one playable song has started and a box has been shown.
    ASSERT_TRUE(PumpUntil([&] { return started_.size() == 1 && !prompts_.boxes.empty(); }))
        << started_.size() << " started";
    EXPECT_EQ(started_, std::vector<std::string>{here});
    ASSERT_EQ(prompts_.boxes.size(), 1u);
    EXPECT_EQ(prompts_.boxes[0].caption, "Could not locate file");
    // rfind with position 0 checks that the text begins with the sentence, allowing more after it.
    EXPECT_EQ(
        prompts_.boxes[0].text.rfind("5 songs could not be located and were skipped (5 from the running "
                                     "playlist)",
                                     0),
        0u)
        << prompts_.boxes[0].text;
}
