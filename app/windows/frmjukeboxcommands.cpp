// TfrmJukebox's commands: binding the command table, the operations behind the menu items, party play on
// and off, and the gated operations with the party-play gate they ask.
#include "app/windows/frmjukebox.h"

#include "app/dialogs/frmabout.h"
#include "app/dialogs/frmalarmsettings.h"
#include "app/dialogs/frmchoosecd.h"
#include "app/dialogs/frmconfigureplugins.h"
#include "app/dialogs/frmjukeboxinfo.h"
#include "app/dialogs/frmmusicsearch.h"
#include "app/dialogs/frmpartyplay.h"
#include "app/dialogs/frmplaylist.h"
#include "app/dialogs/frmpreferences.h"
#include "app/dialogs/frmreports.h"
#include "app/dialogs/frmsongsearch.h"
#include "app/dialogs/frmtaglistrules.h"
#include "app/qt/services/dialogservice.h"
#include "app/windows/frmplaylisteditor.h"
#include "app/windows/frmstackerlist.h"
#include "app/windows/stackercartridges.h"
#include "controls/myhh.h"
#include "controls/quytipdialog.h"
#include "core/groupings/audiotagalbum.h"
#include "core/jukebox/cdscanner.h"
#include "core/jukebox/localjukebox.h"
#include "core/jukebox/localjukeboxlist.h"
#include "core/player/custommediaplayer.h"
#include "core/plugins/taggerloader.h"
#include "core/util/promptservice.h"
#include "platform/shellexecute.h"

void TfrmJukebox::BindCommands()
{
    using C = TjukeboxCommand;
    TjukeboxCommands& c = *commands_;
    c.Bind(C::FileQueueFile, [this] { QueueFile(); });
    // The refresh runs the scanner directly with false, so this entry does not go through ScanCDs
    // and its party-play gate.
    c.Bind(C::FileRefreshCDs, [this] { TcdScanner(GetJukeboxList(), Loader).ScanCDs(false); });
    c.Bind(C::FileScanFolders, [this] { ShowMediaFolders(true); });
    c.Bind(C::FileInformation, [this] { ShowJukeboxInfo(GetLocalJukeboxList(), this); });
    c.Bind(C::FileExit, [this] {
        // Any exit started during party play leaves exitRequested_ false, though close() is still
        // called either way.
        exitRequested_ = !IsPartyPlay();
        close();
    });
    c.Bind(C::SettingsMusicFolders, [this] { ShowMediaFolders(true); });
    c.Bind(C::SettingsGeneral, [this] { ShowPreferences(GetJukeboxList(), *this, "general"); });
    c.Bind(C::SettingsAlarmClock, [this] { EditAlarms(this); });
    c.Bind(C::SettingsPlayer, [this] { GetPlayer().Configure(); });
    c.Bind(C::SettingsPlugins, [this] {
        ConfigurePluginsFolder(this, {[this] { return GetTagReadersFolder(); },
                                      [this](const std::string& folder) { SetTagReadersFolder(folder); }});
    });
    // Play ignores its argument, so the false here has no effect.
    c.Bind(C::ControlPlay, [this] { Play(false); });
    c.Bind(C::ControlNext, [this] { PlayNext(true); });
    c.Bind(C::ControlPause, [this] { Pause(true); });
    c.Bind(C::ControlStop, [this] { Stop(true); });
    c.Bind(C::RandomPlayFilters, [this] { SetRandomPlayFilters(); });
    c.Bind(C::QueueAlbum, [this] { QueueAlbum(); });
    c.Bind(C::QueueRandomize, [this] { GetJukebox().Queue().Shuffle(); });
    c.Bind(C::QueueClear, [this] { ClearQueue(true); });
    c.Bind(C::PlaylistsShow, [this] {
        if (playlist_)
            playlist_->ShowPlaylist(&GetLocalJukeboxList());
    });
    c.Bind(C::PlaylistsShowEditor, [this] { ShowPlaylistEditor(true); });
    // Passing nullptr clears the jukebox's active preloaded list.
    c.Bind(C::PlaylistEnabled, [this] { GetJukebox().SetActivePreloadedList(nullptr); });
    c.Bind(C::PartyPlayConfigure, [this] { ConfigurePartyPlay(); });
    c.Bind(C::ReportsRun, [this] {
        if (reports_)
            reports_->exec();
    });
    c.Bind(C::ReportsShowHistory, [this] { ShowHistory(); });
    c.Bind(C::Search, [this] {
        // A song is queued only when the search returned one and a library is loaded; a cancelled
        // search queues nothing.
        if (const TaudioTag* song =
                SearchSong(this, GetKeyboardWidth(), GetKeyboardHeight(), GetKeyboardsEnabled());
            song && library_)
            library_->QueueTag(song);
    });
    c.Bind(C::ViewMinimize, [this] { showMinimized(); });
    c.Bind(C::HelpHelp, [this] { myHH1->ShowHelp(); });
    c.Bind(C::HelpTips, [this] { tdMain->Execute(); });
    c.Bind(C::HelpAbout, [this] { ShowAbout(); });
    // Deactivate waits for an active playlist.
    c.SetAvailable(C::PlaylistEnabled, false);
    // Each entry in the stacker group and the toggle group goes into the same command table.
    BindStackerCommands();
    BindToggles();
}

