/*
 * Drives the jukebox through a fake media player. GetNextTag picks the next song from the queue,
 * the stacker, the jukebox's playlist, a chosen saved playlist and the random-play list, in that
 * order. SongStarted moves the chosen source on and records history, and each list change asks the
 * player once to prepare again. The fixture routes the player's get-next and playback-start events
 * back into the jukebox and logs the jukebox's own events as lines. Other tests cover files that
 * are gone, data-file layouts, failing saves, settings and a forwarding library.
 */
#include "core/jukebox/customjukebox.h"

#include "core/groupings/audiotagplaylistlist.h"
#include "core/groupings/taglistrules.h"
#include "core/jukebox/customjukeboxevents.h"
#include "core/jukebox/customjukeboxlist.h"
#include "core/jukebox/customjukeboxlistevents.h"
#include "core/jukebox/localjukebox.h"
#include "core/jukebox/localjukeboxlist.h"
#include "core/jukebox/localjukeboxloader.h"
#include "core/player/custommediaplayerevents.h"
#include "core/reports/audiotaghistorylist.h"
#include "core/songs/audiotag.h"
#include "core/songs/audiotaglist.h"
#include "platform/atomicfile.h"
#include "platform/error.h"
#include "platform/inifile.h"
#include "support/bytes.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"
#include "support/testmediaplayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Artist and title are made from the file name, so a song read back from a data file can be
// recognised by its title.
std::unique_ptr<TaudioTag> Song(const std::string& fileName)
{
    auto song = std::make_unique<TaudioTag>();
    song->SetFilename(fileName);
    song->SetArtist("Artist of " + fileName);
    song->SetTitle("Title of " + fileName);
    return song;
}

void Put(TaudioTagList& list, const std::string& fileName)
{
    // The target list takes the released tag. Lists that do not own their songs get theirs through
    // PutRandom instead.
    list.Add(Song(fileName).release());
}

// A list for the stacker, owning its songs, titled and switched as asked.
TaudioTagList* StackerList(TaudioTagPlaylistList& stacker, const std::string& title,
                           const std::vector<std::string>& files, bool active)
{
    // The list is filled and switched before it joins the stacker, so adding it raises one Stacker
    // change rather than one per song.
    auto list = std::make_unique<TaudioTagList>();
    list->SetTitle(title);
    list->SetOwnsObjects(true);
    for (const auto& f : files)
        Put(*list, f);
    list->SetActive(active);
    TaudioTagList* raw = list.release();
    // The stacker takes ownership, so the returned pointer stays valid only while the list is in
    // the stacker.
    stacker.Add(raw);
    return raw;
}

// A jukebox whose data-file writes can be made to fail half-way, as a crash or a full disk would.
class TtestJukebox : public TlocalJukebox
{
public:
    // writes counts every call, failed ones included. failWrites turns each later call into a
    // half-written file and an EFileError.
    int writes = 0;
    bool failWrites = false;

protected:
    void WriteDataFile(const std::string& fileName, std::string_view bytes) override
    {
        ++writes;
        if (!failWrites) {
            TlocalJukebox::WriteDataFile(fileName, bytes);
            return;
        }
        platform::TAtomicFileWriter writer(fileName);
        // Half the bytes go to an atomic writer that is not committed before the throw. The tests
        // expect the previous file unchanged and no '.tmp' file left behind.
        writer.Write(bytes.substr(0, bytes.size() / 2));
        throw EFileError("Cannot write file \"" + fileName + "\": No space left on device");
    }
};

// The jukebox as the main window wires it: the player's get-next and playback-start events answered by
// GetNextTag and SongStarted, the jukebox's own events written down one line each.
class JukeboxTest : public ::testing::Test
{
protected:
    // ORVANE_HOME points at the temporary folder, which becomes the data folder while no library
    // is set. dir is declared before home_, so its path exists when this initialiser runs.
    JukeboxTest() : home_("ORVANE_HOME", dir.Path() + "/")
    {
        // The player asks for its next song through this event. The jukebox answers with its
        // choice without moving any source.
        playerEvents.OnGetNextTagger = [this](TcustomMediaPlayer*, const TaudioTag*& tag) {
            tag = jukebox.GetNextTag();
        };
        // A start reported by the player reaches SongStarted, which moves the chosen source on and
        // records the song in the history.
        playerEvents.OnPlaybackStart = [this](TcustomMediaPlayer*, const TaudioTag* tag) {
            jukebox.SongStarted(tag);
        };
        // Every jukebox event checks that it came from this jukebox and appends one line, so a
        // test compares the whole sequence with one EXPECT_EQ.
        const auto note = [this](TcustomJukebox* sender, const std::string& line) {
            EXPECT_EQ(sender, &jukebox);
            lines.push_back(line);
        };
        // The handlers capture note by value. note holds this, so every line still lands in the
        // fixture's lines.
        events.OnQueueChange = [=](TcustomJukebox* s) { note(s, "Queue"); };
        events.OnPlaylistChange = [=](TcustomJukebox* s) { note(s, "Playlist"); };
        events.OnStackerChange = [=](TcustomJukebox* s) { note(s, "Stacker"); };
        events.OnCustomGlobalChange = [=](TcustomJukebox* s, int) { note(s, "Random"); };
        events.OnStackerListChange = [=](TcustomJukebox* s, TaudioTagList* list) {
            note(s, "StackerList " + list->Title());
        };
        events.OnActivePreloadedListChanged = [=](TcustomJukebox* s, TaudioTagList* list) {
            note(s, "Active " + (list != nullptr ? list->Title() : std::string("nil")));
        };
        // The events are set before the player, so the player handed over below gets playerEvents
        // from the jukebox. SetPlayer returns the previous player, and there is none yet.
        jukebox.SetEvents(&events);
        jukebox.SetPlayerEvents(&playerEvents);
        auto owned = std::make_unique<TtestMediaPlayer>();
        player = owned.get();
        EXPECT_EQ(jukebox.SetPlayer(std::move(owned)), nullptr);
    }

    // The random-play list only links to songs, as it does to the library's; the test keeps them.
    void PutRandom(const std::string& fileName)
    {
        // The random-play list takes the pointer but not ownership.
        library_.push_back(Song(fileName));
        jukebox.RandomPlayList().Add(library_.back().get());
    }
    // Number of PreloadNext calls the player has logged since the last Forget.
    std::size_t Preloads() const { return player->CountCalls("PreloadNext"); }
    void Forget()
    {
        // Clears the player's call log and the event lines, so a check sees only what the next
        // step caused.
        player->Calls.clear();
        lines.clear();
    }
    // Asks for the next song without starting it, so no source moves.
    std::string Next() { return Name(jukebox.GetNextTag()); }
    static std::string Name(const TaudioTag* tag) { return tag != nullptr ? tag->Filename() : "nil"; }
    std::string Prepared() const { return Name(player->PreparedTag()); }
    // The prepared song begins, as the player would report it; its file name.
    std::string Play() { return Name(player->StartPrepared()); }

    TempDir dir;
    ScopedEnv home_;
    std::vector<std::unique_ptr<TaudioTag>> library_;
    TcustomMediaPlayerEvents playerEvents;
    TcustomJukeboxEvents events;
    std::vector<std::string> lines;
    // Members are destroyed in reverse order, so the jukebox goes before the events holders and
    // the library_ songs it refers to.
    TtestJukebox jukebox;
    // A borrowed view of the player the jukebox owns. Tests that swap players reset it.
    TtestMediaPlayer* player = nullptr;
};

TEST_F(JukeboxTest, StartsWithTheListsSetUpForPlaying)
{
    // The queue and playlist own their songs. The random-play and stacker play lists only link to
    // songs owned elsewhere, and both play shuffled and looping.
    EXPECT_TRUE(jukebox.Queue().OwnsObjects());
    EXPECT_TRUE(jukebox.Queue().Active());
    EXPECT_TRUE(jukebox.Playlist().OwnsObjects());
    EXPECT_FALSE(jukebox.Playlist().Active());
    EXPECT_EQ(jukebox.Stacker().Mode(), plmStacker);
    EXPECT_TRUE(jukebox.Stacker().OwnsObjects());
    EXPECT_TRUE(jukebox.Stacker().ListsOwnObjects());
    EXPECT_FALSE(jukebox.RandomPlayList().OwnsObjects());
    EXPECT_TRUE(jukebox.RandomPlay());
    EXPECT_EQ(jukebox.RandomPlayList().PlayMode(), lmRandom | lmLoop);
    EXPECT_FALSE(jukebox.StackerPlayList().OwnsObjects());
    EXPECT_EQ(jukebox.StackerPlayList().PlayMode(), lmRandom | lmLoop);
    EXPECT_TRUE(jukebox.History().OwnsObjects());
    EXPECT_TRUE(jukebox.WriteHistory());
    EXPECT_FALSE(jukebox.AutoSavePlaylist() || jukebox.AutoSaveQueue() || jukebox.AutoSaveStacker());
    // Path rules are allowed for the jukebox's own rule set, unlike a fresh TtagListRules.
    EXPECT_TRUE(jukebox.Rules().PathsAllowed());
    EXPECT_EQ(jukebox.ChosenSource(), jsNone);
    EXPECT_EQ(jukebox.JukeboxList(), nullptr);

    // Without a library the files live in the program folder.
    EXPECT_EQ(jukebox.GetDataFolder(), dir.Path() + "/");
    EXPECT_EQ(jukebox.GetQueueFileName(), dir.Path() + "/queue.dat");
    EXPECT_EQ(jukebox.GetPlaylistFileName(), dir.Path() + "/playlist.dat");
    EXPECT_EQ(jukebox.GetStackerFileName(), dir.Path() + "/stacker.dat");
    EXPECT_EQ(jukebox.GetHistoryFileName(), dir.Path() + "/history.txt");
}

