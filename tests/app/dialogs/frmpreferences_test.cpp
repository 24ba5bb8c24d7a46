// The preferences window over a small library, with the main window's settings behind a recording host and
// the folder browser and input boxes answered by the test.
#include "app/dialogs/frmmusicsearch.h"
#include "app/dialogs/frmpreferences.h"
#include "app/dialogs/preferenceshost.h"
#include "core/groupings/audiotagartistlist.h"
#include "core/jukebox/customjukeboxlistevents.h"
#include "platform/qtstring.h"
#include "support/fakedialogs.h"
#include "support/fakeprompts.h"
#include "support/generatedlibrary.h"
#include "support/guievents.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The main window's side: settings that record each change, and the calls the window makes.
class TrecordingHost : public TpreferencesHost
{
public:
    // Each setter stores the value and then appends its name to calls, so a test can check both
    // the new setting and the order of the window's calls.
    bool ScreenSaverEnabled() const override { return enabled; }
    void SetScreenSaverEnabled(bool value) override { Set(enabled, value, "enabled"); }
    int ScreenSaverTimeout() const override { return timeout; }
    void SetScreenSaverTimeout(int minutes) override { Set(timeout, minutes, "timeout"); }
    std::string AlbumArtFolder() const override { return coverFolder; }
    void SetAlbumArtFolder(const std::string& folder) override { Set(coverFolder, folder, "cover"); }
    void RunMediaFolderScan() override { calls.push_back("scan"); }
    // Records how many rebuilds had happened when the window announced the change: "changing at 0"
    // shows the announcement came before the rebuild. SetUp points rebuilds at the fixture's
    // counter before any test runs.
    void LibraryChanging() override { calls.push_back("changing at " + std::to_string(*rebuilds)); }
    QWidget* HostWindow() const override { return nullptr; }

    bool enabled = true;
    int timeout = 12;
    std::string coverFolder = "/covers";
    std::vector<std::string> calls;
    // Set in SetUp to the fixture's own counter.
    const int* rebuilds = nullptr;

private:
    template <typename T>
    void Set(T& setting, const T& value, const char* name)
    {
        setting = value;
        calls.push_back(name);
    }
};

// Each test gets a fresh data folder and a five-song global list built in SetUp, with the
// notification counter reset to zero.
class Preferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.SetDataFolder(data.Path());
        library.SetAutoSaveGlobal(true);
        // Every global-list change notification counts as one rebuild; the mapping tests expect
        // exactly one per saved change.
        events.OnGlobalListChange = [this](TcustomJukeboxList*) { ++rebuilds; };
        library.SetEvents(&events);
        host.rebuilds = &rebuilds;
        // The mappings file lives in the temporary data folder, so HasMappingsFile tells whether
        // the window wrote it.
        library.Artists().SetMappingListFile(MappingsFile());
        TaudioTagList& global = library.GlobalList();
        // BeginUpdate/EndUpdate batch the five additions into one change.
        global.BeginUpdate();
        // The empty artist is there so the artist list can be checked to leave it out.
        for (const char* artist : {"Prince", "John Smith", "Compiled A", "Compiled B", ""})
            global.Add(Song(artist));
        global.EndUpdate();
        // Auto-save may have written the global list while it was filled; removing it lets a later
        // check see whether the window writes it again.
        std::filesystem::remove(library.GetGlobalFileName());
        // Drops the notification raised while the list was filled, so tests count only the
        // window's rebuilds.
        rebuilds = 0;
    }

    // The two "Compiled" songs share an album folder: a compilation.
    static TaudioTag* Song(const std::string& artist)
    {
        // A prefix test: "Compiled A" gets album "Mixed" and file "/music/Mixed/Compiled A.wav",
        // while "Prince" gets "Prince Album" and "/music/Prince Album/Prince.wav".
        const std::string album = artist.rfind("Compiled", 0) == 0 ? "Mixed" : artist + " Album";
        auto* song = new TaudioTag;
        song->SetArtist(artist);
        song->SetTitle("Song of " + artist);
        song->SetAlbum(album);
        song->SetFilename("/music/" + album + "/" + artist + ".wav");
        return song;
    }

    std::string MappingsFile() const { return data.File("mappings.txt"); }
    bool HasMappingsFile() const { return std::filesystem::exists(MappingsFile()); }

    // EXPECT_NE is not fatal: a missing child is reported with its name and nullptr is returned.
    template <typename T = QWidget>
    static T* Child(const QWidget& form, const char* name)
    {
        T* child = form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static std::vector<std::string> Lines(const QWidget& form, const char* list)
    {
        std::vector<std::string> lines;
        const auto* box = Child<QListWidget>(form, list);
        for (int i = 0; i < box->count(); ++i)
            lines.push_back(platform::FromQString(box->item(i)->text()));
        return lines;
    }
    // Requires exactly one exact match. setCurrentItem both selects the line and makes it current,
    // unlike the NoUpdate calls that only move the current line.
    static void Select(const QWidget& form, const char* list, const std::string& text)
    {
        auto* box = Child<QListWidget>(form, list);
        const QList<QListWidgetItem*> found = box->findItems(platform::ToQString(text), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        box->setCurrentItem(found.front());
    }
    bool HasIndexName(const std::string& name) const
    {
        const auto& index = library.Artists().IndexNames();
        return std::any_of(index.begin(), index.end(), [&](const auto& entry) { return entry.name == name; });
    }

    // Declared first, so the data folder is destroyed after every member declared below it.
    TempDir data;
    TfakeDialogs dialogs;
    TfakePrompts prompts;
    TgeneratedLibrary library;
    TcustomJukeboxListEvents events;
    TrecordingHost host;
    int rebuilds = 0;
};

// Runs ShowPreferences on page, doing work inside the modal window before closing it with OK.
void RunModal(TcustomJukeboxList& library, TpreferencesHost& host, const std::string& page,
              std::function<void(TfrmPreferences&)> work)
{
    // Fails the test if the window was never shown modally, so that work never ran.
    bool ran = false;
    WhenModal([&](QWidget* shown) {
        auto* form = qobject_cast<TfrmPreferences*>(shown);
        ASSERT_NE(form, nullptr);
        work(*form);
        ran = true;
        // Work that already closed the window, such as Run Scan, must not be followed by a click
        // on OK.
        if (form->isVisible())
            form->findChild<QPushButton*>("btnOK")->click();
    });
    // Blocks until the modal window closes.
    ShowPreferences(library, host, page);
    EXPECT_TRUE(ran);
}

} // namespace

