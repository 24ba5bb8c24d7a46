// The main window's creation, start-up and close steps, driven with a recording player and a local library.
#include "app/windows/frmjukebox.h"

#include "controls/quytipdialog.h"
#include "controls/quytipdialogform.h"
#include "core/jukebox/localjukebox.h"
#include "core/jukebox/localjukeboxlist.h"
#include "core/plugins/taggerloader.h"
#include "core/reports/audiotaghistorylist.h"
#include "core/songs/audiotag.h"
#include "core/timers/alarm.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/qtstring.h"
#include "support/fakedialogs.h"
#include "support/fakeprompts.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"
#include "support/testmediaplayer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The main window with a local library and the recording player; it logs its virtual operations.
class TtestJukeboxWindow : public TfrmJukebox
{
public:
    // Each overridden virtual appends its name here only after the base call returns, so the order
    // of entries is the order in which the base handling finished. Tests clear it just before the
    // step they check.
    std::vector<std::string> log;
    // A non-owning pointer set by CreatePlayer. It stays null until that factory runs, and
    // ownership leaves through the returned unique_ptr.
    TtestMediaPlayer* player = nullptr;

    // The library is made with queue auto-save on. That is why a song added to the queue is
    // already on disk right after Add, which lets the start-up tests carry a queue across Restart.
    std::unique_ptr<TcustomlocalJukeboxList> CreateJukeboxList() override
    {
        log.push_back("CreateJukeboxList");
        auto library = std::make_unique<TlocalJukeboxList>();
        library->SetAutoSaveQueue(true);
        return library;
    }
    std::unique_ptr<TcustomMediaPlayer> CreatePlayer() override
    {
        log.push_back("CreatePlayer");
        // The pointer is taken before the unique_ptr is returned, because after the hand-over only
        // the new owner holds it.
        auto made = std::make_unique<TtestMediaPlayer>();
        player = made.get();
        return made;
    }
    // A null song is logged as "nil", so "PlaybackStarted nil" marks the now-playing display being
    // cleared.
    void PlaybackStarted(const TaudioTag* song) override
    {
        TfrmJukebox::PlaybackStarted(song);
        log.push_back(std::string("PlaybackStarted ") + (song ? song->Filename() : "nil"));
    }
    void StackerChanged() override
    {
        TfrmJukebox::StackerChanged();
        log.push_back("StackerChanged");
    }
    // The state is logged as its integer value. For example, the start-up test expects
    // "PlayerStateChanged 0" as the last entry.
    void PlayerStateChanged(TmediaPlayState state) override
    {
        TfrmJukebox::PlayerStateChanged(state);
        log.push_back("PlayerStateChanged " + std::to_string(state));
    }
    void QueueChanged() override
    {
        TfrmJukebox::QueueChanged();
        log.push_back("QueueChanged");
    }
    // The base reads the settings first, so "LoadSettings" is logged only after the window's own
    // values are in place.
    void LoadSettings(const TIniFile& ini) override
    {
        TfrmJukebox::LoadSettings(ini);
        log.push_back("LoadSettings");
    }
    // The base writes first, and the entry is logged afterwards. A failing write in the base keeps
    // this entry from being logged, because no later line in the override runs.
    void SaveSettings(TIniFile& ini) override
    {
        TfrmJukebox::SaveSettings(ini);
        log.push_back("SaveSettings");
    }
    using TfrmJukebox::PlayerEvents;
};

// Builds a caller-owned tag at /music/<name>.wav with a fixed artist and a 60-second length. For
// example, Song("one") has the filename "/music/one.wav" that PlayerEvents checks for.
std::unique_ptr<TaudioTag> Song(const std::string& name)
{
    auto song = std::make_unique<TaudioTag>();
    song->SetFilename("/music/" + name + ".wav");
    song->SetArtist("Artist");
    song->SetTitle(name);
    song->SetDuration(60);
    return song;
}

// Returns a section's key names in the order ReadSection gives them. The round-trip test uses this
// to pin both which keys are written and their order.
std::vector<std::string> Keys(const TIniFile& ini, const std::string& section)
{
    TStrings keys;
    ini.ReadSection(section, keys);
    std::vector<std::string> names;
    for (int i = 0; i < keys.Count(); ++i)
        names.push_back(keys[i]);
    return names;
}