TEST_F(JukeboxTest, NextSongComesFromTheFirstSourceThatHasOneAndNothingMoves)
{
    PutRandom("/m/random.mp3");
    jukebox.Playlist().SetActive(true);
    Put(jukebox.Playlist(), "/m/playlist.mp3");
    StackerList(jukebox.Stacker(), "Cart", {"/m/stacker.mp3"}, true);
    jukebox.Stacker().SetActive(true);
    Put(jukebox.Queue(), "/m/queue1.mp3");
    Put(jukebox.Queue(), "/m/queue2.mp3");

    // The queue comes first. Asking twice returns the same head with both songs still queued,
    // since GetNextTag only chooses.
    EXPECT_EQ(Next(), "/m/queue1.mp3");
    EXPECT_EQ(Next(), "/m/queue1.mp3");
    EXPECT_EQ(jukebox.ChosenSource(), jsQueue);
    EXPECT_EQ(jukebox.Queue().GetCount(), 2);

    jukebox.Queue().SetActive(false);
    // With the queue off, the stacker is next, and the chosen list's title is recorded.
    EXPECT_EQ(Next(), "/m/stacker.mp3");
    EXPECT_EQ(jukebox.ChosenSource(), jsStacker);
    EXPECT_EQ(jukebox.ChosenStackerListName(), "Cart");

    jukebox.Stacker().SetActive(false);
    EXPECT_EQ(Next(), "/m/playlist.mp3");
    EXPECT_EQ(jukebox.ChosenSource(), jsPlaylist);
    // The stacker name is cleared once another source is chosen.
    EXPECT_EQ(jukebox.ChosenStackerListName(), "");

    jukebox.Playlist().SetActive(false);
    EXPECT_EQ(Next(), "/m/random.mp3");
    EXPECT_EQ(jukebox.ChosenSource(), jsRandomPlayList);
    // From the random-play list, the chosen tag is the list's own object, not a copy.
    EXPECT_EQ(jukebox.ChosenTag(), jukebox.RandomPlayList().GetItem(0));

    // With random play off as well, nothing is chosen, and both the chosen source and the chosen
    // tag are reset.
    jukebox.SetRandomPlay(false);
    EXPECT_EQ(jukebox.GetNextTag(), nullptr);
    EXPECT_EQ(jukebox.ChosenSource(), jsNone);
    EXPECT_EQ(jukebox.ChosenTag(), nullptr);
}

TEST_F(JukeboxTest, QueuedSongsPlayFromTheHeadThroughThePlayer)
{
    jukebox.SetRandomPlay(false);
    Put(jukebox.Queue(), "/m/a.mp3");
    Put(jukebox.Queue(), "/m/b.mp3");
    // Putting songs in the queue already made the player prepare the head.
    EXPECT_EQ(Prepared(), "/m/a.mp3");

    // Starting the head removes it from the queue, and the player prepares the new head. The
    // history gains a copy, which becomes PlayingTag.
    EXPECT_EQ(Play(), "/m/a.mp3");
    EXPECT_EQ(jukebox.PlayingSource(), jsQueue);
    ASSERT_EQ(jukebox.Queue().GetCount(), 1);
    EXPECT_EQ(jukebox.Queue().GetItem(0)->Filename(), "/m/b.mp3");
    EXPECT_EQ(Prepared(), "/m/b.mp3");
    ASSERT_EQ(jukebox.History().GetCount(), 1);
    EXPECT_EQ(jukebox.PlayingTag(), jukebox.History().GetItem(0));
    EXPECT_EQ(jukebox.PlayingTag()->Filename(), "/m/a.mp3");
    // The history entry is a separate object from the player's current tag.
    EXPECT_NE(jukebox.PlayingTag(), player->GetCurrentTag());

    EXPECT_EQ(Play(), "/m/b.mp3");
    EXPECT_EQ(jukebox.Queue().GetCount(), 0);
    // The queue is empty and random play is off, so nothing is prepared.
    EXPECT_EQ(player->PreparedTag(), nullptr);
    EXPECT_EQ(jukebox.History().GetCount(), 2);

    // Nothing prepared: the player reports a start without a song.
    EXPECT_EQ(Play(), "nil");
    // A start without a song clears the playing tag and source but adds no history entry.
    EXPECT_EQ(jukebox.PlayingTag(), nullptr);
    EXPECT_EQ(jukebox.PlayingSource(), jsNone);
    EXPECT_EQ(jukebox.History().GetCount(), 2);
}

TEST_F(JukeboxTest, ASongThatIsNotTheSourcesOwnMovesNothingButEntersHistory)
{
    Put(jukebox.Queue(), "/m/Song.mp3");
    EXPECT_EQ(Next(), "/m/Song.mp3");

    // The user played something else, then the same name in other letter case: both compare unequal.
    jukebox.SongStarted(Song("/m/other.mp3").get());
    jukebox.SongStarted(Song("/m/song.mp3").get());
    // Neither start matched the chosen head by exact file name, so the queue keeps its song while
    // the history gains both.
    EXPECT_EQ(jukebox.Queue().GetCount(), 1);
    ASSERT_EQ(jukebox.History().GetCount(), 2);
    EXPECT_EQ(jukebox.History().GetItem(1)->Filename(), "/m/song.mp3");

    // A played song from the random-play list with the chosen source set to random play.
    jukebox.Queue().Clear();
    PutRandom("/m/r1.mp3");
    EXPECT_EQ(Next(), "/m/r1.mp3");
    // The upper-case name does not match, so the shuffled remainder stays at one song. The exact
    // name then moves it to zero.
    jukebox.SongStarted(Song("/m/R1.mp3").get());
    EXPECT_EQ(jukebox.RandomPlayList().RandomList().GetCount(), 1);
    jukebox.SongStarted(Song("/m/r1.mp3").get());
    EXPECT_EQ(jukebox.RandomPlayList().RandomList().GetCount(), 0);
}

TEST_F(JukeboxTest, HistoryFileIsRewrittenAtEverySongStart)
{
    Put(jukebox.Queue(), "/m/a.mp3");
    Put(jukebox.Queue(), "/m/b.mp3");
    Play();
    Play();
    // Each start rewrites the history file from the whole history list. The entries appear in play
    // order and the file ends with CRLF.
    const std::string text = TempDir::Read(jukebox.GetHistoryFileName());
    const auto first = text.find("/m/a.mp3");
    const auto second = text.find("/m/b.mp3");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    // With writing off, the list still grows but the file stays as it was.
    jukebox.SetWriteHistory(false);
    Put(jukebox.Queue(), "/m/c.mp3");
    Play();
    EXPECT_EQ(TempDir::Read(jukebox.GetHistoryFileName()), text);
    EXPECT_EQ(jukebox.History().GetCount(), 3);
}