TEST_F(Preferences, FoldersPageOnlyWhenAskedForAndAnUntouchedCloseWritesNoMappings)
{
    // Upper-case "FOLDERS" still opens the folders page. Its tab stays hidden either way, so the
    // page is reached only by asking for it.
    for (const std::string page : {"FOLDERS", "general"}) {
        RunModal(library, host, page, [&](TfrmPreferences& form) {
            auto* pages = Child<QTabWidget>(form, "pcPreferences");
            EXPECT_EQ(pages->currentWidget()->objectName(), page == "FOLDERS" ? "tsFolders" : "tsGeneral");
            EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Child(form, "tsFolders"))));
        });
    }
    // An OK close with nothing changed writes no mappings file, causes no rebuild and calls
    // nothing on the host.
    EXPECT_FALSE(HasMappingsFile());
    EXPECT_EQ(rebuilds, 0);
    EXPECT_TRUE(host.calls.empty());

    // "&Run Scan" runs the main window's forced media-folder command and closes.
    RunModal(library, host, "folders", [](TfrmPreferences& form) {
        form.findChild<QPushButton*>("btnRunScan")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    });
    EXPECT_EQ(host.calls, std::vector<std::string>{"scan"});
}

TEST_F(Preferences, ShowsTheMainWindowsSettingsAndPassesEachChangeAtOnce)
{
    // Built without being shown, so the test calls the window's slots directly.
    TfrmPreferences form(library, host);
    EXPECT_TRUE(Child<QCheckBox>(form, "cbEnableScreensaver")->isChecked());
    auto* timeout = Child<QSpinBox>(form, "speScreenTimeout");
    EXPECT_EQ(timeout->value(), 12);
    auto* cover = Child<QLineEdit>(form, "edAlbumArtFolder");
    EXPECT_EQ(cover->text(), "/covers");
    EXPECT_TRUE(host.calls.empty()) << "showing the settings set them";

    Child<QCheckBox>(form, "cbEnableScreensaver")->click();
    EXPECT_FALSE(host.enabled);
    // Zero is accepted by the spin box and reaches the host unchanged.
    timeout->setValue(0);
    EXPECT_EQ(host.timeout, 0);

    // std::nullopt answers the folder browser as if it had been cancelled.
    dialogs.folderAnswers.push_back(std::nullopt);
    form.ChooseAlbumArtFolder();
    EXPECT_EQ(host.coverFolder, "/covers");
    dialogs.folderAnswers.push_back("/pictures/art");
    form.ChooseAlbumArtFolder();
    EXPECT_EQ(host.coverFolder, "/pictures/art");
    EXPECT_EQ(cover->text(), "/pictures/art");
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].caption, "Choose a folder");
    // The cancelled first browse left the folder alone, so the second browse still starts at
    // "/covers".
    EXPECT_EQ(dialogs.asked[1].detail, "/covers");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"enabled", "timeout", "cover"}));
}

