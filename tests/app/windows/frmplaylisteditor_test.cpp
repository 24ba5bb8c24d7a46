// The playlist editor over a generated library held by a local library, wired to the library's events as
// the main window wires it, with the dialogs and boxes answered by the test.
#include "app/dialogs/frmmusicsearch.h"
#include "app/dialogs/frmtaglistrules.h"
#include "app/qt/services/qtpromptservice.h"
#include "app/windows/frmplaylisteditor.h"
#include "app/windows/playlisteditorhost.h"
#include "controls/dragpayload.h"
#include "controls/htmllistbox.h"
#include "controls/htmllistitems.h"
#include "controls/noscrolltreeview.h"
#include "controls/treesinkmodel.h"
#include "core/jukebox/customjukeboxevents.h"
#include "core/jukebox/customjukeboxlistevents.h"
#include "core/jukebox/localjukebox.h"
#include "core/jukebox/localjukeboxlist.h"
#include "core/player/custommediaplayerevents.h"
#include "core/plugins/taggerloader.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/qtstring.h"
#include "support/dragevents.h"
#include "support/fakedialogs.h"
#include "support/fakeprompts.h"
#include "support/generatedlibrary.h"
#include "support/guievents.h"
#include "support/tempdir.h"
#include "support/testmediaplayer.h"
#include "support/wavbytes.h"
#include "testpluginfolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace {

class TtestHost : public TplaylistEditorHost
{
public:
    // The host holds the library by reference, so the library must outlive it; in EditorTest the
    // library member is declared before the host and is therefore destroyed after it.
    explicit TtestHost(TcustomJukeboxList& library) : library_(library) {}
    TcustomJukeboxList* LibraryWithoutCDs() override { return &library_; }
    // Starts as "/playlists"; the editor writes the folder of each file picked in a save or open
    // dialog back through SetPlaylistsFolder, which the tests read from the public field, e.g.
    // dir.Path() after saving road.m3u.
    std::string PlaylistsFolder() const override { return folder; }
    void SetPlaylistsFolder(const std::string& value) override { folder = value; }
    // The three cartridge commands only append a tag to calls, so a test can check which ones the
    // editor issued and in what order.
    void LoadCartridge() override { calls.push_back("load"); }
    void AddCartridge() override { calls.push_back("add"); }
    void SaveCartridge() override { calls.push_back("save"); }
    // No progress window is offered, so the editor always sees nullptr here.
    TfrmProgress* ProgressWindow() const override { return nullptr; }
    // Read from the public flag, which a test sets before hiding and showing the editor so that
    // the lock is picked up on show.
    bool StackerLocked() const override { return stackerLocked; }

    std::string folder = "/playlists";
    bool stackerLocked = false;
    std::vector<std::string> calls;

private:
    TcustomJukeboxList& library_;
};

// Copies the box's item texts in row order; an empty playlist box still yields its one placeholder
// line, e.g. "The Playlist is Empty ...".
std::vector<std::string> Lines(const ThtmlListBox& box)
{
    std::vector<std::string> lines;
    for (int i = 0; i < box.Count(); ++i)
        lines.push_back(box.Items()[i]);
    return lines;
}

// Compares lists by file name in order rather than by pointer, since the editor fills playlists
// with distinct tag objects for the same files.
std::vector<std::string> Files(const TaudioTagList& list)
{
    std::vector<std::string> files;
    for (const TaudioTag* song : list.Items())
        files.push_back(song->Filename());
    return files;
}

// The editor shown, linked to a host over the library and wired to its events as the main window wires it.
class EditorTest : public ::testing::Test
{
protected:
    // Forwards each library, jukebox and player event to the editor the way the main window does,
    // then attaches the events, hands the player to the jukebox and only then links and shows the
    // editor.
    EditorTest()
    {
        library.SetDataFolder(dir.File("Data"));
        // LibraryChanging runs before a reload and RebuildTree after it; the editor relies on this
        // pair to drop its links to old songs before they go and to refill the tree afterwards.
        events.OnGlobalListChanging = [this](TcustomJukeboxList*) { editor.LibraryChanging(); };
        events.OnGlobalListChange = [this](TcustomJukeboxList*) { editor.RebuildTree(); };
        events.OnPlaylistsChange = [this](TcustomJukeboxList*) { editor.PlaylistsChanged(); };
        events.OnPlaylistListChange = [this](TcustomJukeboxList*, TaudioTagList* list) {
            editor.PlaylistListChanged(list);
        };
        jukeboxEvents.OnStackerChange = [this](TcustomJukebox*) { editor.StackerChanged(); };
        jukeboxEvents.OnActivePreloadedListChanged = [this](TcustomJukebox*, TaudioTagList* list) {
            editor.SelectActivePlaylist(list);
        };
        // When the player wants its next song, the jukebox chooses it, so playback follows the
        // active preloaded list.
        playerEvents.OnGetNextTagger = [this](TcustomMediaPlayer*, const TaudioTag*& tag) {
            tag = library.Jukebox()->GetNextTag();
        };
        // As the main window does: a song that starts is taken off its source.
        playerEvents.OnPlaybackStart = [this](TcustomMediaPlayer*, const TaudioTag* tag) {
            library.Jukebox()->SongStarted(tag);
        };
        events.SetJukeboxEvents(&jukeboxEvents);
        events.SetPlayerEvents(&playerEvents);
        library.SetEvents(&events);
        // The jukebox takes ownership of the player; the raw pointer kept here stays valid only as
        // long as the library holds it.
        auto owned = std::make_unique<TtestMediaPlayer>();
        player = owned.get();
        library.Jukebox()->SetPlayer(std::move(owned));

        editor.SetJukebox(&host);
        editor.resize(800, 600);
        editor.show();
    }
    // Runs before the members are destroyed (editor first, as it is declared last), so no library
    // event raised during teardown can reach an editor that is already gone.
    ~EditorTest() override { library.SetEvents(nullptr); }