// The prepared song began unseen by the player, and a guest queues a song before the next poll: the player
// reports the start first, and the song leaves the queue and enters the history once.
TEST_F(JukeboxTest, SongStartedBetweenTwoPollsIsPlayedOnceWhenAGuestQueues)
{
    jukebox.SetRandomPlay(false);
    Put(jukebox.Queue(), "/m/a.mp3");
    Put(jukebox.Queue(), "/m/b.mp3");
    // After a plays, b is prepared.
    Play();
    ASSERT_EQ(Prepared(), "/m/b.mp3");

    // b begins without the player reporting it.
    player->StartUnnoticed();
    Forget();
    // Queuing c asks for a new preparation. The player first reports b's pending start, so
    // SongStarted takes b out of the queue before c is prepared as the new head.
    Put(jukebox.Queue(), "/m/c.mp3");
    EXPECT_EQ(player->CountCalls("DoPlaybackStart /m/b.mp3"), 1u);
    ASSERT_EQ(jukebox.Queue().GetCount(), 1);
    EXPECT_EQ(jukebox.Queue().GetItem(0)->Filename(), "/m/c.mp3");
    EXPECT_EQ(Prepared(), "/m/c.mp3");
    ASSERT_EQ(jukebox.History().GetCount(), 2);
    EXPECT_EQ(Name(jukebox.PlayingTag()), "/m/b.mp3");
    EXPECT_EQ(jukebox.PlayingSource(), jsQueue);
    EXPECT_NE(TempDir::Read(jukebox.GetHistoryFileName()).find("/m/b.mp3"), std::string::npos);

    EXPECT_EQ(Play(), "/m/c.mp3");
    ASSERT_EQ(jukebox.History().GetCount(), 3);
    // c's start adds a third entry, and b stays a single entry at index 1.
    EXPECT_EQ(jukebox.History().GetItem(1)->Filename(), "/m/b.mp3");

    // A random-play song moves its own list on, although the queue is what changed.
    jukebox.SetRandomPlay(true);
    PutRandom("/m/r1.mp3");
    PutRandom("/m/r2.mp3");
    const std::string random = Prepared();
    ASSERT_NE(random, "nil");
    // The random song starts unnoticed. The queue change reports it, and the shuffled remainder
    // drops from 2 to 1 before q is prepared.
    player->StartUnnoticed();
    Put(jukebox.Queue(), "/m/q.mp3");
    EXPECT_EQ(Name(jukebox.PlayingTag()), random);
    EXPECT_EQ(jukebox.PlayingSource(), jsRandomPlayList);
    EXPECT_EQ(jukebox.RandomPlayList().RandomList().GetCount(), 1);
    EXPECT_EQ(Prepared(), "/m/q.mp3");
}

TEST_F(JukeboxTest, PlaylistPlaysInOrderAndWrapsWhenLooping)
{
    jukebox.SetRandomPlay(false);
    TaudioTagList& playlist = jukebox.Playlist();
    playlist.SetPlayMode(lmLoop);
    Put(playlist, "/m/1.mp3");
    Put(playlist, "/m/2.mp3");
    // The playlist is inactive, so nothing is prepared yet. Activating it prepares its first song.
    EXPECT_EQ(Prepared(), "nil");
    playlist.SetActive(true);
    EXPECT_EQ(Prepared(), "/m/1.mp3");

    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i)
        played.push_back(Play());
    // With two songs and looping, the third start wraps back to the first, and the playlist keeps
    // both songs.
    EXPECT_EQ(played, (std::vector<std::string>{"/m/1.mp3", "/m/2.mp3", "/m/1.mp3"}));
    EXPECT_EQ(jukebox.PlayingSource(), jsPlaylist);
    EXPECT_EQ(playlist.GetCount(), 2);

    // Without looping the playlist ends after its last song.
    playlist.SetPlayMode(0);
    // Looping was turned off while 2 was prepared, so after 2 plays nothing follows.
    EXPECT_EQ(Play(), "/m/2.mp3");
    EXPECT_EQ(Prepared(), "nil");
}

TEST_F(JukeboxTest, RandomPlayPlaysEverySongOncePerPass)
{
    for (int i = 0; i < 5; ++i)
        PutRandom("/m/" + std::to_string(i) + ".mp3");
    std::set<std::string> pass;
    for (int i = 0; i < 5; ++i)
        pass.insert(Play());
    // Five starts yield five different names, so no song repeats within a pass.
    EXPECT_EQ(pass.size(), 5u);
    EXPECT_EQ(jukebox.PlayingSource(), jsRandomPlayList);
    // The next pass is shuffled again from all of them.
    EXPECT_NE(Play(), "nil");
    // The list itself still holds all five songs; only its shuffled remainder is used up.
    EXPECT_EQ(jukebox.RandomPlayList().GetCount(), 5);
}

TEST_F(JukeboxTest, StackerPlaysTheSongsOfItsActiveListsAndNamesThePlayingList)
{
    jukebox.SetRandomPlay(false);
    TaudioTagPlaylistList& stacker = jukebox.Stacker();
    // With the stacker off, its status is empty.
    EXPECT_EQ(jukebox.GetStackerStatus(), "");

    TaudioTagList* rock = StackerList(stacker, "Rock", {"/m/r1.mp3", "/m/r2.mp3"}, true);
    StackerList(stacker, "Jazz", {"/m/j1.mp3"}, false);
    EXPECT_EQ(jukebox.StackerPlayList().GetCount(), 0); // the stacker is off
    stacker.SetActive(true);
    // Switching the stacker on activates its play list. That list is built only from songs of
    // active member lists, so Jazz is left out.
    EXPECT_TRUE(jukebox.StackerPlayList().Active());
    ASSERT_EQ(jukebox.StackerPlayList().GetCount(), 2);
    for (const TaudioTag* song : jukebox.StackerPlayList().Items())
        EXPECT_GE(rock->IndexOf(song), 0); // the very song objects, no copies
    // On, but with nothing started from it, the status reads Inactive.
    EXPECT_EQ(jukebox.GetStackerStatus(), "Inactive");

    Play();
    EXPECT_EQ(jukebox.PlayingSource(), jsStacker);
    EXPECT_EQ(jukebox.PlayingStackerListName(), "Rock");
    // After a start, the status names the list the playing song came from.
    EXPECT_EQ(jukebox.GetStackerStatus(), "Rock");
    // The stacker list keeps its songs; only the shuffled order moved on.
    EXPECT_EQ(rock->GetCount(), 2);
    EXPECT_EQ(jukebox.StackerPlayList().RandomList().GetCount(), 1);

    rock->SetActive(false);
    // The play list is rebuilt with Rock now inactive, which leaves no songs, so the status reads
    // Empty.
    jukebox.RebuildStackerList();
    EXPECT_EQ(jukebox.GetStackerStatus(), "Empty");
    stacker.SetActive(false);
    EXPECT_FALSE(jukebox.StackerPlayList().Active());
    EXPECT_EQ(jukebox.GetStackerStatus(), "");
}

TEST_F(JukeboxTest, MissingSongsArePassedOverInEverySourceAndToldOnceWhenTheMusicMovesOn)
{
    // An unplugged disc: two queued songs, a stacker list of five and random picks are gone.
    std::vector<std::string> stackerSongs;
    for (int i = 0; i < 5; ++i) {
        stackerSongs.push_back("/gone/s" + std::to_string(i) + ".mp3");
        player->MissingFiles.insert(stackerSongs.back());
    }
    for (const char* gone : {"/gone/q1.mp3", "/gone/q2.mp3", "/gone/r1.mp3", "/gone/r2.mp3"})
        player->MissingFiles.insert(gone);
    PutRandom("/gone/r1.mp3");
    PutRandom("/gone/r2.mp3");
    PutRandom("/m/random.mp3");
    jukebox.Playlist().SetPlayMode(0);
    Put(jukebox.Playlist(), "/m/playlist.mp3");
    jukebox.Playlist().SetActive(true);
    Put(jukebox.Queue(), "/gone/q1.mp3");
    Put(jukebox.Queue(), "/gone/q2.mp3");
    StackerList(jukebox.Stacker(), "Gone", stackerSongs, true);
    jukebox.Stacker().SetActive(true);

    // Preparing passes over both gone queued songs, removing them, then over all five stacker
    // songs, and settles on the playlist.
    EXPECT_EQ(Prepared(), "/m/playlist.mp3");
    EXPECT_EQ(jukebox.Queue().GetCount(), 0) << "missing queued songs leave the queue";
    EXPECT_TRUE(player->Notices.empty()) << "preparing tells nothing: the music may not even be on";

    EXPECT_EQ(Play(), "/m/playlist.mp3");
    // The start gathers every skip since the last notice into one notice: 2 from the queue plus 5
    // from the stacker makes 7, and the first song skipped is named.
    ASSERT_EQ(player->Notices.size(), 1u);
    EXPECT_EQ(player->Notices[0],
              "Could not locate file\r7 songs could not be located and were skipped (2 from "
              "the queue, 5 from the stacker), the first /gone/q1.mp3.\rMake sure that all "
              "removable/network devices where your files are stored are connected.  Rescan "
              "your Music Folders if you have moved or removed files from your search paths.");

    // The playlist has ended; random picks that are gone are passed over untold.
    EXPECT_EQ(Play(), "/m/random.mp3");
    // The playlist has no looping and ended after its one song. /m/random.mp3 is the only playable
    // random song, so it plays twice, and the history holds three entries.
    EXPECT_EQ(Play(), "/m/random.mp3");
    EXPECT_EQ(player->Notices.size(), 1u);
    EXPECT_EQ(jukebox.History().GetCount(), 3);

    // Gone between the choice and the hand-over: the player's word moves the source on all the same.
    Put(jukebox.Queue(), "/m/late.mp3");
    ASSERT_EQ(Prepared(), "/m/late.mp3");
    // SongMissing with the prepared song removes it from the queue as a start would. The next
    // start's notice then reports that song alone.
    jukebox.SongMissing(player->PreparedTag());
    EXPECT_EQ(jukebox.Queue().GetCount(), 0);
    EXPECT_EQ(Play(), "/m/random.mp3");
    EXPECT_EQ(player->Notices.size(), 2u);
    EXPECT_NE(player->Notices[1].find("The file /m/late.mp3 could not be located and was skipped (from the "
                                      "queue)."),
              std::string::npos);
}

