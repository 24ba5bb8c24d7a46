/*
 * Drives the song search dialog over a generated library, using typed keys, the on-screen keyboard
 * and mouse clicks, and checks the lines it lists and the song it answers. The fixture generates
 * 400 songs before each test and points a test host at them. Search queues a step with WhenModal
 * so that the step runs once SearchSong's modal dialog is up, then returns SearchSong's answer.
 * Tests that build a TfrmSongSearch directly call SetJukebox before show and read the list through
 * the dialog's accessors. Every test resets the shared keyboard first and checks at teardown that
 * the keyboard form has no parent widget left.
 */
#include "app/dialogs/frmsongsearch.h"
#include "app/dialogs/songsearchhost.h"
#include "app/keyboard/frmkeyboard.h"
#include "controls/keyboardcontrol.h"
#include "controls/orvanebutton.h"
#include "core/groupings/audiotagartistlist.h"
#include "core/songs/audiotaglist.h"
#include "platform/qtstring.h"
#include "support/generatedlibrary.h"
#include "support/guievents.h"
#include "support/sharedkeyboard.h"
#include "support/testsongs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <functional>
#include <set>

namespace {

// Host whose library and window are plain fields; both start null, the fixture sets library, and
// window stays null unless a test sets it.
struct TtestSearchHost : TsongSearchHost
{
    const TcustomJukeboxList* SearchLibrary() const override { return library; }
    QWidget* HostWindow() const override { return window; }

    const TcustomJukeboxList* library = nullptr;
    QWidget* window = nullptr;
};

// Reads the shown text of column 0 for every row in row order, so tests compare what the list
// displays rather than the result objects.
QStringList Lines(const QListView* list)
{
    QStringList lines;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        lines.append(list->model()->index(i, 0).data().toString());
    return lines;
}

void ClickButton(QWidget* form, const char* name)
{
    QTest::mouseClick(form->findChild<TorvaneButton*>(name), Qt::LeftButton);
}

// Clicks the centre of the first key on the shared keyboard whose caption matches exactly; an
// unknown caption records a failure and clicks nothing.
void ClickKey(const QString& caption)
{
    TkeyboardControl* keyboard = GetKeyboardForm()->Keyboard();
    for (const TkeyboardKey& key : keyboard->Keys())
        if (key.Caption == caption) {
            QTest::mouseClick(keyboard, Qt::LeftButton, {}, key.Rect.center());
            QCoreApplication::processEvents(); // the typed key arrives, as between two touches
            return;
        }
    ADD_FAILURE() << "no key " << platform::FromQString(caption);
}

// Clicks the viewport at the centre of the row's rectangle, the way a user picks a line, rather
// than setting the selection directly.
void ClickLine(QListView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

struct SongSearch : ::testing::Test
{
    // The library is generated in the constructor, before SetUp, so every test starts from 400
    // songs by 30 artists on 40 albums.
    SongSearch()
    {
        TlibraryShape shape;
        shape.Songs = 400;
        shape.Artists = 30;
        shape.Albums = 40;
        library.Generate(shape);
        host.library = &library;
    }

    void SetUp() override { ResetSharedKeyboard(); }
    // Each test must leave the shared keyboard form without a parent.
    void TearDown() override { EXPECT_EQ(GetKeyboardForm()->parentWidget(), nullptr); }

    // Runs step on the search inside SearchSong's modal loop; SearchSong's answer.
    const TaudioTag* Search(std::function<void(TfrmSongSearch*)> step, bool useKeyboard = false)
    {
        // WhenModal must be queued before SearchSong, because SearchSong blocks in its modal loop
        // until the step closes the dialog.
        WhenModal([step = std::move(step)](QWidget* shown) {
            auto* search = qobject_cast<TfrmSongSearch*>(shown);
            // If some other widget came up, it is closed so the modal loop ends and the test fails
            // instead of hanging.
            if (search == nullptr) {
                ADD_FAILURE() << "the song search is not up";
                shown->close();
                return;
            }
            step(search);
        });
        // 330 and 108 are the size the keyboard form is given;
        // TypedOnTheScreenKeyboardAndChosenByTouch checks QSize(330, 108).
        return SearchSong(&host, 330, 108, useKeyboard);
    }

    TgeneratedLibrary library;
    TtestSearchHost host;
};

} // namespace

TEST_F(SongSearch, TitleModeListsEachMatchOnceAsTitleThenArtist)
{
    // Another file with the same artist and title must not give a second line.
    const TaudioTag* known = library.GlobalList().GetItem(17);
    // The twin has the same artist and title but its own file name, so only its file tells it
    // apart.
    auto twin = Song(known->Artist(), known->Title());
    twin->SetFilename("/elsewhere/twin.mp3");
    library.GlobalList().Add(twin.release());
    // Takes three characters starting at the title's second and lowercases them, so the match is
    // case-insensitive and inside the title; for example "Harbour" gives "arb".
    const QString wanted = platform::ToQString(known->Title()).mid(1, 3).toLower();

    TfrmSongSearch search;
    search.SetJukebox(&host);
    search.show();
    QTest::keyClicks(search.SearchEdit(), wanted);
    // Upper-casing the "title - artist" lines in a set merges the twin and any case variants into
    // one entry, so the size check proves that each match is listed once.
    std::set<QString> expected;
    for (int i = 0; i < library.GlobalList().GetCount(); ++i) {
        const TaudioTag* song = library.GlobalList().GetItem(i);
        if (platform::ToQString(song->Title()).contains(wanted, Qt::CaseInsensitive))
            expected.insert(platform::ToQString(song->Title() + " - " + song->Artist()).toUpper());
    }
    const QStringList lines = Lines(search.TrackList());
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), expected.size());
    EXPECT_TRUE(lines.contains(platform::ToQString(known->Title() + " - " + known->Artist())));
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(expected.count(lines[i].toUpper()), 1u) << platform::FromQString(lines[i]);
        const TaudioTag* song = search.Results().Objects(i);
        EXPECT_EQ(platform::ToQString(song->Title() + " - " + song->Artist()), lines[i]);
        // Strictly ascending without regard to case, which also rules out two lines that differ
        // only in case.
        EXPECT_TRUE(i == 0 || QString::compare(lines[i - 1], lines[i], Qt::CaseInsensitive) < 0);
    }
    search.SearchEdit()->clear();
    EXPECT_EQ(search.TrackList()->model()->rowCount(), 0);
}