void TfrmJukebox::BindStackerCommands()
{
    using C = TjukeboxCommand;
    TjukeboxCommands& c = *commands_;
    // As in the main table, the bound action passes true, so ConfigureStacker does the work
    // instead of routing back to the command table.
    c.Bind(C::StackerConfigure, [this] { ConfigureStacker(true); });
    c.Bind(C::StackerLoadCartridge, [this] { cartridges_->LoadCartridge(this, false); });
    c.Bind(C::StackerAddCartridge, [this] { cartridges_->LoadCartridge(this, true); });
    c.Bind(C::StackerSaveCartridge, [this] { cartridges_->SaveCartridge(this); });
}

void TfrmJukebox::BindToggles()
{
    using C = TjukeboxCommand;
    TjukeboxCommands& c = *commands_;
    // Each toggle gets two lambdas: the first flips the setting, the second reports the current
    // state the command table uses for the check mark.
    c.Bind(
        C::SettingsAutoPlay, [this] { SetAutoPlay(!GetAutoPlay()); }, [this] { return GetAutoPlay(); });
    c.Bind(
        C::SettingsAlwaysOnTop, [this] { SetAlwaysOnTop(!GetAlwaysOnTop()); },
        [this] { return GetAlwaysOnTop(); });
    c.Bind(
        C::SettingsShowTimeRemaining, [this] { SetShowTimeRemaining(!GetShowTimeRemaining()); },
        [this] { return GetShowTimeRemaining(); });
    // Read back from the jukebox: a refused change leaves the mark true to it.
    c.Bind(
        C::RandomPlayEnabled, [this] { SetRandomPlayEnabled(!GetRandomPlayEnabled()); },
        [this] { return library_ && library_->Jukebox() && GetRandomPlayEnabled(); });
    // The check reads GetStackerEnabled, not the last requested value, and is false when no
    // library or jukebox is loaded.
    c.Bind(
        C::StackerEnabled, [this] { ToggleStacker(true); },
        [this] { return library_ && library_->Jukebox() && GetStackerEnabled(); });
    c.Bind(
        C::PartyPlayEnabled, [this] { SetPartyPlayEnabled(!IsPartyPlay()); },
        [this] { return IsPartyPlay(); });
    c.Bind(
        C::ViewKeyboards, [this] { SetKeyboardsEnabled(!GetKeyboardsEnabled()); },
        [this] { return GetKeyboardsEnabled(); });
}

void TfrmJukebox::QueueFile()
{
    TfileDialogOptions options;
    // The filter lists the file types the tag loader can open.
    options.Filter = TaggerLoader().GetOpenDialogFilter();
    // Where the music is, not wherever the program was started from.
    if (const TStrings& folders = GetJukeboxList().MediaFolders(); folders.Count() > 0)
        options.InitialDir = folders[0];
    const std::vector<std::string> files = TdialogService::Current().OpenFile(this, options);
    // A cancelled dialog returns no files, and nothing is queued.
    if (files.empty())
        return;
    TStrings lines;
    // Only the first selected file is queued, even if the dialog returned several.
    lines.Add(files.front());
    GetJukebox().Queue().AddFileList(lines, true);
}

void TfrmJukebox::QueueAlbum()
{
    TaudioTagAlbum* album = nullptr;
    // The album is queued only when the dialog was accepted and it set a non-null album.
    if (ChooseAlbum(library_.get(), album, nullptr, clWhite, this) && album)
        GetLocalJukeboxList().QueueList(*album, true);
}

void TfrmJukebox::SetRandomPlayFilters()
{
    // Rules are reapplied only when the editor reports a change was accepted.
    if (EditTagListRules(GetJukebox().Rules(), library_.get(), this))
        GetJukebox().ApplyRandomPlayRules();
}

void TfrmJukebox::ConfigurePartyPlay()
{
    if (!partyPlay_)
        return;
    // Only part of the party-play options is offered from this menu; the hidden options are left
    // as they were.
    partyPlay_->HideTrackSearchingAndVolumeOptions();
    partyPlay_->ShowOptions();
    // The options may have changed under party play: the locks follow at once, a new queue limit at the
    // next switching on.
    if (IsPartyPlay()) {
        TaudioTagList& queue = GetJukebox().Queue();
        // ApplyPartyPlayState sets the queue maximum from the window's current limit, so the old
        // maximum is kept here and restored after. For example, with a running limit of 5 changed
        // to 10 in the dialog, the queue stays at 5 until party play is next switched on.
        const std::int32_t limit = queue.Max();
        ApplyPartyPlayState();
        queue.SetMax(limit);
    }
    SavePartyPlaySettings();
}