TEST_F(JukeboxTest, NothingPlayableStopsSaysSoOnceAndStartsAgainWhenASongIsQueued)
{
    player->MissingFiles = {"/gone/1.mp3", "/gone/2.mp3", "/gone/3.mp3"};
    StackerList(jukebox.Stacker(), "Gone", {"/gone/1.mp3"}, true);
    jukebox.Stacker().SetActive(true);
    PutRandom("/gone/2.mp3");
    PutRandom("/gone/3.mp3");
    // Every source's songs are gone, so nothing is prepared.
    EXPECT_EQ(Prepared(), "nil");
    EXPECT_TRUE(player->Notices.empty()) << "nobody asked for music yet";

    // The music is on and runs out.
    player->Play();
    // The player was started and is then found stopped, as when the music runs out. Two further
    // preparations give only one notice.
    player->State = mpsStopped;
    jukebox.PreloadNext();
    jukebox.PreloadNext();
    ASSERT_EQ(player->Notices.size(), 1u) << "said once";
    EXPECT_EQ(player->Notices[0].rfind("Nothing to play\rNo list holds a song that can be played", 0), 0u);
    // The notice also lists the gone stacker song.
    EXPECT_NE(player->Notices[0].find("The file /gone/1.mp3 could not be located and was skipped (from the "
                                      "stacker)."),
              std::string::npos);

    Forget();
    Put(jukebox.Queue(), "/m/here.mp3");
    EXPECT_EQ(Prepared(), "/m/here.mp3");
    // The music ran out rather than being stopped by the user, so queuing a song makes the jukebox
    // call Play once.
    EXPECT_EQ(player->CountCalls("Play"), 1u) << "the music goes on by itself";
    EXPECT_EQ(Play(), "/m/here.mp3");

    // Stopped by the user, it stays stopped.
    player->Stop();
    // After a user Stop, neither preparing again nor queuing restarts playback or adds a notice.
    jukebox.PreloadNext();
    Put(jukebox.Queue(), "/m/there.mp3");
    EXPECT_EQ(player->CountCalls("Play"), 1u);
    EXPECT_EQ(player->Notices.size(), 1u);
}

TEST_F(JukeboxTest, AHundredThousandMissingSongsCostOnePassAChoice)
{
    constexpr int kSongs = 100000;
    TaudioTagList& random = jukebox.RandomPlayList();
    // The update bracket holds back the list change until EndUpdate, so the 100,000 songs lead to
    // one preparation.
    random.BeginUpdate();
    for (int i = 0; i < kSongs; ++i) {
        PutRandom("/gone/" + std::to_string(i) + ".mp3");
        player->MissingFiles.insert(library_.back()->Filename());
    }
    player->Play();
    // FileChecks is zeroed after the songs are in and the player runs, so only the preparation at
    // EndUpdate is counted.
    player->FileChecks = 0;
    random.EndUpdate();
    EXPECT_EQ(Prepared(), "nil");
    // The whole failed choice costs at most one check per song and gives a single notice.
    EXPECT_LE(player->FileChecks, static_cast<std::size_t>(kSongs));
    EXPECT_EQ(player->Notices.size(), 1u);
    player->FileChecks = 0;
    // A further preparation stays within the same bound.
    jukebox.PreloadNext();
    EXPECT_LE(player->FileChecks, static_cast<std::size_t>(kSongs));
}

TEST_F(JukeboxTest, DeletingThePlayingStackerListLeavesNoStackerPosition)
{
    jukebox.SetRandomPlay(false);
    TaudioTagPlaylistList& stacker = jukebox.Stacker();
    TaudioTagList* rock = StackerList(stacker, "Rock", {"/m/r1.mp3", "/m/r2.mp3"}, true);
    StackerList(stacker, "Jazz", {"/m/j1.mp3"}, true);
    stacker.SetActive(true);
    // The order is shuffled, so starts repeat, at most six times, until a Rock song plays.
    for (int i = 0; i < 6 && jukebox.PlayingStackerListName() != "Rock"; ++i)
        Play();
    ASSERT_EQ(jukebox.GetStackerStatus(), "Rock");

    // Removing the playing list clears its name, the status falls back to Inactive, and Jazz's
    // song is chosen next.
    stacker.Remove(rock);
    EXPECT_EQ(jukebox.PlayingStackerListName(), "");
    EXPECT_EQ(jukebox.GetStackerStatus(), "Inactive");
    EXPECT_EQ(Next(), "/m/j1.mp3");
    EXPECT_EQ(Play(), "/m/j1.mp3");
    EXPECT_EQ(jukebox.GetStackerStatus(), "Jazz");
}

TEST_F(JukeboxTest, StackerWithoutActiveListsIsEmpty)
{
    StackerList(jukebox.Stacker(), "Off", {"/m/x.mp3"}, false);
    jukebox.Stacker().SetActive(true);
    // An active stacker whose only list is inactive has no songs.
    EXPECT_EQ(jukebox.GetStackerStatus(), "Empty");
}

TEST_F(JukeboxTest, StackerSongsHeldByTwoListsAreNamedAfterTheFirstByTitle)
{
    TaudioTagPlaylistList& stacker = jukebox.Stacker();
    TaudioTagList* b = StackerList(stacker, "B list", {"/m/shared.mp3"}, true);
    TaudioTagList* a = StackerList(stacker, "A list", {}, false);
    a->SetOwnsObjects(false);
    a->Add(b->GetItem(0)); // the same song object, in a list that is not even Active
    stacker.SetActive(true);
    EXPECT_EQ(Next(), "/m/shared.mp3");
    // The name comes from the first list by title that holds the chosen song object, here the
    // inactive 'A list' ahead of 'B list'.
    EXPECT_EQ(jukebox.ChosenStackerListName(), "A list");
    // a does not own the song, and clearing it drops its pointer to the song that b owns.
    a->Clear();
}

// Every change of a list the jukebox plays from asks the player once to prepare the next song again.
TEST_F(JukeboxTest, EveryListChangeAsksThePlayerToPrepareOnce)
{
    // One change per step, with the events it must raise. Steps run in order and share state, so
    // 'stacker member' adds to the list that 'stacker list' made.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> events;
    };
    TaudioTagList* cart = nullptr;
    const std::vector<Step> steps = {
        {"queue add", [&] { Put(jukebox.Queue(), "/m/q.mp3"); }, {"Queue"}},
        {"queue add and move",
         [&] {
             Put(jukebox.Queue(), "/m/q2.mp3");
             // Adding and moving are two changes, each raising Queue and each asking the player.
             jukebox.Queue().MoveUp(1);
         },
         {"Queue", "Queue"}},
        {"queue delete", [&] { jukebox.Queue().Delete(0); }, {"Queue"}},
        {"queue clear", [&] { jukebox.Queue().Clear(); }, {"Queue"}},
        {"playlist add", [&] { Put(jukebox.Playlist(), "/m/p.mp3"); }, {"Playlist"}},
        {"playlist on", [&] { jukebox.Playlist().SetActive(true); }, {"Playlist"}},
        {"playlist mode", [&] { jukebox.Playlist().SetLoop(false); }, {"Playlist"}},
        {"stacker list",
         [&] { cart = StackerList(jukebox.Stacker(), "Cart", {"/m/s.mp3"}, true); },
         {"Stacker"}},
        {"stacker on", [&] { jukebox.Stacker().SetActive(true); }, {"Stacker"}},
        {"stacker member", [&] { Put(*cart, "/m/s2.mp3"); }, {"StackerList Cart"}},
        {"random list", [&] { PutRandom("/m/r.mp3"); }, {"Random"}},
        {"random off", [&] { jukebox.SetRandomPlay(false); }, {}},
        {"rules", [&] { jukebox.ApplyRandomPlayRules(); }, {}},
        {"rebuild", [&] { jukebox.RebuildStackerList(); }, {}},
    };
    for (const Step& step : steps) {
        Forget();
        step.change();
        // Each step must cause as many preparations and get-next requests as events. A step that
        // raises no event, such as switching random play off or reapplying the rules, must cause
        // exactly one.
        const std::size_t changes = step.events.empty() ? 1 : step.events.size();
        EXPECT_EQ(Preloads(), changes) << step.what;
        EXPECT_EQ(player->CountCalls("DoGetNextTagger"), changes) << step.what;
        EXPECT_EQ(lines, step.events) << step.what;
    }
    // Moving a source on is no change: the player asks for the next song itself after the start.
    Forget();
    // The queue is emptied and random play restored, each followed by Forget, so only the start
    // itself is counted.
    jukebox.Queue().Clear();
    Forget();
    jukebox.SetRandomPlay(true);
    Forget();
    Play();
    // The one preparation is the player's own request after the start, and no jukebox event is
    // raised.
    EXPECT_EQ(Preloads(), 1u);
    EXPECT_TRUE(lines.empty());
}