    // Depth-first, parent before children: returns the first node of the given kind that carries a
    // list, searching a node's subtree before its later siblings, and a null node when none
    // matches. The default parent is the root.
    TtreeNode FindNode(TtreeNodeKind kind, TtreeNode parent = {}) const
    {
        const TtreeSinkModel& model = editor.Model();
        for (int i = 0; i < model.ChildCount(parent); ++i) {
            const TtreeNode child = model.Child(parent, i);
            if (model.Kind(child) == kind && model.Data(child))
                return child;
            // A null result converts to false, so the search goes on to the next sibling.
            if (const TtreeNode found = FindNode(kind, child))
                return found;
        }
        return {};
    }
    // Builds the payload the tree itself would produce when dragging this one node, with the tree
    // as its source.
    std::unique_ptr<TdragPayload> TreeDrag(TtreeNode node) const
    {
        return Payload(editor.Model().mimeData({editor.Model().IndexOf(node)}), editor.Tree());
    }
    // Builds the payload for the box's currently selected rows, with the box as source, as a drag
    // of those lines would.
    std::unique_ptr<TdragPayload> RowsDrag(ThtmlListBox* box) const
    {
        return Payload(box->Items().mimeData(box->selectionModel()->selectedIndexes()), box);
    }
    // A new saved playlist named through the prompt, made the edited list.
    TaudioTagList* NewList(const std::string& name)
    {
        // The fake dialog answers prompts from inputAnswers in order, so the name must be queued
        // before NewPlaylist asks for it; if the prompt is cancelled, EditedList stays nullptr.
        dialogs.inputAnswers.push_back(name);
        editor.NewPlaylist();
        return editor.EditedList();
    }
    TaudioTagList* NewListWithAlbum(const std::string& name)
    {
        TaudioTagList* list = NewList(name);
        const auto payload = TreeDrag(FindNode(tnkAlbum));
        // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
        // functions returning void. The point (5, 5) lies near the top-left corner of the playlist
        // box.
        EXPECT_TRUE(DropAt(*editor.PlaylistBox(), *payload, {5, 5}));
        return list;
    }
    // Panel 0 shows the edited list and where it lives ("List : ..."), panel 1 shows its size
    // ("Count : N").
    std::string Panel(int i) const { return platform::FromQString(editor.Panel(i)->text()); }

    // Members are built in declaration order: events before the library that uses them, and the
    // library before the host and editor that take it by reference. They are destroyed in reverse
    // order.
    TempDir dir;
    TfakeDialogs dialogs;
    TfakePrompts prompts;
    TcustomMediaPlayerEvents playerEvents;
    TcustomJukeboxEvents jukeboxEvents;
    TcustomJukeboxListEvents events;
    TlocalJukeboxList library;
    // Non-owning; the jukebox owns the player.
    TtestMediaPlayer* player = nullptr;
    TtestHost host{library};
    TfrmPlaylistEditor editor{library};
};

// Over generated songs; the tree follows the library's rebuild.
class PlaylistEditor : public EditorTest
{
protected:
    PlaylistEditor()
    {
        // 120 songs spread over 8 artists and 12 albums, enough for several artist and album
        // nodes, each with more than one song line.
        TlibraryShape shape;
        shape.Songs = 120;
        shape.Artists = 8;
        shape.Albums = 12;
        TgeneratedLibrary generated(shape);
        // The tree is filled by the editor's RebuildTree, which is reached through the
        // OnGlobalListChange handler wired in EditorTest.
        library.GlobalList().BeginUpdate();
        for (const TaudioTag* song : generated.GlobalList().Items())
            library.GlobalList().AddCopy(song);
        library.GlobalList().EndUpdate();
    }
};