// The members are built in declaration order. home_ and the ORVANE_HOME variable therefore exist
// before window_ is created in SetUp, and on teardown window_ goes first, before the variable is
// restored and the folder removed.
class FrmJukeboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window_ = CreateMainWindow<TtestJukeboxWindow>();
        // Routes each save failure into saveFailures_, so tests can count how many times a failed
        // write was reported.
        window_->OnSaveFailure = [this](const std::string& message) { saveFailures_.push_back(message); };
    }

    // The static_cast holds because SetUp is the only place that assigns window_, and it always
    // builds a TtestJukeboxWindow.
    TtestJukeboxWindow& Window() { return static_cast<TtestJukeboxWindow&>(*window_); }
    // This dereferences the pointer that CreatePlayer sets during creation. The creation test
    // shows that CreatePlayer runs there.
    TtestMediaPlayer& Player() { return *Window().player; }

    // Stands in for a second run. The old window is destroyed before SetUp builds a new one, so
    // the two never exist together, and the new one finds the same home folder that the old one
    // left.
    void Restart()
    {
        window_.reset();
        SetUp();
    }

    TempDir home_;
    // The trailing slash is part of the value given to ORVANE_HOME.
    ScopedEnv homeEnv_{"ORVANE_HOME", home_.Path() + "/"};
    // Collects the message boxes the window shows. The damaged-library test reads its boxes back.
    TfakePrompts prompts_;
    TfakeDialogs dialogs_;
    TmainWindowPtr window_;
    // Filled by the OnSaveFailure handler set in SetUp. It stays empty when every save succeeds.
    std::vector<std::string> saveFailures_;
};

} // namespace

TEST_F(FrmJukeboxTest, CreationMakesTheCoreObjectsAndHandsThePlayerToTheJukebox)
{
    // The library factory runs before the player factory, and neither runs twice.
    EXPECT_EQ(Window().log, (std::vector<std::string>{"CreateJukeboxList", "CreatePlayer"}));
    EXPECT_EQ(&Window().GetPlayer(), Window().player);
    EXPECT_EQ(Window().GetJukebox().Player(), Window().player) << "the jukebox owns the player";
    EXPECT_EQ(Player().Events(), &Window().PlayerEvents);
    ASSERT_FALSE(Player().Calls.empty());
    // "Initialise" must be the player's first recorded call.
    EXPECT_EQ(Player().Calls.front(), "Initialise") << "initialised before the hand-over";
    // The tagger loader's support level is compared with the player's, after converting the
    // player's value to the loader's unsigned type.
    EXPECT_EQ(TaggerLoader().SupportLevel(), static_cast<std::uint32_t>(Player().GetSupportLevel()));

    EXPECT_EQ(Window().GetJukebox().Playlist().Title(), "RUNNING");
    EXPECT_EQ(Window().GetJukeboxList().DataFolder(), platform::DataFolder());
    // Creation alone must have made each of these folders under the test home.
    for (const std::string& folder :
         {platform::DataFolder(), platform::SettingsFolder(), platform::CartridgesFolder(),
          platform::ReportsFolder(), platform::PluginsFolder()})
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_TRUE(window_->OwnsSingleInstance()) << "without a gate this is the only copy";
}

// The base class overrides neither factory, so each accessor throws, with a message naming what is
// missing.
TEST_F(FrmJukeboxTest, BaseWindowWithoutFactoriesHasNeitherLibraryNorPlayer)
{
    TmainWindowPtr bare = CreateMainWindow<TfrmJukebox>();
    try {
        bare->GetJukeboxList();
        // Reached only if GetJukeboxList returned instead of throwing. FAIL() then records the
        // failure and leaves the test.
        FAIL() << "no library";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "No Jukebox has been assigned.");
    }
    try {
        bare->GetPlayer();
        FAIL() << "no player";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "No Player has been assigned.");
    }
}

