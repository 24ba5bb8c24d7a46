// The main window against settings it cannot trust and ends it does not choose: damaged numbers and files,
// a tag-reader folder that is gone, a close from the system while boxes are up or the start reads the
// settings, a refused close from the system, a crash under party play, the party-play options changed while
// the party goes on, and Exit's shortcut and the About box's links while party play hides or locks them.
#include "app/dialogs/frmojabout.h"
#include "app/dialogs/frmpartyplay.h"
#include "app/dialogs/frmprogress.h"
#include "app/qt/helpers/settingbounds.h"
#include "app/qt/services/qtpromptservice.h"
#include "app/windows/frmskinnedjukeboxapp.h"
#include "core/jukebox/localjukebox.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "support/fakeprompts.h"
#include "support/guievents.h"
#include "support/localtestwindow.h"
#include "support/pumpevents.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// GetAboutForm is overridden so that the About action uses the form the test puts in about, which
// the window does not own.
class TguardedWindow : public TlocalTestWindow<TfrmSkinnedJukeboxApp>
{
public:
    TfrmAbout* GetAboutForm() const override { return about; }

    TfrmAbout* about = nullptr; // link
};

// The real boxes, modal over the window, in place of the fake prompts while it lives.
class TrealBoxes
{
public:
    // Install returns the service it replaces. That service is kept and reinstalled by the
    // destructor, and copying is deleted so the restore happens only once.
    TrealBoxes() : previous_(TpromptService::Install(&boxes_)) {}
    ~TrealBoxes() { TpromptService::Install(previous_); }
    TrealBoxes(const TrealBoxes&) = delete;
    TrealBoxes& operator=(const TrealBoxes&) = delete;

private:
    TqtPromptService boxes_;
    TpromptService* previous_;
};

// Counts the modal windows still up two turns of their loop after they showed, and closes them, so that a
// box nobody closes fails the test instead of holding it.
class TheldOpen : public QObject
{
public:
    // Installed on qApp, the filter sees the events of every object in the program.
    TheldOpen() { qApp->installEventFilter(this); }
    ~TheldOpen() override { qApp->removeEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isModal()) {
            // A QPointer becomes null if the widget is deleted before the timers fire, so the
            // check below never touches a destroyed window.
            QPointer<QWidget> shown = static_cast<QWidget*>(watched);
            // The check runs two zero-delay turns after the Show event, giving a WhenModal handler
            // that acts at show time the chance to close the box first. Only boxes still visible
            // after that are counted and closed.
            QTimer::singleShot(0, this, [this, shown] {
                QTimer::singleShot(0, this, [this, shown] {
                    if (shown && shown->isVisible()) {
                        ++count;
                        shown->close();
                    }
                });
            });
        }
        // The event is passed on unchanged; the filter only observes it.
        return QObject::eventFilter(watched, event);
    }
};

void TellMissingFile()
{
    // The warning box goes through whichever prompt service is installed: the fake prompts, or
    // real modal boxes while a TrealBoxes exists.
    ShowMessageBox("/music/gone.wav", "Could not locate file", TmessageButtons::Ok, TmessageIcon::Warning);
}

class SettingsGuardTest : public ::testing::Test
{
protected:
    // Make builds the window without reading settings, so a test can read the defaults before
    // Start (as in the first test) or call LoadPreferences on its own.
    void Make()
    {
        window_ = CreateMainWindow<TguardedWindow>();
        W().SetProgressWindow(new TfrmProgress(&W(), &W().Busy()));
        W().SetPartyPlayForm(&partyPlay_);
    }
    void Start()
    {
        W().LoadPreferences();
        // Tips are switched off after the settings are read, so a stored value cannot bring up the
        // tip window.
        W().SetShowTipsAtStartup(false);
        W().Startup();
    }
    // The end without the close step, as after a crash or a kill.
    void Crash() { window_.reset(); }

    TguardedWindow& W() { return static_cast<TguardedWindow&>(*window_); }
    std::string Settings() const { return home_.Path() + "/Settings/settings.ini"; }

    TempDir home_;
    ScopedEnv homeEnv_{"ORVANE_HOME", home_.Path() + "/"};
    TfakePrompts prompts_;
    TfrmPartyPlay partyPlay_;
    // window_ is declared after partyPlay_, so it is destroyed before the form it points to.
    TmainWindowPtr window_;
};

} // namespace

