// The concrete now-playing window, driven headless through the recording player's events, its commands
// and its settings: the now-playing details of a WAV song read by the shipped plug-in, the count panels,
// the position and volume bars, Move To and the clock.
#include "app/windows/frmmain.h"

#include "controls/daskellabel.h"
#include "controls/digitalclock2.h"
#include "controls/htmllistbox.h"
#include "controls/orvanebutton.h"
#include "controls/orvanescrollbar.h"
#include "controls/qtfont.h"
#include "core/jukebox/localjukebox.h"
#include "core/jukebox/localjukeboxlist.h"
#include "core/plugins/taggerloader.h"
#include "core/songs/audiotag.h"
#include "core/songs/audiotaglist.h"
#include "core/util/orvanexutils.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/qtstring.h"
#include "support/fakedialogs.h"
#include "support/fakeprompts.h"
#include "support/generatedlibrary.h"
#include "support/guievents.h"
#include "support/localtestwindow.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"
#include "support/testmediaplayer.h"
#include "support/wavbytes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A move with the left button held, in the coordinates of w.
void DragTo(QWidget* w, QPoint to)
{
    // For a move, the changed button is NoButton while the held-buttons state is LeftButton, which
    // is how Qt describes a drag. sendEvent delivers it at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

class TtestMainWindow : public TlocalTestWindow<TfrmMain>
{
public:
    // An option counts as forbidden only when a test has put it in locked. Tests fill locked
    // before turning party play on.
    bool PartyPlayOption(TpartyPlayOption option) const override { return locked.count(option) > 0; }

    // Empty by default, so party play forbids nothing until a test adds options.
    std::set<TpartyPlayOption> locked;
};

class FrmMainTest : public ::testing::Test
{
protected:
    void SetUp() override { window_ = CreateMainWindow<TtestMainWindow>(); }
    void TearDown() override
    {
        // The window is destroyed first, and only then is the shared tagger loader released. One
        // test here changes that loader's level and folder.
        window_.reset();
        ReleaseTaggerLoader();
    }

    TtestMainWindow& Window() { return static_cast<TtestMainWindow&>(*window_); }
    TtestMediaPlayer& Player() { return *Window().player; }
    TaudioTagList& Queue() { return Window().GetJukebox().Queue(); }
    // Finds the label by its object name and returns its text as a std::string.
    std::string Text(const char* label) { return platform::FromQString(Window().Label(label)->text()); }

    // With a writer given, settings are written first, and the folder is created so UpdateFile has
    // somewhere to write. Without one, the window loads its defaults.
    void Start(const std::function<void(TIniFile&)>& write = {})
    {
        if (write) {
            TIniFile ini(Window().GetSettingsFile());
            write(ini);
            std::filesystem::create_directories(std::filesystem::path(ini.FileName()).parent_path());
            ini.UpdateFile();
        }
        Window().LoadPreferences();
    }

    // The library filled with generated songs, announced as a load announces it.
    void Fill(int songs)
    {
        // songs songs spread over 4 artists and 6 albums, made by the generated library.
        const TgeneratedLibrary generated({.Songs = songs, .Artists = 4, .Albums = 6}, 1);
        TaudioTagList& global = Window().GetJukeboxList().GlobalList();
        // Every copy goes in between BeginUpdate and EndUpdate, so the window sees one batch
        // change rather than one per song.
        global.BeginUpdate();
        for (const TaudioTag* song : generated.GlobalList().Items())
            global.AddCopy(song);
        global.EndUpdate();
    }

    // Copies the first count library songs into the queue, in library order. Fill must have added
    // at least count songs.
    void QueueSongs(int count)
    {
        const TaudioTagList& global = Window().GetJukeboxList().GlobalList();
        for (int i = 0; i < count; ++i)
            Queue().AddCopy(global.GetItem(i));
    }

    // The queue's filenames in order, used to compare orders before and after a move.
    std::vector<std::string> QueueFiles()
    {
        std::vector<std::string> files;
        for (const TaudioTag* song : Queue().Items())
            files.push_back(song->Filename());
        return files;
    }

    TempDir home_;
    ScopedEnv homeEnv_{"ORVANE_HOME", home_.Path() + "/"};
    // Holds the WAV files that tests write.
    TempDir music_;
    TfakePrompts prompts_;
    TfakeDialogs dialogs_;
    TmainWindowPtr window_;
};

} // namespace