TEST_F(FrmJukeboxTest, MenuAndPopupHoldTheSameActions)
{
    TjukeboxActions& actions = window_->Actions();
    // 40 actions in all, spread over 11 top-level menus, from &File first to &Help last.
    EXPECT_EQ(actions.All().size(), 40u);
    const QList<QAction*> top = window_->menuBar()->actions();
    ASSERT_EQ(top.size(), 11);
    EXPECT_EQ(top[0]->text(), "&File");
    EXPECT_EQ(top[10]->text(), "&Help");

    const QList<QAction*> popup = window_->PopupMenu()->actions();
    // The popup mirrors the menu bar one-to-one. Each entry has its own QMenu but holds the same
    // QAction objects, so enabling or hiding an action affects both menus.
    ASSERT_EQ(popup.size(), top.size());
    for (int i = 0; i < top.size(); ++i) {
        ASSERT_NE(popup[i]->menu(), nullptr);
        EXPECT_NE(popup[i]->menu(), top[i]->menu()) << "a menu of its own";
        EXPECT_EQ(popup[i]->text(), top[i]->text());
        const QList<QAction*> from = top[i]->menu()->actions();
        const QList<QAction*> into = popup[i]->menu()->actions();
        ASSERT_EQ(from.size(), into.size()) << platform::FromQString(top[i]->text());
        for (int j = 0; j < from.size(); ++j) {
            // Separators are left out of the identity check, and only real actions must be the
            // very same object in both menus.
            if (!from[j]->isSeparator()) {
                EXPECT_EQ(from[j], into[j]) << "the same action";
            }
        }
    }
    // Hidden in the base window, so hidden in both menus; its hint names the program.
    EXPECT_FALSE(actions.actnViewMinimize->isVisible());
    EXPECT_EQ(TjukeboxActions::Hint(actions.actnHelpHelp), "Help for Orvane Jukebox");
    EXPECT_EQ(TjukeboxActions::Hint(actions.actnFileExit), "Exit Orvane Jukebox");
    // The tooltip must begin with the hint followed by " (", so find must return position 0.
    EXPECT_EQ(platform::FromQString(actions.actnFileExit->toolTip()).find("Exit Orvane Jukebox ("), 0u)
        << "hints show the shortcut";
    EXPECT_EQ(actions.actnFileScanFolders->shortcut(), QKeySequence("Ctrl+Shift+F5"));
}

TEST_F(FrmJukeboxTest, MissingSettingsFileGivesTheDefaults)
{
    // No settings file has been written in this home, so every value below is a default.
    window_->LoadPreferences();
    EXPECT_TRUE(window_->SettingsLoaded());
    EXPECT_FALSE(window_->GetShowTimeRemaining());
    EXPECT_FALSE(window_->GetAlwaysOnTop());
    EXPECT_TRUE(window_->GetShowTipsAtStartup());
    EXPECT_FALSE(window_->GetAutoPlay());
    EXPECT_TRUE(window_->GetKeyboardsEnabled());
    EXPECT_TRUE(window_->GetRandomPlayEnabled());
    EXPECT_FALSE(window_->GetStackerEnabled());
    EXPECT_FALSE(window_->GetScreenSaverEnabled());
    EXPECT_EQ(window_->GetScreenSaverTimeout(), 5u);
    EXPECT_DOUBLE_EQ(window_->AlarmOn().Time(), 0.5);
    EXPECT_DOUBLE_EQ(window_->AlarmOff().Time(), 0.5);
    EXPECT_FALSE(window_->AlarmOn().Enabled());
    EXPECT_EQ(window_->GetTagReadersFolder(), platform::TagPluginsFolder());
    EXPECT_EQ(window_->GetPlaylistsFolder(), platform::ProgramFolder());
    // Loading preferences must ask the player to load its own settings exactly once.
    EXPECT_EQ(Player().CountCalls("LoadSettings Player"), 1u);
}