// Over WAV files read through the program's plug-in, scanned by the media search window.
class PlaylistEditorScan : public EditorTest
{
protected:
    void SetUp() override
    {
        // Exactly one tag plug-in is placed in the temporary folder; the ASSERT stops the test if
        // the loader finds any other count, before any WAV file is written.
        plugins_.AddFile(platform::ShippedFolder() + "TagPlugins/TAG_Pelmora.so", "TAG_Pelmora.so");
        TaggerLoader().SetSupportLevel(2);
        TaggerLoader().SetPluginFolder(plugins_.Path());
        ASSERT_EQ(TaggerLoader().GetCount(), 1);
        // Three songs in two artist folders with one album each, so a scan yields 3 songs and the
        // tree has album nodes to drag.
        for (const char* name : {"Band A/First/One.wav", "Band A/First/Two.wav", "Band B/Second/Three.wav"})
            music.Write(name, wavbytes::Song(200));
    }
    // Pairs with the loader setup done in SetUp.
    void TearDown() override { ReleaseTaggerLoader(); }

    TempDir music;

private:
    TestPluginFolder plugins_;
};

} // namespace

TEST_F(PlaylistEditor, ANewListTakesADraggedAlbumIsSavedAsM3UAndPlaysAsTheActivePlaylist)
{
    // With no list being edited, the box shows its placeholder line and panel 0 says NONE.
    EXPECT_EQ(Lines(*editor.PlaylistBox()), (std::vector<std::string>{"No Playlist Selected ..."}));
    EXPECT_EQ(Panel(0), "List : NONE");
    TaudioTagList* list = NewList("Road Mix");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Title(), "Road Mix");
    EXPECT_TRUE(library.Playlists().Contains(list));
    // The new playlist's name is asked for in a prompt captioned "Rename Playlist".
    EXPECT_EQ(dialogs.asked.back().caption, "Rename Playlist");
    EXPECT_EQ(Lines(*editor.PlaylistBox()), (std::vector<std::string>{"The Playlist is Empty ..."}));
    EXPECT_EQ(Panel(0), "List : Road Mix (playlist collection)");

    const TtreeNode album = FindNode(tnkAlbum);
    ASSERT_FALSE(album.IsNull());
    const TaudioTagList* albumList = editor.Model().Data(album);
    const auto payload = TreeDrag(album);
    ASSERT_NE(payload, nullptr);
    ASSERT_TRUE(DropAt(*editor.PlaylistBox(), *payload, {5, 5}));
    // The dropped album is appended in full and in the album's order.
    ASSERT_EQ(list->Count(), albumList->Count());
    EXPECT_EQ(Files(*list), Files(*albumList));
    // The files are the same, but the tag objects are distinct ones.
    EXPECT_NE(list->GetItem(0), albumList->GetItem(0)); // clones
    EXPECT_EQ(editor.PlaylistBox()->Count(), list->Count());
    EXPECT_EQ(Panel(1), "Count : " + std::to_string(list->Count()));

    const std::string m3u = dir.File("road.m3u");
    // The save answer is queued before the call; the file gets one file name per line, each ending
    // in "\n", and the host's folder becomes the folder of the saved file.
    dialogs.saveAnswers.push_back(m3u);
    editor.SaveToM3U();
    EXPECT_EQ(dialogs.asked.back().detail, "M3U Playlist (*.m3u)|*.m3u");
    std::string expected;
    for (const std::string& file : Files(*list))
        expected += file + "\n";
    EXPECT_EQ(TempDir::Read(m3u), expected);
    EXPECT_EQ(host.folder, dir.Path());

    QComboBox* combo = editor.ActiveCombo();
    // Item 0 stands for no active list; picking a title makes that list the jukebox's active
    // preloaded list.
    ASSERT_EQ(combo->itemText(0), "[none]");
    combo->setCurrentIndex(combo->findText("Road Mix"));
    EXPECT_EQ(library.Jukebox()->ActivePreloadedList(), list);

    // With random play off, songs should start in the list's order; each start goes through the
    // OnPlaybackStart handler.
    library.Jukebox()->SetRandomPlay(false);
    player->PreloadNext();
    std::vector<std::string> played;
    for (int i = 0; i < list->Count(); ++i)
        if (const TaudioTag* song = player->StartPrepared())
            played.push_back(song->Filename());
    EXPECT_EQ(played, Files(*list));
}