TEST_F(FrmMainTest, APlayingWavSongFillsTheNowPlayingDetailsAndNoSongEmptiesThem)
{
    Start();
    // Sets the loader's support level and plug-in folder, so the shipped WAV reader fills the tag.
    TaggerLoader().SetSupportLevel(2);
    TaggerLoader().SetPluginFolder(platform::TagPluginsFolder());
    ASSERT_GE(TaggerLoader().GetCount(), 1) << "the shipped WAV reader";
    // A 44100 Hz, 2-channel, 16-bit file of 44100*3 frames: 132300 / 44100 = 3 seconds, shown as
    // "0:03", with "Stereo" and "44.1kHz".
    const std::string file = music_.Write("Band/First/Opening.wav", wavbytes::Pcm(44100, 2, 16, 44100 * 3));
    TaudioTagList songs;
    songs.SetOwnsObjects(true);
    const TaudioTag* song = songs.AddFile(file);
    ASSERT_NE(song, nullptr);

    Player().DoPlaybackStart(song);
    EXPECT_EQ(Text("lblTrack"), song->Title());
    EXPECT_EQ(Text("lblArtist"), song->Artist());
    EXPECT_EQ(Text("lblDuration"), "0:03");
    EXPECT_EQ(Text("lblMode"), "Stereo");
    // The bitrate is taken from the tag the reader filled, with "kbps" after it.
    EXPECT_EQ(Text("lblBitrate"), std::to_string(song->BitRate()) + "kbps");
    EXPECT_EQ(Text("lblSampleRate"), "44.1kHz");
    EXPECT_EQ(Text("lblFileType"), "WAV");

    // A null song must clear all eight now-playing labels.
    Player().DoPlaybackStart(nullptr);
    for (const char* label : {"lblTrack", "lblArtist", "lblAlbum", "lblDuration", "lblMode", "lblBitrate",
                              "lblSampleRate", "lblFileType"})
        EXPECT_EQ(Text(label), "") << label;
}

TEST_F(FrmMainTest, TheCountPanelsFollowTheLibraryTheQueueAndTheActivePlaylist)
{
    Start();
    EXPECT_EQ(Text("lblActiveList"), "[none]");
    // Each label takes its font from the "Other" set by its tag, and follows the set's changes.
    TtagFonts& fonts = Window().OtherFonts();
    TFontDesc values = fonts.AlbumFont();
    values.Size += 3;
    fonts.SetFont(TtagFonts::fkAlbum, values);
    // Enlarging the album font by 3 points changes the queue count label, which follows the album
    // font.
    EXPECT_EQ(Window().Label("lblQueueCount")->font(), ToQFont(values));
    EXPECT_EQ(Window().Label("lblTrack")->font(), ToQFont(fonts.TitleFont()));
    EXPECT_EQ(Window().Label("lblTrack")->FontColor(), fonts.TitleFont().Color);
    Fill(60);
    const TcustomJukeboxList& library = Window().GetJukeboxList();
    EXPECT_EQ(Text("lblGlobalCount"), "60");
    EXPECT_EQ(Text("lblGlobalDuration"), SecondsToHMS(library.GlobalList().TotalDuration()));
    EXPECT_EQ(Text("lblArtistCount"), std::to_string(library.Artists().Count()));
    EXPECT_EQ(Text("lblAlbumCount"), std::to_string(library.Albums().Count()));

    QueueSongs(3);
    EXPECT_EQ(Text("lblQueueCount"), "3");
    EXPECT_EQ(Text("lblQueueDuration"), SecondsToMS(static_cast<int>(Queue().TotalDuration())));
    // Removing one queued song must bring the count from 3 down to 2.
    Queue().Delete(0);
    EXPECT_EQ(Text("lblQueueCount"), "2");

    auto* party = new TaudioTagList;
    party->SetTitle("Party Mix");
    for (int i = 0; i < 4; ++i)
        party->AddCopy(library.GlobalList().GetItem(i));
    Window().GetJukeboxList().Playlists().Add(party);
    // Making the list active fills the playlist panels with its title, its count of 4 and its
    // total length.
    Window().GetJukebox().SetActivePreloadedList(party);
    EXPECT_EQ(Text("lblActiveList"), "Party Mix");
    EXPECT_EQ(Text("lblPlaylistCount"), "4");
    EXPECT_EQ(Text("lblPlaylistDuration"), SecondsToHMS(party->TotalDuration()));
    Window().GetJukebox().SetActivePreloadedList(nullptr);
    EXPECT_EQ(Text("lblActiveList"), "[none]");
    EXPECT_EQ(Text("lblPlaylistCount"), "0");
    // With no active list, the panels show "[none]", 0 and a zero time.
    EXPECT_EQ(Text("lblPlaylistDuration"), "0:00:00");
}