TEST_F(FrmJukeboxTest, SettingsRoundTripInTheirOrderAndKeepForeignKeys)
{
    // An existing folder, used as a non-default tag readers folder.
    TempDir dir;
    {
        // The block ends before LoadPreferences, so this TIniFile is gone once its UpdateFile has
        // written the file.
        TIniFile old(window_->GetSettingsFile());
        old.WriteString("Preferences", "RetiredKey", "kept");
        old.WriteString("Elsewhere", "Key", "also kept");
        old.UpdateFile();
    }
    window_->LoadPreferences();
    window_->SetShowTimeRemaining(true);
    window_->SetAutoPlay(true);
    window_->SetShowTipsAtStartup(false);
    window_->SetKeyboardWidth(420);
    window_->SetKeyboardsEnabled(false);
    window_->SetScreenSaverEnabled(true);
    window_->SetScreenSaverTimeout(99);
    window_->SetRandomPlayEnabled(false);
    window_->SetStackerEnabled(true);
    window_->SetTagReadersFolder(dir.Path());
    window_->SetCoverArtFolder("/covers");
    window_->SetMaintainAlarms(true);
    window_->AlarmOn().SetTime(0.25);
    window_->AlarmOn().SetEnabled(true);
    window_->SavePreferences();

    const TIniFile ini(window_->GetSettingsFile());
    EXPECT_EQ(ini.ReadString("Preferences", "RetiredKey", ""), "kept");
    EXPECT_EQ(ini.ReadString("Elsewhere", "Key", ""), "also kept");
    // The Preferences key that existed before stays first, and the window's keys follow in its
    // write order. Setters such as keyboard width and screen saver do not add keys to this
    // section.
    EXPECT_EQ(Keys(ini, "Preferences"),
              (std::vector<std::string>{"RetiredKey", "ShowTimeRemaining", "AlwaysOnTop", "ShowTipsAtStartup",
                                        "LastTipNo", "AutoPlay"}));
    EXPECT_EQ(Keys(ini, "Alarm"),
              (std::vector<std::string>{"Maintain", "TimeOn", "TimeOff", "TimeOnEnabled", "TimeOffEnabled"}));
    EXPECT_EQ(Keys(ini, "Paths"), (std::vector<std::string>{"TagReaders", "CoverArt", "Playlists"}));
    // 99 was set, but the stored timeout is capped at 60.
    EXPECT_EQ(ini.ReadInteger("ScreenSaver", "Timeout", 0), 60) << "stored as at most 60";
    EXPECT_TRUE(ini.SectionExists("Player"));
    EXPECT_TRUE(ini.SectionExists("Jukebox"));

    // The new window reads the file that the old one saved.
    Restart();
    window_->LoadPreferences();
    EXPECT_TRUE(window_->GetShowTimeRemaining());
    EXPECT_TRUE(window_->GetAutoPlay());
    EXPECT_FALSE(window_->GetShowTipsAtStartup());
    EXPECT_EQ(window_->GetKeyboardWidth(), 420);
    EXPECT_FALSE(window_->GetKeyboardsEnabled());
    EXPECT_TRUE(window_->GetScreenSaverEnabled());
    EXPECT_FALSE(window_->GetRandomPlayEnabled());
    EXPECT_TRUE(window_->GetStackerEnabled());
    EXPECT_EQ(window_->GetTagReadersFolder(), dir.Path()) << "a chosen folder stays as chosen";
    EXPECT_EQ(window_->GetCoverArtFolder(), "/covers");
    EXPECT_DOUBLE_EQ(window_->AlarmOn().Time(), 0.25);
    // The alarm state comes back only because SetMaintainAlarms(true) was saved with it.
    EXPECT_TRUE(window_->AlarmOn().Enabled()) << "kept across runs while maintained";
}

TEST_F(FrmJukeboxTest, AlarmStatesOnlySurviveWhenMaintained)
{
    TIniFile ini(window_->GetSettingsFile());
    // With Maintain false, the enabled flags written below must be ignored on load.
    ini.WriteBool("Alarm", "Maintain", false);
    ini.WriteBool("Alarm", "TimeOnEnabled", true);
    ini.WriteBool("Alarm", "TimeOffEnabled", true);
    ini.UpdateFile();
    window_->LoadPreferences();
    EXPECT_FALSE(window_->AlarmOn().Enabled());
    EXPECT_FALSE(window_->AlarmOff().Enabled());
}

TEST_F(FrmJukeboxTest, ShippedTagReadersFolderIsStoredAsTheDefault)
{
    // A settings file written where the program used to live names the shipped folder of that place.
    window_->SetTagReadersFolder(platform::TagPluginsFolder() + "/");
    // The shipped folder, even with a trailing slash, is stored as an empty string, so a settings
    // file keeps meaning "the shipped folder" wherever the program lives.
    EXPECT_EQ(window_->StoredTagReadersFolder(), "");
    window_->SavePreferences();
    const TIniFile ini(window_->GetSettingsFile());
    EXPECT_EQ(ini.ReadString("Paths", "TagReaders", "?"), "");
    Restart();
    window_->LoadPreferences();
    // The empty stored value loads as the shipped folder, and the tagger loader is pointed at it
    // as well.
    EXPECT_EQ(window_->GetTagReadersFolder(), platform::TagPluginsFolder());
    EXPECT_EQ(TaggerLoader().PluginFolder(), platform::TagPluginsFolder());
}