TEST_F(PlaylistEditor, TrackCommandsEditTheListAndKeepTheSelection)
{
    TaudioTagList* list = NewListWithAlbum("Tracks");
    ASSERT_GE(list->Count(), 4);
    ThtmlListBox* box = editor.PlaylistBox();
    const std::vector<std::string> before = Files(*list);

    // A current line nobody highlighted: Move Up and Move Down are off and move nothing.
    box->clearSelection();
    box->SetItemIndex(2);
    ASSERT_FALSE(box->Selected(2));
    for (const char* name : {"actnMoveUp", "actnMoveDown"})
        EXPECT_FALSE(editor.Action(name)->isEnabled()) << name;
    editor.MoveUp();
    EXPECT_EQ(Files(*list), before);
    editor.MoveDown();
    EXPECT_EQ(Files(*list), before);

    // Once row 2 is highlighted, moving it up puts it at row 1, and both the current index and the
    // highlight follow it there.
    box->SetSelected(2, true);
    EXPECT_TRUE(editor.Action("actnMoveUp")->isEnabled());
    editor.MoveUp();
    EXPECT_EQ(list->GetItem(1)->Filename(), before[2]);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_TRUE(box->Selected(1));
    editor.MoveDown();
    EXPECT_EQ(Files(*list), before);

    // Several lines go at once; the selection stays at the old index.
    box->clearSelection();
    // Rows 0, 2 and 3 are highlighted with row 2 current. Deleting them from [s0, s1, s2, s3, s4,
    // ...] leaves [s1, s4, ...], and the current index stays at 2 unless the list became shorter.
    for (int row : {0, 2, 3})
        box->SetSelected(row, true);
    box->SetItemIndex(2);
    editor.DeleteTracks();
    std::vector<std::string> left = before;
    left.erase(left.begin() + 2, left.begin() + 4);
    left.erase(left.begin());
    EXPECT_EQ(Files(*list), left);
    EXPECT_EQ(box->ItemIndex(), std::min(2, list->Count() - 1));

    // Deleting the last line leaves the new last line selected.
    box->clearSelection();
    // Row Count-1 is removed, so the index clamps to the new last row.
    box->SetItemIndex(list->Count() - 1);
    box->SetSelected(list->Count() - 1, true);
    editor.DeleteTracks();
    EXPECT_EQ(box->ItemIndex(), list->Count() - 1);

    // Sorting also makes the sort button's default action the one just used; afterwards the
    // durations never decrease.
    editor.SortBy(tstDuration);
    EXPECT_EQ(editor.SortButton()->defaultAction(), editor.Action("actnSortByDuration"));
    for (int i = 1; i < list->Count(); ++i)
        EXPECT_LE(list->GetItem(i - 1)->Duration(), list->GetItem(i)->Duration());

    // Songs picked from the node's lines come as clones; the lines are deselected.
    ThtmlListBox* songs = editor.SongsBox();
    // Making an artist node current fills SongsBox with that node's song lines.
    editor.Tree()->setCurrentIndex(editor.Model().IndexOf(FindNode(tnkArtist)));
    ASSERT_GT(songs->Count(), 1);
    const int count = list->Count();
    // Only row 1 is picked: its song is appended at the end of the list and the row is deselected.
    songs->SetSelected(1, true);
    editor.AddSelectedTracks();
    EXPECT_EQ(list->Count(), count + 1);
    EXPECT_EQ(list->GetItem(count)->Filename(),
              static_cast<TaudioTag*>(songs->Items().Objects(1))->Filename());
    EXPECT_FALSE(songs->Selected(1));
    // AddAllTracks appends every line of the songs box, so the count grows by songs->Count().
    editor.AddAllTracks();
    EXPECT_EQ(list->Count(), count + 1 + songs->Count());

    // "Clear Playlist" empties the internal playlist only.
    library.Jukebox()->Playlist().AddCopy(list->GetItem(0));
    editor.ClearInternalPlaylist();
    EXPECT_EQ(library.Jukebox()->Playlist().Count(), 0);
    EXPECT_GT(list->Count(), 0);

    editor.ClearTracks();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(Lines(*box), (std::vector<std::string>{"The Playlist is Empty ..."}));
    // Saving an empty list asks nothing.
    const std::size_t asked = dialogs.asked.size();
    editor.SaveToM3U();
    EXPECT_EQ(dialogs.asked.size(), asked);
}