void TfrmJukebox::ShowHistory()
{
    // Quoting keeps a history path that contains spaces as one argument to the shell.
    platform::ShellOpenDocument("\"" + GetJukebox().GetHistoryFileName() + "\"");
}

void TfrmJukebox::ShowAbout()
{
    // An about box already on screen is left alone rather than reopened.
    if (TfrmAbout* about = GetAboutForm(); about && !about->isVisible()) {
        // Links in the about box are disabled while party play is on.
        about->SetLinksEnabled(!IsPartyPlay());
        about->ShowAboutBox();
    }
}

// ---- Virtual operations

void TfrmJukebox::SetPartyPlayEnabled(bool on)
{
    // Without the party-play window (a bare window in tests) there is no password to ask.
    if (partyPlay_ && !partyPlay_->CheckAccess())
        return;
    // The menu mark is set first, then the queue limit, popup flag and locks follow, then the
    // settings are saved.
    alMain.actnPartyPlayEnabled->setChecked(on);
    ApplyPartyPlayState();
    SavePartyPlaySettings();
}

void TfrmJukebox::SetStackerEnabled(bool on)
{
    GetLocalJukeboxList().SetStackerActive(on);
    // The mark is read back from GetStackerEnabled rather than copied from on, so a request the
    // jukebox list did not take leaves the mark true to the real state.
    alMain.actnStackerEnabled->setChecked(GetStackerEnabled());
}

void TfrmJukebox::ShowMediaFolders(bool force)
{
    if (!Forced(force, TjukeboxCommand::SettingsMusicFolders))
        return;
    // The callback runs LibraryChanging whenever the search window reports it; busy_ is handed to
    // the search.
    ShowMediaSearch(GetJukeboxList(), this, &busy_, [this](TfrmMusicSearch*) { LibraryChanging(); });
}

void TfrmJukebox::ScanCDs(bool force)
{
    // The gate is the option tied to FileRefreshCDs, and the scan does not run while the window is
    // busy; force is passed on to the scanner, not used to skip the gate.
    commands_->RunGated(TpartyPlayGate::OptionOf(TjukeboxCommand::FileRefreshCDs), false,
                        [&] { TcdScanner(GetJukeboxList(), Loader).ScanCDs(force); });
}

void TfrmJukebox::ApplyPartyPlayState()
{
    TaudioTagList& queue = GetJukebox().Queue();
    if (IsPartyPlay()) {
        // During party play the queue maximum comes from the party-play window, or 0 when there is
        // none; outside party play it is always reset to 0.
        queue.SetMax(partyPlay_ ? partyPlay_->GetQueueLimit() : 0);
        popupEnabled_ = false;
    } else {
        popupEnabled_ = true;
        queue.SetMax(0);
    }
    // Locks are applied last, after the queue limit and popup flag reflect the new state.
    commands_->ApplyLocks();
}

void TfrmJukebox::TogglePartyPlay()
{
    commands_->Run(TjukeboxCommand::PartyPlayEnabled);
}

bool TfrmJukebox::StackerLocked() const
{
    // The stacker counts as locked whenever the current gate refuses StackerControl.
    return !PartyPlayGate().Allows(TpartyPlayOption::StackerControl);
}

// ---- Gated operations

TpartyPlayGate TfrmJukebox::PartyPlayGate() const
{
    TpartyPlayGate gate(IsPartyPlay());
    // Copies every option whose numeric value lies from VolumeChange up to, but not including,
    // Always; Always itself is never set here.
    for (auto o = static_cast<std::uint8_t>(TpartyPlayOption::VolumeChange);
         o < static_cast<std::uint8_t>(TpartyPlayOption::Always); ++o) {
        const auto option = static_cast<TpartyPlayOption>(o);
        gate.SetChecked(option, PartyPlayOption(option));
    }
    return gate;
}

bool TfrmJukebox::PartyPlayOption(TpartyPlayOption option) const
{
    // With no party-play window every option reads as unchecked.
    return partyPlay_ && partyPlay_->Options().Checked(option);
}

// With force false, the command is run through the table and false is returned, so the caller
// stops; the bound action then calls back with true. For example, Stop(false) runs ControlStop,
// which calls Stop(true), which reaches GetPlayer().Stop().
bool TfrmJukebox::Forced(bool force, TjukeboxCommand command)
{
    if (!force)
        commands_->Run(command);
    return force;
}