TEST_F(JukeboxTest, PlayerAndItsEventsAreHandedOn)
{
    TcustomMediaPlayerEvents other;
    // A new events holder is passed to the current player at once.
    jukebox.SetPlayerEvents(&other);
    EXPECT_EQ(player->Events(), &other);
    EXPECT_EQ(jukebox.PlayerEvents(), &other);

    auto second = std::make_unique<TtestMediaPlayer>();
    TtestMediaPlayer* raw = second.get();
    // SetPlayer hands the holder on to the new player and returns the old one, which the test now
    // owns.
    std::unique_ptr<TcustomMediaPlayer> previous = jukebox.SetPlayer(std::move(second));
    EXPECT_EQ(previous.get(), player);
    EXPECT_EQ(jukebox.Player(), raw);
    EXPECT_EQ(raw->Events(), &other);
    player = raw;

    // Without events holder nothing is raised, and a jukebox without player asks nobody.
    jukebox.SetEvents(nullptr);
    Put(jukebox.Queue(), "/m/a.mp3");
    EXPECT_TRUE(lines.empty());
    // Removing the player returns it, and the next queue change then has no player to ask.
    EXPECT_EQ(jukebox.SetPlayer(nullptr).get(), raw);
    Put(jukebox.Queue(), "/m/b.mp3");
}

TEST_F(JukeboxTest, EventsHolderDestroyedFirstIsForgotten)
{
    {
        TcustomJukeboxEvents shortLived;
        int heard = 0;
        shortLived.OnQueueChange = [&](TcustomJukebox*) { ++heard; };
        jukebox.SetEvents(&shortLived);
        Put(jukebox.Queue(), "/m/a.mp3");
        EXPECT_EQ(heard, 1);
    }
    // The destroyed holder was forgotten, so the next queue change raises nothing.
    EXPECT_EQ(jukebox.Events(), nullptr);
    Put(jukebox.Queue(), "/m/b.mp3");

    // The player's holder too: a player handed over later is not given the freed one.
    {
        TcustomMediaPlayerEvents shortLived;
        jukebox.SetPlayerEvents(&shortLived);
    }
    EXPECT_EQ(jukebox.PlayerEvents(), nullptr);
    auto next = std::make_unique<TtestMediaPlayer>();
    TtestMediaPlayer* raw = next.get();
    const std::unique_ptr<TcustomMediaPlayer> previous = jukebox.SetPlayer(std::move(next));
    // The new player receives no events holder.
    EXPECT_EQ(raw->Events(), nullptr);
    player = raw;
}

TEST(JukeboxLifetime, FreesItsPlayerAndTellsNobodyWhileGoing)
{
    int destroyed = 0;
    // Counts its own destruction through the referenced counter.
    struct TcountedPlayer : TtestMediaPlayer
    {
        explicit TcountedPlayer(int& counter) : counter_(counter) {}
        ~TcountedPlayer() override { ++counter_; }
        int& counter_;
    };
    TcustomJukeboxEvents events;
    int heard = 0;
    events.OnStackerChange = [&](TcustomJukebox*) { ++heard; };
    events.OnQueueChange = [&](TcustomJukebox*) { ++heard; };
    {
        TlocalJukebox jukebox;
        jukebox.SetEvents(&events);
        jukebox.SetPlayer(std::make_unique<TcountedPlayer>(destroyed));
        Put(jukebox.Queue(), "/m/a.mp3");
        StackerList(jukebox.Stacker(), "Cart", {"/m/b.mp3"}, true);
        // Counting starts after setup, so any event raised while the jukebox is destroyed would
        // show.
        heard = 0;
    }
    // The jukebox freed its player exactly once and raised no event while its lists were emptied.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(heard, 0);
}

// Song-list file of an empty, active queue: magic, empty title, Active, play mode, empty file name, no songs.
const std::string kEmptyQueueFile =
    "OATL" + Raw({0, 0, 0, 0}) + Raw({1}) + Raw({2}) + Raw({0, 0, 0, 0}) + Raw({0, 0, 0, 0});

TEST_F(JukeboxTest, DataFilesHaveTheSongListLayouts)
{
    jukebox.SaveQueue();
    // An empty, active queue matches kEmptyQueueFile byte for byte.
    EXPECT_EQ(TempDir::Read(jukebox.GetQueueFileName()), kEmptyQueueFile);

    jukebox.Playlist().SetTitle("RUNNING");
    jukebox.SavePlaylist();
    // The title is written as its length, 7 here, then its letters. The playlist is inactive, so
    // its active byte is 0.
    EXPECT_EQ(TempDir::Read(jukebox.GetPlaylistFileName()), "OATL" + Raw({7, 0, 0, 0}) + "RUNNING" +
                                                                Raw({0}) + Raw({2}) + Raw({0, 0, 0, 0}) +
                                                                Raw({0, 0, 0, 0}));

    StackerList(jukebox.Stacker(), "B", {}, false);
    StackerList(jukebox.Stacker(), "A", {}, true);
    // The stacker file begins with its own magic and a list count of 2, then each list in the
    // song-list layout. Lists are sorted by title, so A comes before B although B was added first;
    // A's active byte is 1 and B's is 0.
    jukebox.SaveStacker();
    const std::string list = Raw({1, 0, 0, 0});
    EXPECT_EQ(TempDir::Read(jukebox.GetStackerFileName()),
              "OALL" + Raw({2, 0, 0, 0}) + "OATL" + list + "A" + Raw({1, 2}) + Raw({0, 0, 0, 0}) +
                  Raw({0, 0, 0, 0}) + "OATL" + list + "B" + Raw({0, 2}) + Raw({0, 0, 0, 0}) +
                  Raw({0, 0, 0, 0}));
}

TEST_F(JukeboxTest, DataFilesComeBackIntoAFreshJukebox)
{
    Put(jukebox.Queue(), "/m/q1.mp3");
    Put(jukebox.Queue(), "/m/q2.mp3");
    jukebox.Playlist().SetTitle("RUNNING");
    Put(jukebox.Playlist(), "/m/p.mp3");
    StackerList(jukebox.Stacker(), "Cart", {"/m/s1.mp3", "/m/s2.mp3"}, true);
    // Everything is saved into the temporary folder, which is where the fresh jukebox below looks
    // too.
    jukebox.SaveAll();

    TlocalJukebox fresh;
    auto ownedPlayer = std::make_unique<TtestMediaPlayer>();
    TtestMediaPlayer* freshPlayer = ownedPlayer.get();
    fresh.SetPlayer(std::move(ownedPlayer));
    fresh.SetAutoSaveQueue(true);
    fresh.SetAutoSavePlaylist(true);
    fresh.SetAutoSaveStacker(true);
    const std::string queueBefore = TempDir::Read(fresh.GetQueueFileName());
    // The playlist file is removed, so that list loads empty.
    std::filesystem::remove(fresh.GetPlaylistFileName());
    fresh.LoadAll();
    // Loading writes nothing back, even with every automatic save on.
    EXPECT_FALSE(std::filesystem::exists(fresh.GetPlaylistFileName()));
    EXPECT_EQ(TempDir::Read(fresh.GetQueueFileName()), queueBefore);
    EXPECT_FALSE(fresh.QueueLoading() || fresh.PlaylistLoading() || fresh.StackerLoading());
    // Loading made the fresh player prepare at least twice.
    EXPECT_GE(freshPlayer->CountCalls("PreloadNext"), 2u);

    ASSERT_EQ(fresh.Queue().GetCount(), 2);
    EXPECT_EQ(fresh.Queue().GetItem(1)->Filename(), "/m/q2.mp3");
    EXPECT_EQ(fresh.Queue().GetItem(0)->Title(), "Title of /m/q1.mp3");
    EXPECT_EQ(fresh.Playlist().GetCount(), 0); // its file was removed
    ASSERT_EQ(fresh.Stacker().GetCount(), 1);
    TaudioTagList* cart = fresh.Stacker().GetItem(0);
    EXPECT_EQ(cart->Title(), "Cart");
    // Stacker lists come back owning their songs.
    EXPECT_TRUE(cart->OwnsObjects());
    EXPECT_EQ(cart->GetCount(), 2);

    // Once loaded, the switches do write.
    Put(fresh.Queue(), "/m/q3.mp3");
    EXPECT_NE(TempDir::Read(fresh.GetQueueFileName()), queueBefore);
    Put(fresh.Playlist(), "/m/p2.mp3");
    EXPECT_TRUE(std::filesystem::exists(fresh.GetPlaylistFileName()));
}