TEST_F(SettingsGuardTest, NumbersNoScreenCouldShowFallBackAndAGoneTagReaderFolderIsTold)
{
    home_.Write("Settings/settings.ini",
                "[OnScreenKeyboards]\r\nKeyboardWidth=60000\r\n"
                "KeyboardHeight=2147483647\r\n[ScreenSaver]\r\nTimeout=100000\r\n"
                "[Geometry]\r\nFullScreen=0\r\nLeft=2147483647\r\nTop=-2147483648\r\n"
                "Width=-2147483648\r\nHeight=2147483647\r\nTrackListWidth=2147483647\r\n"
                "[Paths]\r\nTagReaders=/no/such/tag/readers\r\n");
    Make();
    // The keyboard sizes are read before the settings load, giving the defaults. The stored 60000
    // and 2147483647 must fall back to these.
    const int keyboardWidth = W().GetKeyboardWidth();
    const int keyboardHeight = W().GetKeyboardHeight();
    Start();
    EXPECT_EQ(W().GetKeyboardWidth(), keyboardWidth);
    EXPECT_EQ(W().GetKeyboardHeight(), keyboardHeight);
    // The stored timeout of 100000 ends up as 60.
    EXPECT_EQ(W().GetScreenSaverTimeout(), 60u);
    EXPECT_LE(W().width(), ExtentLimit());
    EXPECT_LE(W().height(), ExtentLimit());
    // The missing tag-reader folder is replaced by the platform's plugin folder, and exactly one
    // box names the missing path.
    EXPECT_EQ(W().GetTagReadersFolder(), platform::TagPluginsFolder());
    ASSERT_EQ(prompts_.boxes.size(), 1u);
    EXPECT_NE(prompts_.boxes[0].text.find("/no/such/tag/readers"), std::string::npos);

    W().CloseFromSystem();
    ASSERT_TRUE(W().Closing());
    const TIniFile saved(Settings());
    EXPECT_EQ(saved.ReadInteger("OnScreenKeyboards", "KeyboardWidth", 0), keyboardWidth);
    // Reading Left with the ±ExtentLimit bounds gives the same value as reading it without bounds,
    // which shows the saved Left lies within them.
    EXPECT_EQ(saved.ReadInteger("Geometry", "Left", 0, -ExtentLimit(), ExtentLimit()),
              saved.ReadInteger("Geometry", "Left", 0));
    EXPECT_EQ(saved.ReadString("Paths", "TagReaders", "?"), "");
}