TEST_F(Preferences, FoldersAreStoredAsTheMediaSearchStoresThemAndDiscFoldersAreRefused)
{
    TempDir disc;
    // A mount table with an iso9660 filesystem at disc, which the window reads through the
    // environment variable to tell that folders under disc are on a CD.
    const std::string table = data.Write("mounts", "/dev/sr0 " + disc.Path() + " iso9660 ro 0 0\n");
    const ScopedEnv mounts("ORVANE_MOUNT_TABLE", table);
    TfrmPreferences form(library, host);
    // In order: the trailing "/" is stripped, a plain folder is added, the CD subfolder is refused
    // with a message box, and the last browse is cancelled.
    dialogs.folderAnswers = {"/music/rock/", "/music/jazz", disc.Path() + "/Albums", std::nullopt};
    for (int i = 0; i < 4; ++i)
        form.AddDir();
    EXPECT_EQ(dialogs.asked.front().caption, "Choose a Music Folder");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "You cannot add a CD to the scan list, CD-Roms are scanned automatically.");
    EXPECT_EQ(Lines(form, "lbDirs"), (std::vector<std::string>{"/music/rock", "/music/jazz"}));

    // The media search's "&Add" of the same folder without its "/" gives the same line, not another one.
    {
        TfrmMusicSearch search(library);
        dialogs.folderAnswers.push_back("/music/rock");
        search.AddFolder();
    }
    // The media folder list keeps the duplicate: three entries, with the third equal to the first.
    ASSERT_EQ(library.MediaFolders().Count(), 3);
    EXPECT_EQ(library.MediaFolders()[2], library.MediaFolders()[0]);

    form.DeleteDir(); // nothing selected
    EXPECT_EQ(library.MediaFolders().Count(), 3);
    // Tabbing in makes the first line current without highlighting it: Delete Folder stays off.
    auto* dirs = Child<QListWidget>(form, "lbDirs");
    auto* deleteDir = Child<QPushButton>(form, "btnDeleteDir");
    EXPECT_FALSE(deleteDir->isEnabled());
    // NoUpdate makes row 0 current without selecting it, which is what tabbing into the list does.
    dirs->selectionModel()->setCurrentIndex(dirs->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    form.DeleteDir();
    EXPECT_EQ(library.MediaFolders().Count(), 3);
    EXPECT_FALSE(deleteDir->isEnabled());
    dirs->setCurrentRow(1);
    EXPECT_TRUE(deleteDir->isEnabled());
    // Row 1 is "/music/jazz", leaving the two "/music/rock" lines.
    form.DeleteDir();
    EXPECT_EQ(library.MediaFolders().Text(), "/music/rock\n/music/rock\n");
    form.ClearFolders();
    EXPECT_EQ(library.MediaFolders().Count(), 0);
    EXPECT_TRUE(Lines(form, "lbDirs").empty());
}