TEST_F(JukeboxTest, AutomaticSavesFollowTheirSwitches)
{
    Put(jukebox.Queue(), "/m/a.mp3");
    Put(jukebox.Playlist(), "/m/b.mp3");
    StackerList(jukebox.Stacker(), "Cart", {}, true);
    // Automatic saves are off, so none of these changes wrote anything.
    EXPECT_EQ(jukebox.writes, 0);

    jukebox.SetAutoSaveQueue(true);
    Put(jukebox.Queue(), "/m/c.mp3");
    EXPECT_EQ(jukebox.writes, 1);
    EXPECT_TRUE(std::filesystem::exists(jukebox.GetQueueFileName()));

    jukebox.SetAutoSavePlaylist(true);
    // Activating the playlist changes its file, since the active flag is stored in it.
    jukebox.Playlist().SetActive(true);
    EXPECT_EQ(jukebox.writes, 2);

    jukebox.SetAutoSaveStacker(true);
    Put(*jukebox.Stacker().GetItem(0), "/m/d.mp3");
    EXPECT_EQ(jukebox.writes, 3);
    StackerList(jukebox.Stacker(), "More", {}, true);
    // Adding a list to the stacker is a change of its file.
    EXPECT_EQ(jukebox.writes, 4);
    // Switching the stacker on or off is no change of its file.
    jukebox.Stacker().SetActive(true);
    EXPECT_EQ(jukebox.writes, 4);

    // The data folder is made when missing.
    std::filesystem::remove_all(dir.Path());
    // The next queue save recreates the removed folder.
    Put(jukebox.Queue(), "/m/e.mp3");
    EXPECT_TRUE(std::filesystem::exists(jukebox.GetQueueFileName()));
}

TEST_F(JukeboxTest, FailedSaveKeepsThePreviousFileAndStillLetsThePlayerFollow)
{
    Put(jukebox.Queue(), "/m/a.mp3");
    jukebox.SaveQueue();
    const std::string before = TempDir::Read(jukebox.GetQueueFileName());

    jukebox.SetAutoSaveQueue(true);
    jukebox.failWrites = true;
    Forget();
    // The failing save throws out of Put, and the previous queue.dat stays as it was.
    EXPECT_THROW(Put(jukebox.Queue(), "/m/b.mp3"), EFileError);
    EXPECT_EQ(TempDir::Read(jukebox.GetQueueFileName()), before);
    // The change itself happened, and everyone following the queue heard of it.
    EXPECT_EQ(jukebox.Queue().GetCount(), 2);
    EXPECT_EQ(Preloads(), 1u);
    EXPECT_EQ(lines, std::vector<std::string>{"Queue"});
    // With failWrites set, every save throws, including the ones called directly.
    EXPECT_THROW(jukebox.SaveAll(), EFileError);
    EXPECT_THROW(jukebox.SaveStacker(), EFileError);
    EXPECT_THROW(jukebox.SavePlaylist(), EFileError);
    // No temporary file is left beside the data files.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(JukeboxTest, SongStartWithAFailingQueueSaveStillRecordsTheSong)
{
    Put(jukebox.Queue(), "/m/a.mp3");
    Put(jukebox.Queue(), "/m/b.mp3");
    jukebox.SetAutoSaveQueue(true);
    jukebox.failWrites = true;
    // The start throws from the queue save. Yet the queue moved on, the history and its file were
    // written, PlayingTag was set and b was already chosen next.
    EXPECT_THROW(Play(), EFileError);
    EXPECT_EQ(jukebox.Queue().GetCount(), 1);
    ASSERT_EQ(jukebox.History().GetCount(), 1);
    ASSERT_NE(jukebox.PlayingTag(), nullptr);
    EXPECT_EQ(jukebox.PlayingTag()->Filename(), "/m/a.mp3");
    EXPECT_TRUE(std::filesystem::exists(jukebox.GetHistoryFileName()));
    EXPECT_EQ(Name(jukebox.ChosenTag()), "/m/b.mp3");
}

TEST_F(JukeboxTest, DataFileInTheWayOfASaveIsReportedAndLeftAlone)
{
    // A folder where queue.dat belongs: the temporary file is written but cannot replace it.
    std::filesystem::create_directories(dir.File("queue.dat") + "/keep");
    EXPECT_THROW(jukebox.SaveQueue(), EFileError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("queue.dat") + "/keep"));
    // The same holds for history.txt: the start throws, but the history list still gains the song.
    std::filesystem::create_directories(dir.File("history.txt"));
    PutRandom("/m/a.mp3");
    EXPECT_THROW(Play(), EFileError);
    EXPECT_EQ(jukebox.History().GetCount(), 1);
    EXPECT_NE(jukebox.PlayingTag(), nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(JukeboxTest, AFullDiskIsToldOnceAFileUntilASaveOfItWorksAgain)
{
    for (int i = 0; i < 6; ++i)
        PutRandom("/m/" + std::to_string(i) + ".mp3");
    for (int i = 0; i < 6; ++i)
        Put(jukebox.Queue(), "/m/q" + std::to_string(i) + ".mp3");
    jukebox.SetAutoSaveQueue(true);
    jukebox.failWrites = true;
    // queue.dat keeps failing while history.txt is written at every start.
    EXPECT_THROW(Play(), EFileError);
    // queue.dat still fails but was already reported, so these starts do not throw.
    EXPECT_NO_THROW(Play());
    EXPECT_NO_THROW(Play());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("history.txt")));

    // history.txt fails too: told once, at the next start.
    std::filesystem::remove(dir.File("history.txt"));
    std::filesystem::create_directories(dir.File("history.txt"));
    // history.txt is a newly failing file, so it is reported once, although queue.dat keeps
    // failing.
    EXPECT_THROW(Play(), EFileError);
    EXPECT_NO_THROW(Play());
    // Five starts were recorded, including the two that threw.
    EXPECT_EQ(jukebox.History().GetCount(), 5);

    // Room again: queue.dat is written, and its next failure is told again.
    jukebox.failWrites = false;
    // This start saves queue.dat, which clears its reported state. Its next failure throws again
    // once and then goes quiet.
    EXPECT_NO_THROW(Play());
    jukebox.failWrites = true;
    EXPECT_THROW(Put(jukebox.Queue(), "/m/more.mp3"), EFileError);
    EXPECT_NO_THROW(Put(jukebox.Queue(), "/m/more.mp3"));
}

TEST_F(JukeboxTest, SettingsWithoutLibraryKeepNoActivePlaylist)
{
    jukebox.Rules().SetUseYear(true);
    jukebox.Rules().SetFromYear(1990);
    TIniFile ini(dir.File("settings.ini"));
    jukebox.SaveSettings(ini, "Jukebox");
    // Without a library, the ActivePlaylist key is written empty, beside the rule keys in the same
    // section.
    EXPECT_EQ(ini.ReadString("Jukebox", "ActivePlaylist", "x"), "");
    EXPECT_TRUE(ini.ReadBool("Jukebox", "UseYear", false));
    EXPECT_EQ(ini.ReadInteger("Jukebox", "FromYear", 0), 1990);

    // A second jukebox reads the rules back and, without a library, has no active saved playlist.
    TlocalJukebox other;
    other.LoadSettings(ini, "Jukebox");
    EXPECT_TRUE(other.Rules().UseYear());
    EXPECT_EQ(other.Rules().FromYear(), 1990u);
    EXPECT_EQ(other.ActivePreloadedList(), nullptr);
}

// A library that passes its changes on to a jukebox, as the local library does.
class TtestLibrary : public TcustomJukeboxList
{
public:
    TcustomJukebox* jukebox = nullptr;
    TcustomJukebox* destroyedJukebox = nullptr;