TEST_F(SongSearch, KeysTypedFasterThanASearchSearchOnceForTheLastText)
{
    TfrmSongSearch search;
    search.SetJukebox(&host);
    search.show();
    // The model is looked up by the list's object name, lbTracks.
    const auto* shown = search.findChild<QListView*>("lbTracks")->model();
    QTest::keyClicks(search.SearchEdit(), "a");
    QCoreApplication::processEvents();
    const int afterOneKey = shown->rowCount();
    EXPECT_GT(afterOneKey, 0);
    // A burst of keys arriving before the events are through: nothing is searched until they are.
    QTest::keyClicks(search.SearchEdit(), "xq");
    EXPECT_TRUE(search.SearchDue());
    EXPECT_EQ(shown->rowCount(), afterOneKey);
    QCoreApplication::processEvents();
    EXPECT_FALSE(search.SearchDue());
    EXPECT_EQ(shown->rowCount(), 0); // no title holds "axq"
    // setText queues a search; reading Results runs it at once, without processEvents.
    search.SearchEdit()->setText("e");
    const int found = search.Results().Count(); // reading the results runs the search due
    EXPECT_GT(found, 0);
    EXPECT_EQ(shown->rowCount(), found);
}

TEST_F(SongSearch, ArtistModeListsTheArtistsSongsAndSwitchingEmptiesTheSearch)
{
    TfrmSongSearch search;
    search.SetJukebox(&host);
    search.show();
    auto* mode = search.findChild<TorvaneButton*>("obtnSearchMode");
    QTest::keyClicks(search.SearchEdit(), "a");
    // Switching to artist mode clears the typed text and the list before any search runs.
    ClickButton(&search, "obtnSearchMode");
    EXPECT_EQ(mode->Caption(), "by Artist");
    EXPECT_TRUE(search.SearchEdit()->text().isEmpty());
    EXPECT_EQ(search.TrackList()->model()->rowCount(), 0);

    const TaudioTagList* artist = library.Artists().GetItem(3);
    QTest::keyClicks(search.SearchEdit(), platform::ToQString(artist->Title()).toLower());
    int found = 0;
    for (int i = 0; i < search.Results().Count(); ++i)
        found += search.Results().Objects(i)->Artist() == artist->Title();
    EXPECT_EQ(found, artist->GetCount());
    // In artist mode a line reads artist first, then title.
    EXPECT_TRUE(Lines(search.TrackList())
                    .contains(platform::ToQString(artist->Title() + " - " + artist->GetItem(0)->Title())));

    ClickButton(&search, "obtnSearchMode");
    EXPECT_EQ(mode->Caption(), "by Title");
    EXPECT_EQ(search.TrackList()->model()->rowCount(), 0);
}

TEST_F(SongSearch, ARebuildWhileOpenLetsTheLinesGoAndTheNextKeySearchesTheNewSongs)
{
    TfrmSongSearch search;
    search.SetJukebox(&host);
    search.show();
    QTest::keyClicks(search.SearchEdit(), "a");
    ClickLine(search.TrackList(), 1);
    ASSERT_NE(search.SelectedSong(), nullptr);
    ASSERT_GT(search.Results().Count(), 1);

    TlibraryShape shape;
    shape.Songs = 60;
    shape.Artists = 6;
    shape.Albums = 6;
    library.Generate(shape, 9); // every song freed and others made
    // After the rebuild the dialog holds no selection and no results, so nothing points at the
    // freed songs.
    EXPECT_EQ(search.SelectedSong(), nullptr);
    EXPECT_EQ(search.Results().Count(), 0);
    EXPECT_EQ(search.TrackList()->model()->rowCount(), 0);
    // Painting right after the rebuild must not reach the freed songs.
    search.repaint();

    // The next keys search again, and every result must belong to the new global list.
    QTest::keyClick(search.SearchEdit(), Qt::Key_Backspace);
    QTest::keyClicks(search.SearchEdit(), "e");
    ASSERT_GT(search.Results().Count(), 0);
    for (const auto& line : search.Results())
        EXPECT_GE(library.GlobalList().IndexOf(line.object), 0) << line.text;
}