TEST_F(SettingsGuardTest, AnUnreadableSettingsFileIsKeptBesideTheNewOneAndTheUserTold)
{
    static const char garbage[] = "\x89PNG\r\n\x1a\n\0\0 not settings";
    // sizeof minus 1 keeps the embedded NUL bytes and drops only the terminator. The second case
    // exceeds the size limit.
    for (const std::string& damaged :
         {std::string(garbage, sizeof garbage - 1), "[A]\r\n" + std::string(5 << 20, 'x')}) {
        home_.Write("Settings/settings.ini", damaged);
        Make();
        Start();
        ASSERT_EQ(prompts_.boxes.size(), 1u);
        EXPECT_NE(prompts_.boxes[0].text.find("settings.ini.bad"), std::string::npos);
        // The .bad copy holds exactly the damaged bytes.
        EXPECT_EQ(TempDir::Read(Settings() + ".bad"), damaged);
        // The copy may hold the party-play password.
        EXPECT_EQ(std::filesystem::status(Settings() + ".bad").permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // CloseFromSystem writes a fresh settings file, which must contain a Preferences section.
        W().CloseFromSystem();
        ASSERT_TRUE(W().Closing());
        EXPECT_TRUE(TIniFile(Settings()).SectionExists("Preferences"));
        // The window and the recorded boxes are reset between cases, so each case sees exactly one
        // box.
        window_.reset();
        prompts_.boxes.clear();
    }
}

TEST_F(SettingsGuardTest, PartyPlayIsSavedAsItChangesARefusedCloseSavesAndACrashLeavesItOn)
{
    Make();
    Start();
    partyPlay_.SetDisableApplicationClose(true);
    W().SetScrollSongTitle(true);
    W().SetPartyPlayEnabled(true);
    ASSERT_TRUE(W().IsPartyPlay());
    // Switching party play on writes its options to the file at once, before any close.
    EXPECT_TRUE(TIniFile(Settings()).ReadBool("PartyPlay", "DisabledApplicationClose", false));
    EXPECT_TRUE(fs::exists(W().PartyPlayNoteFile()));

    // The system's close is refused, but what the close step would save is saved, and the party stays full
    // screen.
    W().CloseFromSystem();
    // The lock refuses the close, but the title setting is still written and the window stays full
    // screen.
    EXPECT_FALSE(W().Closing());
    EXPECT_TRUE(W().GetFullScreen());
    EXPECT_TRUE(TIniFile(Settings()).ReadBool("SongTitle", "Scroll", false));

    Crash();
    Make();
    Start();
    // After the crash the next start resumes party play with the lock still on.
    EXPECT_TRUE(W().IsPartyPlay()) << "the party goes on, locked";
    EXPECT_TRUE(partyPlay_.GetDisableApplicationClose());
    // With the lock lifted the close goes through and removes the note file, but the title setting
    // saved earlier stays.
    partyPlay_.SetDisableApplicationClose(false);
    W().CloseFromSystem();
    ASSERT_TRUE(W().Closing());
    EXPECT_FALSE(fs::exists(W().PartyPlayNoteFile()));
    EXPECT_TRUE(TIniFile(Settings()).ReadBool("SongTitle", "Scroll", false)) << "stopped only to close";
    window_.reset();
    Make();
    Start();
    EXPECT_FALSE(W().IsPartyPlay()) << "after a proper close the party starts off";
}

TEST_F(SettingsGuardTest, ExitsShortcutWorksUnderPartyPlayOnlyWhileClosingIsAllowed)
{
    Make();
    Start();
    W().show();
    W().activateWindow();
    // The window must be active for the Ctrl+Alt+X key click to reach its shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    partyPlay_.SetDisableApplicationClose(true);
    W().SetPartyPlayEnabled(true);
    // Exit is hidden under party play, and its shortcut must not close the window either.
    ASSERT_FALSE(W().Actions().actnFileExit->isVisible());
    QTest::keyClick(W().windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(W().Closing());
    partyPlay_.SetDisableApplicationClose(false);
    // The option was changed directly on the form, so ApplyPartyPlayState is called to make the
    // window follow it.
    W().ApplyPartyPlayState();
    QTest::keyClick(W().windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(W().Closing());
}

TEST_F(SettingsGuardTest, AScreensaverTimeoutOfZeroIsKept)
{
    home_.Write("Settings/settings.ini", "[ScreenSaver]\r\nTimeout=0\r\n");
    Make();
    Start();
    // Unlike the 100000 in the first test, a timeout of 0 is kept as it is.
    EXPECT_EQ(W().GetScreenSaverTimeout(), 0u);
}

TEST_F(SettingsGuardTest, ACloseFromTheSystemClosesTheBoxesThatWouldHoldItUp)
{
    Make();
    Start();
    partyPlay_.SetDisableApplicationClose(true);
    W().SetPartyPlayEnabled(true);
    W().SetScrollSongTitle(true);
    // Real modal boxes block the test's flow until closed, and heldOpen counts any box left open.
    const TrealBoxes realBoxes;
    TheldOpen heldOpen;
    // Refused by party play's lock: the box goes, what the close would save is saved, and the next box
    // waits for its answer again.
    WhenModal([this](QWidget*) { W().CloseFromSystem(); });
    TellMissingFile();
    EXPECT_FALSE(W().Closing());
    EXPECT_TRUE(TIniFile(Settings()).ReadBool("SongTitle", "Scroll", false));
    // The count of 1 shows this second box was not closed by the refused close; it stayed until
    // heldOpen closed it.
    TellMissingFile();
    EXPECT_EQ(heldOpen.count, 1);

    // Taken: work that tells of one missing song after another ends at once, and the close follows it.
    partyPlay_.SetDisableApplicationClose(false);
    W().SetScrollSongTitle(false);
    WhenModal([this](QWidget*) { W().CloseFromSystem(); });
    {
        // While the busy scope is held, the close from the first box ends the remaining boxes at
        // once, since the count stays at 1. The close itself waits until the scope ends.
        const TbusyGuard::TScope busy(W().Busy());
        for (int i = 0; i < 3; ++i)
            TellMissingFile();
        EXPECT_FALSE(W().Closing()) << "the close waits for the work";
    }
    EXPECT_TRUE(PumpUntil([this] { return W().Closing(); }));
    EXPECT_EQ(heldOpen.count, 1);
    // The title setting changed before the close is saved, as at any close.
    EXPECT_FALSE(TIniFile(Settings()).ReadBool("SongTitle", "Scroll", true)) << "saved as at any close";
}

TEST_F(SettingsGuardTest, ACloseFromTheSystemWhileTheSettingsAreReadEndsTheStartAndWritesNothing)
{
    static const char garbage[] = "\x89PNG\r\n\x1a\n\0\0 not settings";
    const std::string userSettings = "[Paths]\r\nTagReaders=/no/such/tag/readers\r\n[Jukebox]\r\n"
                                     "MediaFolders=/music\r\n[PartyPlay]\r\nPassword=secret\r\n";
    {
        const TrealBoxes realBoxes;
        TheldOpen heldOpen;
        // Both texts bring up a box during LoadPreferences (a damaged file, or a missing
        // tag-reader folder). The close from that box must stop the start and leave the file
        // unchanged.
        for (const std::string& text : {std::string(garbage, sizeof garbage - 1), userSettings}) {
            home_.Write("Settings/settings.ini", text);
            Make();
            WhenModal([this](QWidget*) { W().CloseFromSystem(); });
            W().LoadPreferences();
            EXPECT_TRUE(W().Closing());
            EXPECT_EQ(TempDir::Read(Settings()), text);
            window_.reset();
        }
        // A count of 0 shows that each box was closed by the close itself.
        EXPECT_EQ(heldOpen.count, 0);
    }
    // The preferences read, the start-up step's sections not yet.
    const std::string read = "[Jukebox]\r\nMediaFolders=/music\r\n";
    home_.Write("Settings/settings.ini", read);
    Make();
    // Here only LoadPreferences runs and no box appears, yet the close must still leave the file
    // unchanged.
    W().LoadPreferences();
    W().CloseFromSystem();
    ASSERT_TRUE(W().Closing());
    EXPECT_EQ(TempDir::Read(Settings()), read);
}

TEST_F(SettingsGuardTest, OptionsChangedUnderPartyPlayAreSavedAndANewQueueLimitWaitsForTheNextSwitchingOn)
{
    Make();
    Start();
    partyPlay_.SetQueueLimit(3);
    partyPlay_.SetDisableStopControl(true);
    W().SetPartyPlayEnabled(true);
    TaudioTagList& queue = W().GetJukebox().Queue();
    // The limit of 3 is applied to the queue when party play is switched on.
    ASSERT_EQ(queue.Max(), 3);
    WhenModal([this](QWidget* options) {
        partyPlay_.SetQueueLimit(5);
        partyPlay_.SetDisableStopControl(false);
        options->close();
    });
    // The options window changes the limit and the stop lock while party play is already on.
    W().Actions().actnPartyPlayConfigure->trigger();
    // The queue keeps its old limit until party play is switched on again, as checked at the end
    // of the test.
    EXPECT_EQ(queue.Max(), 3);
    EXPECT_TRUE(W().Actions().actnControlStop->isEnabled()) << "the locks follow at once";
    const TIniFile saved(Settings());
    EXPECT_EQ(saved.ReadInteger("PartyPlay", "QueueLimit", 0), 5);
    EXPECT_FALSE(saved.ReadBool("PartyPlay", "DisableStopControl", true));

    W().SetPartyPlayEnabled(false);
    W().SetPartyPlayEnabled(true);
    // Switching off and on applies the saved limit of 5.
    EXPECT_EQ(queue.Max(), 5);
}

TEST_F(SettingsGuardTest, TheAboutBoxOpensNoLinkUnderPartyPlay)
{
    Make();
    Start();
    TfrmOJAbout about;
    // about is a local object; the window only keeps a pointer to it for the About action.
    W().about = &about;
    for (const bool party : {true, false}) {
        W().SetPartyPlayEnabled(party);
        bool links = !party;
        WhenModal([&](QWidget*) {
            links = about.LinksEnabled();
            // done(Rejected) ends the About dialog's modal loop, so the trigger below returns.
            about.done(QDialog::Rejected);
        });
        W().Actions().actnHelpAbout->trigger();
        EXPECT_EQ(links, !party) << party;
    }
}