TEST_F(FrmJukeboxTest, StartupLoadsTheLibraryThenReadsItsSettingsAndAutoPlays)
{
    // A queue left by the previous run.
    window_->GetJukebox().Queue().Add(Song("left").release());
    // This is true as soon as Add returns, because the library auto-saves its queue.
    ASSERT_TRUE(platform::FileExists(window_->GetJukebox().GetQueueFileName()));
    {
        TIniFile ini(window_->GetSettingsFile());
        ini.WriteBool("Preferences", "AutoPlay", true);
        // Tips are turned off so no tip dialog joins the start-up.
        ini.WriteBool("Preferences", "ShowTipsAtStartup", false);
        ini.UpdateFile();
    }
    Restart();
    window_->LoadPreferences();
    // The log and call list are cleared after LoadPreferences, so only the steps taken by Startup
    // are checked.
    Window().log.clear();
    Player().Calls.clear();
    window_->Startup();

    EXPECT_EQ(window_->GetJukebox().Queue().GetCount(), 1);
    const std::vector<std::string>& log = Window().log;
    ASSERT_GE(log.size(), 4u);
    // Only the first two and last two entries are fixed; the entries in between may vary.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2),
              (std::vector<std::string>{"StackerChanged", "PlaybackStarted nil"}))
        << "the now-playing display starts empty";
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"StackerChanged", "PlayerStateChanged 0"}));
    ASSERT_FALSE(Player().Calls.empty());
    // Play must be the last player call made by Startup when AutoPlay is set.
    EXPECT_EQ(Player().Calls.back(), "Play") << "auto play comes last";
}

TEST_F(FrmJukeboxTest, DamagedLibraryFilesAreNamedAtStartAndKept)
{
    window_->GetJukebox().Queue().Add(Song("left").release());
    const std::string queue = window_->GetJukebox().GetQueueFileName();
    // The first 20 bytes of the saved queue file, used to simulate a file cut short.
    const std::string cut = TempDir::Read(queue).substr(0, 20);
    Restart();
    // The short contents are written after Restart, so they are what the new window finds on disk
    // at Startup.
    std::ofstream(queue, std::ios::binary | std::ios::trunc) << cut;
    window_->LoadPreferences();
    window_->Startup();
    ASSERT_EQ(prompts_.boxes.size(), 1u);
    // One box names every unreadable file, each one after a "\r".
    EXPECT_EQ(prompts_.boxes[0].text,
              "These library files could not be read in full; they are kept as they are on "
              "disk until the library is saved again:\r" +
                  queue);
    window_->close();
    // Closing must not rewrite the damaged file; its cut contents stay as they were.
    EXPECT_EQ(TempDir::Read(queue), cut);
}

TEST_F(FrmJukeboxTest, PlayerEventsReachTheJukeboxUntilClosing)
{
    window_->LoadPreferences();
    window_->GetJukebox().Queue().Add(Song("one").release());
    // Adding to the queue makes the player prepare that song straight away.
    ASSERT_NE(Player().PreparedTag(), nullptr);
    EXPECT_EQ(Player().PreparedTag()->Filename(), "/music/one.wav");
    // Starting the prepared song moves it from the queue to the history.
    Player().StartPrepared();
    EXPECT_EQ(window_->GetJukebox().Queue().GetCount(), 0) << "the started song left the queue";
    EXPECT_EQ(window_->GetJukebox().History().GetCount(), 1);

    // A start the jukebox cannot save (history.txt cannot be written) is told after every window has
    // shown the song.
    const std::string history = window_->GetJukebox().GetHistoryFileName();
    std::filesystem::remove(history);
    // Turns the history path into a directory, so the history file cannot be written.
    std::filesystem::create_directories(history + "/blocked");
    window_->GetJukebox().Queue().Add(Song("full").release());
    Window().log.clear();
    // The file error comes out of StartPrepared, yet the log shows the window was told about the
    // song before that happened.
    EXPECT_THROW(Player().StartPrepared(), EFileError);
    ASSERT_FALSE(Window().log.empty());
    EXPECT_EQ(Window().log.back(), "PlaybackStarted /music/full.wav");

    window_->GetJukebox().Queue().Add(Song("two").release());
    window_->close();
    ASSERT_TRUE(window_->Closing());
    // next starts non-null, so a null result proves OnGetNextTagger cleared it.
    const auto dummy = Song("dummy");
    const TaudioTag* next = dummy.get();
    Player().Events()->OnGetNextTagger(&Player(), next);
    EXPECT_EQ(next, nullptr) << "no song while closing";
    Window().log.clear();
    // Once closing, player state changes no longer reach the window's handlers, so nothing is
    // logged.
    Player().Events()->OnStateChange(&Player(), mpsPlaying);
    EXPECT_TRUE(Window().log.empty());
}