    // The base handling runs first, then the change is passed to the linked jukebox.
    void GlobalListChanged() override
    {
        TcustomJukeboxList::GlobalListChanged();
        if (jukebox != nullptr)
            jukebox->GlobalListChanged();
    }
    void PlaylistsChanged() override
    {
        TcustomJukeboxList::PlaylistsChanged();
        if (jukebox != nullptr)
            jukebox->PlaylistsChanged();
    }
    // Records which jukebox reported its destruction and unlinks it, so no later change is
    // forwarded to it.
    void JukeboxDestroyed(TcustomJukebox* gone) override
    {
        destroyedJukebox = gone;
        jukebox = nullptr;
    }
};

class JukeboxLibraryTest : public JukeboxTest
{
protected:
    JukeboxLibraryTest()
    {
        // Data files go to a subfolder of the temporary folder.
        library.SetDataFolder(dir.File("Data"));
        library.jukebox = &jukebox;
        jukebox.SetJukeboxList(&library);
    }
    // The library is a member of this derived fixture and is destroyed before the base's jukebox,
    // so the link is cut first.
    ~JukeboxLibraryTest() override { jukebox.SetJukeboxList(nullptr); }

    void AddToLibrary(const std::string& fileName, const std::string& genre)
    {
        auto song = Song(fileName);
        song->SetGenreString(genre);
        library.GlobalList().Add(song.release());
    }
    TaudioTagList* SavedPlaylist(const std::string& title, const std::vector<std::string>& files)
    {
        auto list = std::make_unique<TaudioTagList>();
        list->SetTitle(title);
        list->SetOwnsObjects(true);
        for (const auto& f : files)
            Put(*list, f);
        TaudioTagList* raw = list.release();
        library.Playlists().Add(raw);
        return raw;
    }

    TtestLibrary library;
};

TEST_F(JukeboxLibraryTest, DataFilesLiveInTheLibrarysFolder)
{
    // With a library set, the data folder is the library's and not ORVANE_HOME.
    EXPECT_EQ(jukebox.GetDataFolder(), dir.File("Data"));
    EXPECT_EQ(jukebox.GetQueueFileName(), dir.File("Data") + "/queue.dat");
    jukebox.SaveQueue();
    EXPECT_EQ(TempDir::Read(dir.File("Data/queue.dat")), kEmptyQueueFile);
}

TEST_F(JukeboxLibraryTest, RandomPlayListFollowsTheLibraryThroughTheRules)
{
    library.GlobalList().BeginUpdate();
    AddToLibrary("/m/rock1.mp3", "Rock");
    AddToLibrary("/m/jazz.mp3", "Jazz");
    AddToLibrary("/m/rock2.mp3", "rock");
    Forget();
    // The three additions arrive as one change at EndUpdate.
    library.GlobalList().EndUpdate();
    // Without rules: the library's very songs, no copies; the player was asked once.
    ASSERT_EQ(jukebox.RandomPlayList().GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(jukebox.RandomPlayList().GetItem(i), library.GlobalList().GetItem(i));
    EXPECT_EQ(Preloads(), 1u);
    EXPECT_EQ(lines, std::vector<std::string>{"Random"});

    jukebox.Rules().SetUseGenres(true);
    // 'ROCK' takes both 'Rock' and 'rock'. The random list keeps the library's objects in library
    // order.
    jukebox.Rules().Genres().Add("ROCK");
    Forget();
    jukebox.ApplyRandomPlayRules();
    ASSERT_EQ(jukebox.RandomPlayList().GetCount(), 2);
    EXPECT_EQ(jukebox.RandomPlayList().GetItem(0), library.GlobalList().GetItem(0));
    EXPECT_EQ(jukebox.RandomPlayList().GetItem(1), library.GlobalList().GetItem(2));
    EXPECT_EQ(Preloads(), 1u);
    const std::string next = Prepared();
    EXPECT_TRUE(next == "/m/rock1.mp3" || next == "/m/rock2.mp3") << next;

    // A song leaving the library leaves random play with it.
    library.GlobalList().Delete(0);
    ASSERT_EQ(jukebox.RandomPlayList().GetCount(), 1);
    // The only song left is the one prepared.
    EXPECT_EQ(Prepared(), "/m/rock2.mp3");
}

TEST_F(JukeboxLibraryTest, ActiveSavedPlaylistPlaysAfterThePlaylistAndBeforeRandomPlay)
{
    AddToLibrary("/m/random.mp3", "");
    TaudioTagList* evening = SavedPlaylist("Evening", {"/m/e1.mp3", "/m/e2.mp3"});
    // The list is inactive until chosen. SetActivePreloadedList switches it on and raises one
    // event and one preparation.
    evening->SetActive(false);
    Forget();
    jukebox.SetActivePreloadedList(evening);
    EXPECT_EQ(jukebox.ActivePreloadedList(), evening);
    EXPECT_TRUE(jukebox.HasActivePreloadedList());
    EXPECT_TRUE(evening->Active());
    EXPECT_EQ(lines, std::vector<std::string>{"Active Evening"});
    EXPECT_EQ(Preloads(), 1u);
    EXPECT_EQ(Prepared(), "/m/e1.mp3");
    EXPECT_EQ(jukebox.ChosenSource(), jsActivePreloadedList);

    jukebox.Playlist().SetActive(true);
    Put(jukebox.Playlist(), "/m/own.mp3");
    // The jukebox's own playlist comes before the saved one.
    EXPECT_EQ(Prepared(), "/m/own.mp3");
    jukebox.Playlist().SetActive(false);

    // Its song moves on even when the player started another file.
    jukebox.SongStarted(Song("/m/something-else.mp3").get());
    EXPECT_EQ(jukebox.PlayingSource(), jsActivePreloadedList);
    EXPECT_EQ(Next(), "/m/e2.mp3");
    // Moving on leaves the saved list's songs in place.
    EXPECT_EQ(evening->GetCount(), 2);

    // A list that is not one of the library's saved playlists clears the choice.
    TaudioTagList stranger;
    jukebox.SetActivePreloadedList(&stranger);
    EXPECT_EQ(jukebox.ActivePreloadedList(), nullptr);
    EXPECT_EQ(lines.back(), "Active nil");
    EXPECT_EQ(Next(), "/m/random.mp3");
}

TEST_F(JukeboxLibraryTest, DeletingTheActiveSavedPlaylistClearsIt)
{
    SavedPlaylist("A", {"/m/a.mp3"});
    TaudioTagList* b = SavedPlaylist("B", {"/m/b.mp3"});
    jukebox.SetActivePreloadedList(b);
    Forget();
    // Removing the active list clears the choice and reports it once. With no other source,
    // nothing is prepared.
    library.Playlists().Remove(b);
    EXPECT_EQ(jukebox.ActivePreloadedList(), nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"Active nil"});
    EXPECT_EQ(Prepared(), "nil");

    // Gone but not yet reported (the set is inside an update): the link is not followed.
    TaudioTagList* a = library.Playlists().Find("A");
    jukebox.SetActivePreloadedList(a);
    library.Playlists().BeginUpdate();
    library.Playlists().Remove(a);
    EXPECT_EQ(jukebox.GetNextTag(), nullptr);
    library.Playlists().EndUpdate();
    // The deferred change at EndUpdate then clears the choice.
    EXPECT_EQ(jukebox.ActivePreloadedList(), nullptr);
}

TEST_F(JukeboxLibraryTest, ChangesOfOtherSavedPlaylistsDoNotRestartTheActiveOne)
{
    TaudioTagList* evening = SavedPlaylist("Evening", {"/m/e1.mp3", "/m/e2.mp3", "/m/e3.mp3"});
    // With ResetOnActivate set, activating the list starts it from its first song.
    evening->SetResetOnActivate(true);
    jukebox.SetActivePreloadedList(evening);
    EXPECT_EQ(Play(), "/m/e1.mp3");
    ASSERT_EQ(Prepared(), "/m/e2.mp3");

    TaudioTagList* other = SavedPlaylist("Other", {"/m/x.mp3"});
    // Adding, renaming and removing lists, including renaming the active one, all leave its
    // position at e2.
    EXPECT_EQ(Next(), "/m/e2.mp3") << "added";
    library.Playlists().Rename(other, "Renamed");
    EXPECT_EQ(Next(), "/m/e2.mp3") << "renamed";
    library.Playlists().Rename(evening, "Late Evening");
    EXPECT_EQ(Next(), "/m/e2.mp3") << "the active one renamed";
    library.Playlists().Remove(other);
    EXPECT_EQ(Next(), "/m/e2.mp3") << "removed";
    EXPECT_EQ(jukebox.ActivePreloadedList(), evening);
    EXPECT_EQ(Prepared(), "/m/e2.mp3");

    // Choosing it again does restart it, as does a change of its own songs.
    jukebox.SetActivePreloadedList(evening);
    EXPECT_EQ(Next(), "/m/e1.mp3");
    EXPECT_EQ(Play(), "/m/e1.mp3");
    Put(*evening, "/m/e4.mp3");
    EXPECT_EQ(Next(), "/m/e1.mp3");
}