TEST_F(FrmMainTest, ThePositionBarFollowsThePlayerAndSeeksThroughTheGate)
{
    Start();
    TorvaneScrollBar& bar = *Window().TrackPositionBar();
    // A position of 65000 in a length of 200000 sets the bar to those values. 200000 / 1000 = 200
    // seconds, shown as "3:20".
    Player().DoTimeChange(65'000, 200'000);
    EXPECT_EQ(bar.Max(), 200'000);
    EXPECT_EQ(bar.Value(), 65'000);
    EXPECT_EQ(Text("lblDuration"), "3:20");
    EXPECT_EQ(Player().CountCalls("SetPosition 65000"), 0u) << "following the player is no seek";

    // A value set on the bar from outside the player's updates must send exactly one seek.
    bar.SetValue(120'000);
    EXPECT_EQ(Player().CountCalls("SetPosition 120000"), 1u);

    // A length the player does not know gives the least range, never a negative one.
    Player().DoTimeChange(5'000, 0xFFFFFFFFu);
    // For the unknown length 0xFFFFFFFF, the range is 1 and the value 0, so the bar never gets a
    // negative or empty range.
    EXPECT_EQ(bar.Max(), 1);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(Text("lblDuration"), "0:00");

    Player().DoTimeChange(65'000, 200'000);
    // Stopping puts the bar back to 0.
    Player().DoStateChange(mpsStopped);
    EXPECT_EQ(bar.Value(), 0);

    // Party play forbidding track searching leaves the song where it was.
    Window().locked = {TpartyPlayOption::TrackSearching};
    Window().SetPartyPlayEnabled(true);
    EXPECT_FALSE(bar.isEnabled());
    // With track searching forbidden, the bar is disabled and setting its value sends no seek.
    bar.SetValue(30'000);
    EXPECT_EQ(Player().CountCalls("SetPosition 30000"), 0u);
}

TEST_F(FrmMainTest, TheVolumeBarIsLoudestAtTheTopMovesEveryWayAndPartyPlayDisablesBothBars)
{
    Start();
    TorvaneScrollBar& volume = *Window().VolumeBar();
    EXPECT_EQ(volume.Max(), 255);
    Player().DoVolumeChange(200);
    // The bar is inverted against the player: 255 - 200 = 55, so the loudest volume sits at the
    // top.
    EXPECT_EQ(volume.Value(), 55);
    // Arrows held, the thumb dragged and the wheel each lower and raise the volume.
    const QPoint at(volume.width() / 2, 4);
    // One press, one repeat tick and a release make a single step. Here that step is 1, as in 200
    // to 199.
    const auto hold = [&volume, at](QWidget* part) {
        QTest::mousePress(part, Qt::LeftButton, {}, at);
        volume.RepeatTick();
        QTest::mouseRelease(part, Qt::LeftButton, {}, at);
    };
    hold(volume.DownButton());
    EXPECT_EQ(Player().Volume, 199);
    hold(volume.UpButton());
    EXPECT_EQ(Player().Volume, 200);
    for (const int pixels : {3, -6}) {
        const int before = Player().Volume;
        QTest::mousePress(volume.Thumb(), Qt::LeftButton, {}, at);
        DragTo(volume.Thumb(), at + QPoint(0, pixels));
        QTest::mouseRelease(volume.Thumb(), Qt::LeftButton, {}, at + QPoint(0, pixels));
        // The macro splits this into two values: whether the volume fell, and whether the drag
        // went down. A 3-pixel drag down must lower the volume, and a 6-pixel drag up must raise
        // it.
        EXPECT_EQ(Player().Volume<before, pixels> 0) << pixels;
    }
    Player().DoVolumeChange(200);
    Wheel(&volume, -120);
    EXPECT_LT(Player().Volume, 200);
    Wheel(&volume, 120);
    // One wheel notch down and one up must bring the volume back to exactly 200.
    EXPECT_EQ(Player().Volume, 200);
    volume.SetValue(0);
    // The top of the bar, value 0, is the loudest, 255. Value 255 gives silence, 0.
    EXPECT_EQ(Player().Volume, 255);
    volume.SetValue(255);
    EXPECT_EQ(Player().Volume, 0);

    Window().SetPartyPlayEnabled(true);
    EXPECT_FALSE(volume.isEnabled());
    EXPECT_FALSE(Window().TrackPositionBar()->isEnabled());
    Wheel(&volume, 120);
    // With party play on, the wheel leaves the volume where it was.
    EXPECT_EQ(Player().Volume, 0);
    Window().SetPartyPlayEnabled(false);
    EXPECT_TRUE(volume.isEnabled());
    EXPECT_TRUE(Window().TrackPositionBar()->isEnabled());
}

TEST_F(FrmMainTest, MoveToTakesTheSelectedEntryWhereThePopupSays)
{
    Start();
    Fill(20);
    ThtmlListBox& list = *Window().QueueList();
    QueueSongs(1);
    list.SetItemIndex(0);
    list.SetSelected(0, true);
    Window().actnQueueMoveTo->trigger();
    // With a single entry there is no other place to move it to, so no dialog is shown.
    EXPECT_TRUE(dialogs_.asked.empty()) << "one entry has nowhere to go";

    // The queue now holds five entries, so the positions run from 0 to 4.
    QueueSongs(4);
    std::vector<std::string> order = QueueFiles();
    list.clearSelection();
    Window().actnQueueMoveTo->trigger();
    EXPECT_TRUE(dialogs_.asked.empty()) << "nothing selected";

    list.SetItemIndex(2);
    list.SetSelected(2, true);
    // The answer the fake dialog gives: move the entry to position 0.
    dialogs_.queuePositionAnswers.push_back(0);
    // The button runs the command, as the menu does.
    TorvaneButton* button = Window().QueueMoveToButton();
    const QPoint centre = button->rect().center();
    // A press and a release sent straight to the button. The release carries no held buttons, as a
    // real click would.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].kind, "queue position");
    // The dialog's detail begins with the range 0..4 and the current position 2.
    EXPECT_EQ(dialogs_.asked[0].detail.substr(0, 7), "0..4 2 ");
    // Moves entry 2 to the front: [a,b,c,d,e] becomes [c,a,b,d,e].
    std::rotate(order.begin(), order.begin() + 2, order.begin() + 3);
    EXPECT_EQ(QueueFiles(), order);
    // The moved entry stays selected at its new place.
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_TRUE(list.Selected(0));

    // Party play with the queue controls disabled does not even ask.
    Window().locked = {TpartyPlayOption::QueueControls};
    Window().SetPartyPlayEnabled(true);
    list.SetItemIndex(3);
    list.SetSelected(3, true);
    // With queue controls locked, the command returns before asking, so the dialog count stays at
    // 1.
    Window().QueueMoveTo();
    EXPECT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(QueueFiles(), order);
}

TEST_F(FrmMainTest, TheClockStyleIsTwoValuedAndTheViewSettingsRoundTrip)
{
    // A stored style of 7 comes up as 12-hour.
    Start([](TIniFile& ini) { ini.WriteInteger("General", "ClockStyle", 7); });
    TdigitalClock2& clock = *Window().Clock();
    EXPECT_EQ(clock.ClockStyle(), TclockStyle::cs12hr);
    // A click switches the clock to 24-hour, which is saved as 1.
    clock.OnClick(&clock);
    EXPECT_EQ(clock.ClockStyle(), TclockStyle::cs24hr);

    Window().SetQueueControlsVisible(false);
    Window().SetShowCoverArt(false);
    Window().SetShowDetailsWhenCoverPresent(false);
    TIniFile ini(Window().GetSettingsFile());
    Window().SaveSettings(ini);
    ini.UpdateFile();
    EXPECT_EQ(ini.ReadInteger("General", "ClockStyle", -1), 1);
    EXPECT_FALSE(ini.ReadBool("QueueControls", "Visible", true));
    EXPECT_FALSE(ini.ReadBool("Preferences", "ShowCoverArt", true));
    // Never set in this test, so the saved value is the default, true.
    EXPECT_TRUE(ini.ReadBool("Preferences", "ShowQueueDetails", false));
    EXPECT_FALSE(ini.ReadBool("Preferences", "ShowDetailsWhenCoverPresent", true));

    // The first window is destroyed before the second is made, and the new one reads the file
    // saved just above.
    window_.reset();
    window_ = CreateMainWindow<TtestMainWindow>();
    Start();
    EXPECT_EQ(Window().Clock()->ClockStyle(), TclockStyle::cs24hr);
    EXPECT_FALSE(Window().GetQueueControlsVisible());
    // The View menu check mark follows the restored value.
    EXPECT_FALSE(Window().actnViewQueueControls->isChecked());
    EXPECT_FALSE(Window().GetShowCoverArt());
    EXPECT_TRUE(Window().GetShowQueueDetails());
    EXPECT_FALSE(Window().GetShowDetailsWhenCoverPresent());
}

TEST_F(FrmMainTest, ALongSongTitleNeverWidensTheWindowNorSqueezesTheQueue)
{
    Start([](TIniFile& ini) {
        ini.WriteBool("Geometry", "FullScreen", false);
        ini.WriteInteger("Geometry", "Width", 800);
        ini.WriteInteger("Geometry", "Height", 600);
    });
    Window().show();
    QCoreApplication::processEvents();
    TaudioTag song;
    // A filename, title and artist long enough to overflow any label they are shown in.
    song.SetFilename("/music/" + std::string(226, 'W') + ".wav");
    song.SetTitle(std::string(230, 'W'));
    song.SetArtist(std::string(120, 'M'));
    // Every layout settled, the splitters' panes held to their least sizes.
    const auto play = [&](const TaudioTag* playing) {
        Player().DoPlaybackStart(playing);
        QCoreApplication::processEvents();
        for (QSplitter* splitter : Window().findChildren<QSplitter*>())
            splitter->refresh();
        QCoreApplication::processEvents();
    };
    TaudioTag shortSong;
    shortSong.SetFilename("/music/Short.wav");
    shortSong.SetTitle("Short");
    // The same checks run first windowed and then full screen. Each pass compares against sizes
    // taken with a short title.
    for (const bool fullScreen : {false, true}) {
        Window().SetFullScreen(fullScreen);
        play(&shortSong);
        const QRect bounds = Window().geometry();
        const int queueWidth = Window().QueueList()->width();
        play(&song);
        EXPECT_EQ(Window().geometry(), bounds) << fullScreen;
        EXPECT_EQ(Window().QueueList()->width(), queueWidth) << fullScreen;
        // The label keeps the whole text, even though only part of it fits on screen.
        EXPECT_EQ(Text("lblTrack"), song.Title()) << "the label holds the whole title, cut where it shows";
        for (const char* count : {"lblQueueDuration", "lblPlaylistDuration", "lblGlobalDuration"}) {
            const auto* label = Window().findChild<QWidget*>(QString::fromLatin1(count));
            // Each duration label must be at least as wide as its minimum size hint.
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << count << " stays whole";
        }
        play(nullptr);
    }
    TIniFile ini(Window().GetSettingsFile());
    Window().SaveSettings(ini);
    // The queue details width is saved before and after the long title is shown, and it must be
    // the same both times.
    const int details = ini.ReadInteger("Geometry", "QueueDetailsWidth", -1);
    play(&song);
    Window().SaveSettings(ini);
    EXPECT_EQ(ini.ReadInteger("Geometry", "QueueDetailsWidth", -1), details);
}