TEST_F(FrmJukeboxTest, CloseSavesThenShutsThePlayerDown)
{
    window_->LoadPreferences();
    window_->Startup();
    Player().Calls.clear();
    bool closed = false;
    window_->OnClosed = [&](TfrmJukebox*) { closed = true; };
    window_->close();
    EXPECT_TRUE(closed);
    const auto& calls = Player().Calls;
    // The two finds give the positions of the two calls, so EXPECT_LT checks that the player's
    // settings are saved before it is uninitialised.
    const auto save = std::find(calls.begin(), calls.end(), "SaveSettings Player");
    const auto down = std::find(calls.begin(), calls.end(), "Uninitialise");
    ASSERT_NE(save, calls.end());
    ASSERT_NE(down, calls.end());
    EXPECT_LT(save, down);
    EXPECT_TRUE(platform::FileExists(window_->GetSettingsFile()));
    EXPECT_TRUE(saveFailures_.empty());
}

TEST_F(FrmJukeboxTest, ReadOnlySettingsFileIsToldOnceAndTheCloseStillEnds)
{
    window_->LoadPreferences();
    window_->Startup();
    const std::string file = window_->GetSettingsFile();
    {
        TIniFile ini(file);
        // A known value is saved so the test can see that the failed save left the file alone.
        ini.WriteString("Preferences", "AutoPlay", "1");
        ini.UpdateFile();
    }
    ::chmod(file.c_str(), 0444);
    bool closed = false;
    window_->OnClosed = [&](TfrmJukebox*) { closed = true; };
    window_->close();
    ::chmod(file.c_str(), 0644);

    EXPECT_TRUE(closed);
    // The failed write is reported exactly once, and the close still finishes.
    EXPECT_EQ(saveFailures_.size(), 1u);
    EXPECT_EQ(Player().CountCalls("Uninitialise"), 1u);
    EXPECT_EQ(TIniFile(file).ReadString("Preferences", "AutoPlay", ""), "1") << "the file stays as it was";
    // The default "none" comes back, proving none of the window's keys were written.
    EXPECT_EQ(TIniFile(file).ReadString("Preferences", "ShowTimeRemaining", "none"), "none");
}

TEST_F(FrmJukeboxTest, CloseWaitsForALongOperation)
{
    window_->LoadPreferences();
    {
        // While this scope holds the busy guard, CloseFromSystem must not close the window.
        const TbusyGuard::TScope busy(window_->Busy());
        window_->CloseFromSystem();
        EXPECT_FALSE(window_->Closing());
    }
    // Even after the guard is released, the close waits to be run from the event loop.
    EXPECT_FALSE(window_->Closing()) << "runs from the event loop";
    QApplication::processEvents();
    EXPECT_TRUE(window_->Closing());
    EXPECT_EQ(Player().CountCalls("Uninitialise"), 1u);
    window_->close();
    // The close step runs once, so a second close() does not uninitialise the player again.
    EXPECT_EQ(Player().CountCalls("Uninitialise"), 1u) << "the close step runs once";
}

TEST_F(FrmJukeboxTest, StartupTipDoesNotHoldUpAutoPlay)
{
    {
        TIniFile ini(window_->GetSettingsFile());
        ini.WriteBool("Preferences", "AutoPlay", true);
        ini.UpdateFile();
    }
    Restart();
    window_->LoadPreferences();
    ASSERT_TRUE(window_->GetShowTipsAtStartup());
    window_->Startup();
    // Play has already been called before the event loop runs, so the tip never delays auto play.
    EXPECT_EQ(Player().CountCalls("Play"), 1u);
    QApplication::processEvents();
    ASSERT_NE(window_->StartupTip(), nullptr) << "the tip of the day comes up after the start-up step";
    EXPECT_EQ(window_->TipDialog().Tips().Count(), 11);
    // Rejecting the tip dialog leaves show-tips-at-startup on.
    window_->StartupTip()->reject();
    EXPECT_TRUE(window_->GetShowTipsAtStartup());
}

TEST_F(FrmJukeboxTest, CloseBeforeTheSettingsWereReadKeepsTheFile)
{
    {
        TIniFile ini(window_->GetSettingsFile());
        ini.WriteBool("Preferences", "AutoPlay", true);
        ini.UpdateFile();
    }
    // LoadPreferences was never called before this close.
    window_->CloseFromSystem();
    EXPECT_TRUE(window_->Closing());
    EXPECT_EQ(Player().CountCalls("Uninitialise"), 1u);
    const TIniFile ini(window_->GetSettingsFile());
    // The file still holds only the key written above, so nothing was saved over it.
    EXPECT_EQ(Keys(ini, "Preferences"), std::vector<std::string>{"AutoPlay"}) << "nothing written over it";
}