TEST_F(Preferences, ArtistsLeaveOutTheMadeUpEntriesAndCancelledPromptsChangeNothing)
{
    // Added before the window is built, so the mappings list starts with it.
    library.Artists().MappingList().Add("Prince=TAFKAP");
    TfrmPreferences form(library, host);
    // Sorted by name, with the blank artist left out.
    EXPECT_EQ(Lines(form, "lbArtists"),
              (std::vector<std::string>{"Compiled A", "Compiled B", "John Smith", "Prince"}));
    EXPECT_EQ(Lines(form, "lbMappings"), std::vector<std::string>{"Prince=TAFKAP"});
    auto* save = Child<QPushButton>(form, "btnUpdateMappings");
    EXPECT_FALSE(save->isEnabled());

    // A current artist line nobody highlighted: the one-line buttons are off and map nothing.
    auto* artists = Child<QListWidget>(form, "lbArtists");
    // Row 2 is "John Smith", made current but not selected.
    artists->selectionModel()->setCurrentIndex(artists->model()->index(2, 0), QItemSelectionModel::NoUpdate);
    for (const char* button : {"btnCustommap", "btnAddDefaultMapping"})
        EXPECT_FALSE(Child<QPushButton>(form, button)->isEnabled()) << button;
    form.AddCustomMap();
    form.AddDefaultMapping();
    form.EditMapping(); // no line selected
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(Lines(form, "lbMappings"), std::vector<std::string>{"Prince=TAFKAP"});

    Select(form, "lbArtists", "John Smith");
    EXPECT_TRUE(Child<QPushButton>(form, "btnCustommap")->isEnabled());
    dialogs.inputAnswers.push_back(std::nullopt);
    form.AddCustomMap();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].caption, "Mapping for John Smith");
    EXPECT_EQ(dialogs.asked[0].detail,
              "Enter Mapped Name (leave blank for default mapping of LastName, FirstName)");
    Select(form, "lbMappings", "Prince=TAFKAP");
    dialogs.inputAnswers.push_back(std::nullopt);
    form.EditMapping();
    EXPECT_EQ(dialogs.asked.back().caption, "Mapping for Prince");
    EXPECT_EQ(Lines(form, "lbMappings"), std::vector<std::string>{"Prince=TAFKAP"});
    EXPECT_FALSE(form.MappingsModified());
    EXPECT_FALSE(save->isEnabled());

    // An empty answer is accepted and clears the right-hand side, giving "Prince=".
    dialogs.inputAnswers.push_back("");
    form.EditMapping();
    dialogs.inputAnswers.push_back("Smith J");
    form.AddCustomMap();
    // A default mapping writes the artist with an empty right-hand side, which stands for
    // LastName, FirstName.
    form.AddDefaultMapping();
    EXPECT_EQ(Lines(form, "lbMappings"),
              (std::vector<std::string>{"Prince=", "John Smith=Smith J", "John Smith="}));
    EXPECT_TRUE(form.MappingsModified());
    EXPECT_TRUE(save->isEnabled());
    // Enabled but never visible, because this window was never shown.
    EXPECT_FALSE(save->isVisible());
}

TEST_F(Preferences, SavedMappingsAreWrittenReadBackAndRebuildTheGroupingsOnce)
{
    // An empty page name opens the default page.
    RunModal(library, host, "", [this](TfrmPreferences& form) {
        Select(form, "lbArtists", "John Smith");
        form.AddDefaultMapping();
        Select(form, "lbArtists", "Prince");
        dialogs.inputAnswers.push_back("Artist Formerly Known");
        form.AddCustomMap();
    });
    // Written on OK in the order the mappings were added.
    EXPECT_EQ(TempDir::Read(MappingsFile()), "John Smith=\nPrince=Artist Formerly Known\n");
    TaudioTagArtistList readBack;
    readBack.SetMappingListFile(MappingsFile());
    EXPECT_EQ(readBack.MappingList().Text(), library.Artists().MappingList().Text());

    // One rebuild, announced first, with the aliases in the name index the tree is built from; the
    // unchanged jukebox.dat is not written again.
    EXPECT_EQ(rebuilds, 1);
    // The host is told once, before the single rebuild.
    EXPECT_EQ(host.calls, std::vector<std::string>{"changing at 0"});
    // The default mapping "John Smith=" appears in the index as "Smith, John".
    EXPECT_TRUE(HasIndexName("Smith, John"));
    EXPECT_TRUE(HasIndexName("Artist Formerly Known"));
    // Mappings alone do not rewrite the global list file, and auto-save is left as it was.
    EXPECT_FALSE(std::filesystem::exists(library.GetGlobalFileName()));
    EXPECT_TRUE(library.AutoSaveGlobal());

    // Deleting and clearing count as changes too: the aliases go.
    RunModal(library, host, "", [](TfrmPreferences& form) {
        // A current line nobody highlighted is neither edited nor deleted.
        auto* mappings = Child<QListWidget>(form, "lbMappings");
        // Row 0 is made current without being selected, so edit and delete both do nothing.
        mappings->selectionModel()->setCurrentIndex(mappings->model()->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
        EXPECT_FALSE(Child<QPushButton>(form, "btnEditMapping")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(form, "btnDeleteMapping")->isEnabled());
        form.EditMapping();
        form.DeleteMapping();
        EXPECT_EQ(Lines(form, "lbMappings").size(), 2u);
        Select(form, "lbMappings", "Prince=Artist Formerly Known");
        EXPECT_TRUE(Child<QPushButton>(form, "btnDeleteMapping")->isEnabled());
        form.DeleteMapping();
        EXPECT_EQ(Lines(form, "lbMappings"), std::vector<std::string>{"John Smith="});
        form.ClearMappings();
    });
    // Clearing every mapping still writes the file, now empty, and rebuilds again, which removes
    // the alias from the index.
    EXPECT_EQ(TempDir::Read(MappingsFile()), "");
    EXPECT_EQ(rebuilds, 2);
    EXPECT_FALSE(HasIndexName("Smith, John"));
}