// Same routing as the command overload, keyed by the menu action instead.
bool TfrmJukebox::Forced(bool force, QAction* command)
{
    if (!force)
        commands_->Run(command);
    return force;
}

void TfrmJukebox::Gated(bool force, TpartyPlayOption option, bool runsWhileBusy,
                        const std::function<void()>& work)
{
    // Forced calls skip the party-play gate and run the work at once.
    if (force)
        work();
    else
        commands_->RunGated(option, runsWhileBusy, work);
}

void TfrmJukebox::SetVolume(std::uint8_t volume, bool force)
{
    // Volume changes may run while the window is busy; the queue edits below may not.
    Gated(force, TpartyPlayOption::VolumeChange, true, [&] { GetPlayer().SetVolume(volume); });
}

void TfrmJukebox::SetPosition(std::uint32_t ms, bool force)
{
    // Seeking is dropped entirely once closing_ is set, forced or not.
    if (!closing_)
        Gated(force, TpartyPlayOption::TrackSearching, true, [&] { GetPlayer().SetPosition(ms); });
}

void TfrmJukebox::ClearQueue(bool force)
{
    // Returns either after rerouting an unforced call or when the queue is already empty, so an
    // empty queue never raises the prompt.
    if (!Forced(force, TjukeboxCommand::QueueClear) || GetJukebox().Queue().GetCount() == 0)
        return;
    // The queue is cleared only when the warning box returns Ok.
    if (ShowMessageBox("Are you sure you want to clear the queue?", ApplicationTitle(),
                       TmessageButtons::OkCancel, TmessageIcon::Warning) == TmessageResult::Ok)
        GetLocalJukeboxList().QueueClear();
}

void TfrmJukebox::DeleteQueueItem(int index, bool force)
{
    // Deletion, moving and reordering of queue items all share the QueueControls option.
    Gated(force, TpartyPlayOption::QueueControls, false, [&] { GetLocalJukeboxList().QueueDelete(index); });
}

void TfrmJukebox::MoveQueueItemDown(int index, bool force)
{
    Gated(force, TpartyPlayOption::QueueControls, false, [&] { GetLocalJukeboxList().QueueMoveDown(index); });
}

void TfrmJukebox::MoveQueueItem(int from, int to, bool force)
{
    // Unlike the other queue edits, this moves the item directly in the jukebox queue rather than
    // through the local jukebox list.
    Gated(force, TpartyPlayOption::QueueControls, false, [&] { GetJukebox().Queue().Move(from, to); });
}

void TfrmJukebox::MoveQueueItemUp(int index, bool force)
{
    Gated(force, TpartyPlayOption::QueueControls, false, [&] { GetLocalJukeboxList().QueueMoveUp(index); });
}

void TfrmJukebox::PlayNext(bool force)
{
    if (Forced(force, TjukeboxCommand::ControlNext))
        GetPlayer().Next();
}

void TfrmJukebox::Pause(bool force)
{
    if (Forced(force, TjukeboxCommand::ControlPause))
        GetPlayer().Pause();
}

void TfrmJukebox::Play(bool)
{
    GetPlayer().Play();
}

void TfrmJukebox::Stop(bool force)
{
    if (Forced(force, TjukeboxCommand::ControlStop))
        GetPlayer().Stop();
}

void TfrmJukebox::ToggleStacker(bool force)
{
    if (Forced(force, TjukeboxCommand::StackerEnabled))
        SetStackerEnabled(!GetStackerEnabled());
}

void TfrmJukebox::ConfigureStacker(bool force)
{
    // Also returns when there is no stacker list or it is already on screen, so exec is never
    // called on a visible dialog.
    if (!Forced(force, TjukeboxCommand::StackerConfigure) || !stackerList_ || stackerList_->isVisible())
        return;
    stackerList_->exec();
}

void TfrmJukebox::ShowPlaylistEditor(bool force)
{
    // The editor opens only when it exists and is not already showing.
    if (!Forced(force, TjukeboxCommand::PlaylistsShowEditor) || !playlistEditor_ ||
        playlistEditor_->isVisible())
        return;
    playlistEditor_->exec();
}

void TfrmJukebox::LoadCartridge(int mode)
{
    // A mode of 1 adds a cartridge; any other value loads one.
    commands_->Run(mode == 1 ? TjukeboxCommand::StackerAddCartridge : TjukeboxCommand::StackerLoadCartridge);
}

void TfrmJukebox::SaveStackerCartridge()
{
    commands_->Run(TjukeboxCommand::StackerSaveCartridge);
}

bool TfrmJukebox::AddListToStacker(const TaudioTagList& list)
{
    bool added = false;
    // added stays false when the gate refuses the work, so a refusal reads the same as a failed
    // add.
    commands_->RunGated(TpartyPlayOption::StackerControl, true,
                        [&] { added = cartridges_->AddListToStacker(list); });
    return added;
}