TEST_F(PlaylistEditor, NamesAreAskedAndCancelChangesNothing)
{
    // Cancel in the new playlist's name prompt adds nothing.
    dialogs.inputAnswers.push_back(std::nullopt);
    editor.NewPlaylist();
    EXPECT_EQ(library.Playlists().Count(), 0);
    EXPECT_EQ(editor.EditedList(), nullptr);

    TaudioTagList* list = NewList("First");
    // A blank rename shows a message box and keeps the old title; the fake prompts record each box
    // with its text and caption.
    dialogs.inputAnswers.push_back("");
    editor.RenameList();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "The playlist name cannot be blank.");
    EXPECT_EQ(prompts.boxes[0].caption, "Bad Playlist Name");
    EXPECT_EQ(list->Title(), "First");
    dialogs.inputAnswers.push_back("Second");
    editor.RenameList();
    EXPECT_EQ(list->Title(), "Second");
    // "Second" is the only list, so it sits at row 0.
    EXPECT_EQ(editor.PlaylistsBox()->Items()[0], "Second");
    EXPECT_EQ(editor.EditedList(), list);

    // A new list from an M3U file proposes the file's name.
    const std::string m3u = dir.Write("x/Party Mix.m3u", "/nowhere/a.wav\n");
    dialogs.openAnswers.push_back({m3u});
    dialogs.inputAnswers.push_back(std::nullopt);
    editor.NewFromM3U();
    EXPECT_EQ(library.Playlists().Count(), 1);
    dialogs.openAnswers.push_back({m3u});
    dialogs.inputAnswers.push_back("");
    editor.NewFromM3U();
    ASSERT_NE(editor.EditedList(), nullptr);
    EXPECT_EQ(editor.EditedList()->Title(), "Party Mix");
    EXPECT_EQ(host.folder, dir.File("x"));

    // Delete asks first; Cancel keeps the list.
    TaudioTagList* party = editor.EditedList();
    // Queued answers are used in order: the first Delete gets Cancel, the second gets Ok.
    prompts.answers.push_back(TmessageResult::Cancel);
    editor.DeleteList();
    EXPECT_TRUE(library.Playlists().Contains(party));
    EXPECT_EQ(prompts.boxes.back().text, "Are you sure you want to delete Party Mix?");
    EXPECT_EQ(prompts.boxes.back().caption, "Confirm Playlist Delete");
    prompts.answers.push_back(TmessageResult::Ok);
    editor.DeleteList();
    EXPECT_FALSE(library.Playlists().Contains(party));
    EXPECT_EQ(editor.EditedList(), nullptr);
    // Only "Second" is left in the box.
    EXPECT_EQ(editor.PlaylistsBox()->Count(), 1);

    // The program's own box: OK deletes.
    editor.PlaylistsBox()->SetItemIndex(0);
    editor.PlaylistsBox()->SetSelected(0, true);
    editor.PlaylistsClicked();
    ASSERT_EQ(editor.EditedList(), list);
    // The real Qt prompt service shows an actual QMessageBox; WhenModal clicks its OK once it is
    // shown modal, and then the fixture's fake prompts are installed again.
    InstallQtPromptService();
    WhenModal([](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    editor.DeleteList();
    TpromptService::Install(&prompts);
    EXPECT_EQ(library.Playlists().Count(), 0);
}

TEST_F(PlaylistEditor, ListsTravelBetweenTheCollectionTheStackerAndTheJukebox)
{
    TaudioTagList* list = NewListWithAlbum("Saved");
    // The loop flag set here must later show in LoopBox once the list is chosen again.
    list->SetLoop(true);
    // On the collection page a list can go to the stacker but not into the collection it is
    // already in; the split button defaults to the stacker.
    EXPECT_TRUE(editor.Action("actnAddToStacker")->isEnabled());
    EXPECT_FALSE(editor.Action("actnAddToplaylists")->isEnabled());
    EXPECT_EQ(editor.AddPlaylistToButton()->defaultAction(), editor.Action("actnAddToStacker"));

    // The stacker receives its own list with the same title and the same files.
    editor.AddToStacker();
    TaudioTagPlaylistList& stacker = library.Jukebox()->Stacker();
    ASSERT_EQ(stacker.Count(), 1);
    TaudioTagList* stacked = stacker.GetItem(0);
    EXPECT_EQ(stacked->Title(), "Saved");
    EXPECT_EQ(Files(*stacked), Files(*list));
    EXPECT_EQ(editor.StackerBox()->Items()[0], "Saved");

    // Changing page drops the edited list; clicking a stacker row makes the stacked list the one
    // being edited.
    editor.Pages()->setCurrentIndex(TfrmPlaylistEditor::kStackerPage);
    EXPECT_EQ(editor.EditedList(), nullptr);
    editor.StackerBox()->SetItemIndex(0);
    editor.StackerBox()->SetSelected(0, true);
    editor.StackerClicked();
    EXPECT_EQ(editor.EditedList(), stacked);
    EXPECT_EQ(Panel(0), "List : Saved (stacker)");

    // Cancel in the collection's name prompt adds nothing; a blank answer names it "New playlist".
    dialogs.inputAnswers.push_back(std::nullopt);
    editor.AddToPlaylists();
    EXPECT_EQ(library.Playlists().Count(), 1);
    dialogs.inputAnswers.push_back("");
    editor.AddToPlaylists();
    ASSERT_EQ(library.Playlists().Count(), 2);
    EXPECT_NE(library.Playlists().Find("New playlist"), nullptr);

    // Rows are found by title, since the collection now holds "Saved" and "New playlist".
    editor.Pages()->setCurrentIndex(TfrmPlaylistEditor::kCollectionPage);
    editor.PlaylistsBox()->SetItemIndex(editor.PlaylistsBox()->Items().IndexOf("Saved"));
    editor.PlaylistsBox()->SetSelected(editor.PlaylistsBox()->ItemIndex(), true);
    editor.PlaylistsClicked();
    ASSERT_EQ(editor.EditedList(), list);
    EXPECT_TRUE(editor.LoopBox()->isChecked());
    // The checkbox writes straight into the edited list's random flag.
    editor.RandomBox()->setChecked(true);
    EXPECT_TRUE(list->GetRandom());

    // Copying to the current playlist also activates it and carries over the play mode.
    editor.CopyToCurrentPlaylist();
    TaudioTagList& internal = library.Jukebox()->Playlist();
    EXPECT_EQ(Files(internal), Files(*list));
    EXPECT_TRUE(internal.Active());
    EXPECT_EQ(internal.PlayMode(), list->PlayMode());
    const int count = list->Count();
    // The internal playlist now holds the same count songs, so appending it back doubles the list,
    // e.g. 10 becomes 20.
    editor.CopyFromCurrentPlaylist();
    EXPECT_EQ(list->Count(), 2 * count);

    editor.Pages()->setCurrentIndex(TfrmPlaylistEditor::kStackerPage);
    editor.EmptyStacker();
    EXPECT_EQ(stacker.Count(), 0);
    EXPECT_EQ(editor.StackerBox()->Count(), 0);

    // Party play's stacker lock: opened on the Stacker page, the editor turns to the collection and offers
    // no stacker edit.
    host.stackerLocked = true;
    editor.hide();
    editor.show();
    EXPECT_FALSE(editor.Pages()->isTabEnabled(TfrmPlaylistEditor::kStackerPage));
    EXPECT_EQ(editor.Pages()->currentIndex(), TfrmPlaylistEditor::kCollectionPage);
    editor.PlaylistsBox()->SetItemIndex(editor.PlaylistsBox()->Items().IndexOf("Saved"));
    editor.PlaylistsBox()->SetSelected(editor.PlaylistsBox()->ItemIndex(), true);
    editor.PlaylistsClicked();
    EXPECT_FALSE(editor.Action("actnAddToStacker")->isEnabled());
    EXPECT_EQ(Panel(0), "List : Saved (playlist collection)");
}

TEST_F(PlaylistEditor, ApplyFiltersTakesTheRulesOnlyOnOK)
{
    TaudioTagList* list = NewListWithAlbum("Filtered");
    const std::vector<std::string> handBuilt = Files(*list);
    TtagListRules& rules = editor.Rules();
    // A year range of 1 to 9999 under UseYear, which the dialog will be shown with.
    rules.SetUseYear(true);
    rules.SetFromYear(1);
    rules.SetToYear(9999);

    // Rejecting the rules dialog leaves the hand-built list as it was.
    WhenModal([](QWidget* shown) {
        ASSERT_NE(qobject_cast<TfrmTagListRules*>(shown), nullptr);
        static_cast<QDialog*>(shown)->reject();
    });
    editor.ApplyFilters();
    EXPECT_EQ(Files(*list), handBuilt);

    WhenModal([](QWidget* shown) { static_cast<TfrmTagListRules*>(shown)->accept(); });
    editor.ApplyFilters();
    TaudioTagList expected;
    // The expected result is the same rules applied to the whole library; EXPECT_NE checks that
    // the filter actually replaced the dragged album, so the comparison is not trivially true.
    rules.Apply(library.GlobalList(), expected, false);
    EXPECT_EQ(Files(*list), Files(expected));
    EXPECT_NE(Files(*list), handBuilt);
}

TEST_F(PlaylistEditor, TheActivePlaylistBoxFollowsTheJukeboxWithoutChoosingAgain)
{
    TaudioTagList* a = NewList("Alpha");
    TaudioTagList* b = NewList("Beta");
    QComboBox* combo = editor.ActiveCombo();
    // Three entries: "[none]", Alpha and Beta.
    ASSERT_EQ(combo->count(), 3);
    // The jukebox change reaches the combo through the OnActivePreloadedListChanged handler, which
    // calls SelectActivePlaylist.
    library.Jukebox()->SetActivePreloadedList(b);
    EXPECT_EQ(combo->currentText(), "Beta");
    // Moving the combo from code only shows the list; it does not choose it again, so the jukebox
    // keeps Beta.
    editor.SelectActivePlaylist(a);
    EXPECT_EQ(combo->currentText(), "Alpha");
    EXPECT_EQ(library.Jukebox()->ActivePreloadedList(), b);
    editor.SelectActivePlaylist(nullptr);
    EXPECT_EQ(combo->currentIndex(), 0);
    // A change of index made as the user would sets the jukebox: index 1 is Alpha, index 0 means
    // nullptr.
    combo->setCurrentIndex(1);
    EXPECT_EQ(library.Jukebox()->ActivePreloadedList(), a);
    combo->setCurrentIndex(0);
    EXPECT_EQ(library.Jukebox()->ActivePreloadedList(), nullptr);
}

TEST_F(PlaylistEditor, DropsMoveWithinTheListAndAddFromTheSongs)
{
    TaudioTagList* list = NewListWithAlbum("Drops");
    ASSERT_GE(list->Count(), 3);
    ThtmlListBox* box = editor.PlaylistBox();
    const std::string first = list->GetItem(0)->Filename();

    // A line dropped past the end moves to the last place.
    box->SetItemIndex(0);
    box->SetSelected(0, true);
    auto inside = RowsDrag(box);
    ASSERT_TRUE(DropAt(*box, *inside, {5, box->viewport()->height() - 2}));
    EXPECT_EQ(list->GetItem(list->Count() - 1)->Filename(), first);

    // Song lines of the chosen node.
    editor.Tree()->setCurrentIndex(editor.Model().IndexOf(FindNode(tnkAlbum)));
    ThtmlListBox* songs = editor.SongsBox();
    ASSERT_GT(songs->Count(), 2);
    songs->SetSelected(0, true);
    songs->SetSelected(2, true);
    auto picked = RowsDrag(songs);
    const int count = list->Count();
    ASSERT_TRUE(DropAt(*box, *picked, {5, 5}));
    ASSERT_EQ(list->Count(), count + 2);
    EXPECT_EQ(list->GetItem(count + 1)->Filename(),
              static_cast<TaudioTag*>(songs->Items().Objects(2))->Filename());

    // Without an edited list nothing is taken.
    editor.SetEditedList(nullptr);
    auto album = TreeDrag(FindNode(tnkAlbum));
    EXPECT_FALSE(DropAt(*box, *album, {5, 5}));
}

// Run under AddressSanitizer: every link into the old songs must be gone once the library reloads.
TEST_F(PlaylistEditor, ALibraryReloadWhileTheTreeShowsAndASongPlaysLeavesNoStaleLink)
{
    TaudioTagList* list = NewList("Stale");
    const TtreeNode album = FindNode(tnkAlbum);
    // The tree points at an album with every node expanded, and both kinds of drag are taken from
    // the old songs before the reload; the ASSERT shows the tree payload is still accepted at this
    // point.
    editor.Tree()->setCurrentIndex(editor.Model().IndexOf(album));
    editor.Tree()->expandAll();
    ThtmlListBox* songs = editor.SongsBox();
    ASSERT_GT(songs->Count(), 0);
    songs->SetSelected(0, true);
    auto fromSongs = RowsDrag(songs);
    auto fromTree = TreeDrag(album);
    ASSERT_TRUE(editor.PlaylistAccepts(*fromTree));

    // A song from the old library is playing during the reload.
    player->PreloadNext();
    ASSERT_NE(player->StartPrepared(), nullptr);
    // The library is saved first so that LoadGlobalList has something to load back.
    library.SaveGlobal();
    int changing = 0;
    // Wraps the wired handler: after the editor's LibraryChanging runs, the song lines must
    // already be empty, and grab forces a paint in the middle of the reload.
    const auto forward = events.OnGlobalListChanging;
    events.OnGlobalListChanging = [&](TcustomJukeboxList* sender) {
        ++changing;
        forward(sender);
        // A repaint during the reload draws the tree and the lines as they are now.
        EXPECT_EQ(songs->Count(), 0);
        editor.grab();
    };
    library.LoadGlobalList();
    // The reload raises exactly one changing event.
    EXPECT_EQ(changing, 1);
    editor.grab();

    // Drags begun before the reload are refused, by the control and by the editor alike.
    EXPECT_FALSE(fromTree->IsCurrent());
    EXPECT_FALSE(DropAt(*editor.PlaylistBox(), *fromTree, {5, 5}));
    EXPECT_FALSE(DropAt(*editor.PlaylistBox(), *fromSongs, {5, 5}));
    editor.PlaylistDrop(*fromTree, 5, 5);
    editor.PlaylistDrop(*fromSongs, 5, 5);
    EXPECT_EQ(list->Count(), 0);

    // The refilled tree works as before.
    EXPECT_GT(editor.Model().NodeCount(), 0);
    auto fresh = TreeDrag(FindNode(tnkAlbum));
    EXPECT_TRUE(DropAt(*editor.PlaylistBox(), *fresh, {5, 5}));
    EXPECT_GT(list->Count(), 0);
    player->PreloadNext();
    EXPECT_NE(player->StartPrepared(), nullptr);

    // The main window unlinking itself takes the tree and the edited list with it.
    editor.SetJukebox(nullptr);
    EXPECT_EQ(editor.Model().NodeCount(), 0);
    EXPECT_EQ(editor.SongsBox()->Count(), 0);
    EXPECT_EQ(editor.EditedList(), nullptr);
    EXPECT_FALSE(editor.PlaylistAccepts(*fresh));
}

TEST_F(PlaylistEditor, SettingsRoundTripInTheirSection)
{
    TIniFile ini("");
    ini.WriteInteger("PlaylistEditor", "Width", 700);
    ini.WriteInteger("PlaylistEditor", "Height", 500);
    ini.WriteInteger("PlaylistEditor", "Left", 10);
    ini.WriteInteger("PlaylistEditor", "Top", 20);
    ini.WriteInteger("PlaylistEditor", "RightPanelWidth", 250);
    // UseYear is turned on before loading; since the section holds no rule keys, loading must turn
    // it off again.
    editor.Rules().SetUseYear(true);
    editor.LoadSettings(ini, "PlaylistEditor");
    EXPECT_EQ(editor.width(), 700);
    EXPECT_EQ(editor.height(), 500);
    EXPECT_FALSE(editor.Rules().UseYear()); // the rules read their keys too

    TIniFile saved("");
    editor.SaveSettings(saved, "PlaylistEditor");
    const std::string text = saved.ToText();
    // A window never shown keeps the sizes it was given, not its splitters' sizes of nothing.
    const char* const keys[] = {
        "Width=700",           "Height=500",           "Left=", "Top=", "RightPanelWidth=250",
        "TrackListHeight=192", "PLSelectionHeight=192"};
    // Each search starts at the previous match, so the keys must appear in this order; Left and
    // Top are checked by name only.
    std::size_t at = 0;
    for (const char* key : keys) {
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
}

TEST_F(PlaylistEditorScan, M3UFilesLoadIntoTheEditedListAndAFullRescanLeavesNoStaleLink)
{
    // The folder answer is queued before AddFolder asks for it, and the scan turns the three WAV
    // files into 3 library songs.
    TfrmMusicSearch search(library);
    dialogs.folderAnswers.push_back(music.Path());
    search.AddFolder();
    search.ScanAll();
    ASSERT_EQ(library.GlobalList().Count(), 3);

    // An M3U names two of the songs and a file that is gone; append adds to what is there.
    TaudioTagList* list = NewList("From M3U");
    const std::string m3u =
        dir.Write("lists/mix.m3u", music.File("Band A/First/Two.wav") + "\n" + music.File("gone.wav") + "\n" +
                                       music.File("Band B/Second/Three.wav") + "\n");
    dialogs.openAnswers.push_back({m3u});
    // The two existing files are loaded in the file's order; the missing one is skipped and
    // reported in one box, its parts joined by "\r".
    editor.ChooseM3U(false);
    EXPECT_EQ(Files(*list), (std::vector<std::string>{music.File("Band A/First/Two.wav"),
                                                      music.File("Band B/Second/Three.wav")}));
    EXPECT_EQ(host.folder, dir.File("lists"));
    ASSERT_EQ(prompts.boxes.size(), 1u); // the file that is gone is told
    EXPECT_EQ(prompts.boxes[0].text,
              "1 of 3 entries of \"" + m3u + "\" could not be loaded:\r1 file not found");
    // With true the two songs were added again (2 → 4); with false they replaced the list (→ 2).
    editor.LoadM3U(m3u, true);
    EXPECT_EQ(list->Count(), 4);
    editor.LoadM3U(m3u, false);
    EXPECT_EQ(list->Count(), 2);
    // An empty file keeps the list, and says so.
    prompts.boxes.clear();
    const std::string empty = dir.Write("lists/empty.m3u", "");
    dialogs.openAnswers.push_back({empty});
    // A file with no entries leaves the list at 2 and shows a box that says so.
    editor.ChooseM3U(false);
    EXPECT_EQ(list->Count(), 2);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "The playlist file \"" + empty + "\" lists no songs.\rThe playlist was left as it was.");
    prompts.boxes.clear();

    // The tree shows an album, its lines are dragged, a song plays; then a full rescan replaces every song.
    const TtreeNode album = FindNode(tnkAlbum);
    ASSERT_FALSE(album.IsNull());
    editor.Tree()->setCurrentIndex(editor.Model().IndexOf(album));
    editor.SongsBox()->SetSelected(0, true);
    auto fromSongs = RowsDrag(editor.SongsBox());
    auto fromTree = TreeDrag(album);
    player->PreloadNext();
    ASSERT_NE(player->StartPrepared(), nullptr);
    // A full scan replaces every song even though the files are unchanged, which leaves both
    // payloads and the playing song pointing at old songs.
    search.findChild<QCheckBox*>("cbFullScan")->setChecked(true);
    search.ScanAll();
    ASSERT_EQ(library.GlobalList().Count(), 3);
    editor.grab();

    // The stale drags are refused and the list keeps its 2 songs; a payload taken from the rebuilt
    // tree is accepted.
    EXPECT_FALSE(DropAt(*editor.PlaylistBox(), *fromTree, {5, 5}));
    EXPECT_FALSE(DropAt(*editor.PlaylistBox(), *fromSongs, {5, 5}));
    EXPECT_EQ(list->Count(), 2);
    auto fresh = TreeDrag(FindNode(tnkAlbum));
    EXPECT_TRUE(DropAt(*editor.PlaylistBox(), *fresh, {5, 5}));
    EXPECT_GT(list->Count(), 2);
}