TEST_F(JukeboxLibraryTest, ActivePlaylistSettingNamesASavedPlaylist)
{
    TaudioTagList* party = SavedPlaylist("Party", {"/m/p.mp3"});
    TIniFile ini(dir.File("settings.ini"));
    jukebox.SaveSettings(ini, "Jukebox");
    // Nothing is chosen, so the key is written empty.
    EXPECT_EQ(ini.ReadString("Jukebox", "ActivePlaylist", "x"), "");

    // The title is matched ignoring case, and saving writes the list's own spelling.
    jukebox.SelectActivePlaylist("PARTY");
    EXPECT_EQ(jukebox.ActivePreloadedList(), party);
    jukebox.SaveSettings(ini, "Jukebox");
    EXPECT_EQ(ini.ReadString("Jukebox", "ActivePlaylist", ""), "Party");
    // The rule keys are written into the same section.
    EXPECT_EQ(ini.ReadString("Jukebox", "NotPaths", "x"), "0");

    jukebox.SelectActivePlaylist("");
    EXPECT_EQ(jukebox.ActivePreloadedList(), nullptr);
    jukebox.LoadSettings(ini, "Jukebox");
    // Loading chooses the list named in the settings again.
    EXPECT_EQ(jukebox.ActivePreloadedList(), party);

    ini.WriteString("Jukebox", "ActivePlaylist", "Gone");
    jukebox.LoadSettings(ini, "Jukebox");
    // A name that no saved playlist has clears the choice.
    EXPECT_EQ(jukebox.ActivePreloadedList(), nullptr);
}

TEST_F(JukeboxLibraryTest, LoadedRulesFilterTheRandomPlayListAtOnce)
{
    AddToLibrary("/m/rock.mp3", "Rock");
    AddToLibrary("/m/jazz.mp3", "Jazz");
    ASSERT_EQ(jukebox.RandomPlayList().GetCount(), 2);
    TIniFile ini(dir.File("settings.ini"));
    ini.WriteString("Jukebox", "Genres", "Jazz");
    ini.WriteBool("Jukebox", "UseGenres", true);
    // Loaded rules are applied to the random list right away: Genres=Jazz with UseGenres on leaves
    // one song.
    jukebox.LoadSettings(ini, "Jukebox");
    ASSERT_EQ(jukebox.RandomPlayList().GetCount(), 1);
    EXPECT_EQ(Prepared(), "/m/jazz.mp3");
}

TEST_F(JukeboxLibraryTest, ChangeInsideTheActiveSavedPlaylistReachesThePlayer)
{
    TaudioTagList* list = SavedPlaylist("List", {"/m/1.mp3"});
    TaudioTagList* other = SavedPlaylist("Other", {"/m/x.mp3"});
    jukebox.SetActivePreloadedList(list);
    Put(*list, "/m/0.mp3");
    // The added song is moved to the head.
    list->Move(1, 0);
    Forget();
    jukebox.PlaylistListChanged(other);
    // A change reported for another list leaves the player alone. The same report for the active
    // list prepares once, now from its new head.
    EXPECT_EQ(Preloads(), 0u);
    jukebox.PlaylistListChanged(list);
    EXPECT_EQ(Preloads(), 1u);
    EXPECT_EQ(Prepared(), "/m/0.mp3");
}

TEST(JukeboxInLibrary, TellsItsLibraryWhenDestroyed)
{
    TtestLibrary library;
    auto jukebox = std::make_unique<TlocalJukebox>();
    jukebox->SetJukeboxList(&library);
    library.jukebox = jukebox.get();
    TcustomJukebox* raw = jukebox.get();
    jukebox.reset();
    // Destroying the jukebox calls JukeboxDestroyed on its library with the jukebox's own pointer.
    EXPECT_EQ(library.destroyedJukebox, raw);
}

// The road of songs from the data files through the library, the queue and the player into the history.
TEST(JukeboxRoad, FromTheLoadedFilesThroughTheQueueAndRandomPlayIntoHistory)
{
    TempDir dir;
    {
        TaudioTagList songs;
        songs.SetOwnsObjects(true);
        for (const char* f : {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"})
            Put(songs, f);
        // jukebox.dat with three songs and an active queue.dat with one song are written before
        // the library exists.
        songs.SaveToFile(dir.File("jukebox.dat"));
        TaudioTagList queue;
        queue.SetOwnsObjects(true);
        queue.SetActive(true);
        Put(queue, "/m/queued.mp3");
        queue.SaveToFile(dir.File("queue.dat"));
    }
    const std::string queueFile = TempDir::Read(dir.File("queue.dat"));

    TlocalJukeboxList library;
    library.SetDataFolder(dir.Path());
    // Automatic queue saving is on, yet loading must leave queue.dat as it was.
    library.SetAutoSaveQueue(true);
    TcustomMediaPlayerEvents playerEvents;
    TcustomJukeboxEvents jukeboxEvents;
    TcustomJukeboxListEvents libraryEvents;
    libraryEvents.SetPlayerEvents(&playerEvents);
    libraryEvents.SetJukeboxEvents(&jukeboxEvents);
    // The library hands its events holders on to the jukebox it makes and, through the jukebox, to
    // the player.
    library.SetEvents(&libraryEvents);
    ASSERT_NE(library.Jukebox(), nullptr);
    TcustomJukebox& jukebox = *library.Jukebox();
    EXPECT_EQ(jukebox.Events(), &jukeboxEvents);
    playerEvents.OnGetNextTagger = [&](TcustomMediaPlayer*, const TaudioTag*& tag) {
        tag = jukebox.GetNextTag();
    };
    playerEvents.OnPlaybackStart = [&](TcustomMediaPlayer*, const TaudioTag* tag) {
        jukebox.SongStarted(tag);
    };
    auto owned = std::make_unique<TtestMediaPlayer>();
    TtestMediaPlayer* player = owned.get();
    jukebox.SetPlayer(std::move(owned));
    EXPECT_EQ(player->Events(), &playerEvents);

    TlocalJukeboxLoader loader;
    loader.SetJukeboxList(&library);
    // Loading fills the random list from the three library songs, restores the queue and prepares
    // its head.
    loader.LoadAll();
    EXPECT_EQ(TempDir::Read(dir.File("queue.dat")), queueFile);
    EXPECT_EQ(jukebox.RandomPlayList().GetCount(), 3);
    ASSERT_EQ(jukebox.Queue().GetCount(), 1);
    ASSERT_NE(player->PreparedTag(), nullptr);
    EXPECT_EQ(player->PreparedTag()->Filename(), "/m/queued.mp3");

    // The user queues a library song: a copy goes into the queue, queue.dat follows, the head stays prepared.
    ASSERT_TRUE(library.QueueTag(library.GlobalList().GetItem(1)));
    EXPECT_NE(jukebox.Queue().GetItem(1), library.GlobalList().GetItem(1));
    EXPECT_EQ(player->PreparedTag()->Filename(), "/m/queued.mp3");
    EXPECT_NE(TempDir::Read(dir.File("queue.dat")), queueFile);

    // The queued song starts. The copy of library song 2 is now the head and is prepared, and
    // queue.dat holds only that song.
    EXPECT_EQ(player->StartPrepared()->Filename(), "/m/queued.mp3");
    EXPECT_EQ(player->PreparedTag()->Filename(), "/m/2.mp3");
    TaudioTagList saved;
    ASSERT_TRUE(saved.LoadFromFile(dir.File("queue.dat"), false));
    ASSERT_EQ(saved.GetCount(), 1);
    EXPECT_EQ(saved.GetItem(0)->Filename(), "/m/2.mp3");

    // With the queue empty, random play takes over, and the random start shrinks the shuffled
    // remainder from 3 to 2.
    EXPECT_EQ(player->StartPrepared()->Filename(), "/m/2.mp3");
    EXPECT_EQ(jukebox.Queue().GetCount(), 0);
    ASSERT_NE(player->PreparedTag(), nullptr);
    const std::string random = player->PreparedTag()->Filename();
    EXPECT_EQ(jukebox.ChosenSource(), jsRandomPlayList);
    EXPECT_EQ(player->StartPrepared()->Filename(), random);
    EXPECT_EQ(jukebox.RandomPlayList().RandomList().GetCount(), 2);

    // All three starts are in the history list and in its file.
    ASSERT_EQ(jukebox.History().GetCount(), 3);
    EXPECT_EQ(jukebox.History().GetItem(2)->Filename(), random);
    const std::string history = TempDir::Read(dir.File("history.txt"));
    EXPECT_NE(history.find("/m/queued.mp3"), std::string::npos);
    EXPECT_NE(history.find(random), std::string::npos);
}

} // namespace