TEST_F(SongSearch, EnterOrADoubleClickAnswersTheSelectedSong)
{
    const TaudioTag* chosen = nullptr;
    const TaudioTag* answered = Search([&](TfrmSongSearch* search) {
        QTest::keyClicks(search->SearchEdit(), "a");
        ClickLine(search->TrackList(), 2);
        chosen = search->SelectedSong();
        // The release of the Enter that opened the search does not close it; the next press does.
        QTest::keyRelease(search->SearchEdit(), Qt::Key_Return);
        EXPECT_TRUE(search->isVisible());
        QTest::keyPress(search->SearchEdit(), Qt::Key_Return);
    });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(answered, chosen) << "the library's own song; the caller queues a copy";
    // The answer is the library's own entry, found by IndexOf in the global list.
    EXPECT_GE(library.GlobalList().IndexOf(answered), 0);

    // OK without a line and Cancel with one answer no song; a double click closes with its line's.
    EXPECT_EQ(Search([](TfrmSongSearch* search) {
                  QTest::keyClicks(search->SearchEdit(), "a");
                  ClickButton(search, "obtnOK");
              }),
              nullptr);
    EXPECT_EQ(Search([](TfrmSongSearch* search) {
                  QTest::keyClicks(search->SearchEdit(), "a");
                  ClickLine(search->TrackList(), 0);
                  ClickButton(search, "obtnCancel");
              }),
              nullptr);
    answered = Search([&](TfrmSongSearch* search) {
        QTest::keyClicks(search->SearchEdit(), "e");
        ClickLine(search->TrackList(), 0);
        chosen = search->SelectedSong();
        QTest::mouseDClick(
            search->TrackList()->viewport(), Qt::LeftButton, {},
            search->TrackList()->visualRect(search->TrackList()->model()->index(0, 0)).center());
        // If the dialog is still open, reject ends the modal loop so that Search returns.
        if (search->isVisible()) {
            ADD_FAILURE() << "a double click closes the search";
            search->reject();
        }
    });
    EXPECT_EQ(answered, chosen);
    // A null host gives no dialog and no song.
    EXPECT_EQ(SearchSong(nullptr, 0, 0, false), nullptr);
}

TEST_F(SongSearch, TypedOnTheScreenKeyboardAndChosenByTouch)
{
    const TaudioTag* known = library.GlobalList().GetItem(5);
    const QString title = platform::ToQString(known->Title()).toLower();
    EXPECT_EQ(Search(
                  [&](TfrmSongSearch* search) {
                      // With useKeyboard true the shared keyboard is docked in the dialog and
                      // sized as SearchSong was asked.
                      EXPECT_TRUE(search->KeyboardDocked());
                      EXPECT_EQ(GetKeyboardForm()->size(), QSize(330, 108));
                      // x then Clr empties the field; three title letters follow, and q is typed
                      // then removed with <-, leaving the title's first three letters.
                      ClickKey("x");
                      ClickKey("Clr");
                      for (int i = 0; i < 3; ++i)
                          ClickKey(title.mid(i, 1));
                      ClickKey("q");
                      ClickKey("<-");
                      EXPECT_EQ(search->SearchEdit()->text(), title.left(3));
                      // The row of the known song's "title - artist" line; -1 if the search did
                      // not list it.
                      const int row =
                          int(Lines(search->TrackList())
                                  .indexOf(platform::ToQString(known->Title() + " - " + known->Artist())));
                      ASSERT_GE(row, 0);
                      ClickLine(search->TrackList(), row);
                      ClickButton(search, "obtnOK");
                  },
                  true),
              known);
}

TEST_F(SongSearch, CentredOnTheMainWindowWhereverItIs)
{
    QWidget mainWindow;
    // The main window is placed away from the screen origin, so centring on it differs from
    // centring on the screen.
    mainWindow.setGeometry(300, 200, 1000, 700);
    mainWindow.show();
    host.window = &mainWindow;
    const QPoint centre = mainWindow.frameGeometry().center();
    Search(
        [&](TfrmSongSearch* search) {
            GetKeyboardForm()->obtnBiggerClick(); // a larger window stays centred
            EXPECT_EQ(search->width(), 350);
            // Centres within one pixel of each other, which allows for rounding when an odd size
            // is halved.
            EXPECT_LE((search->frameGeometry().center() - centre).manhattanLength(), 1);
            search->reject();
        },
        true);
}
