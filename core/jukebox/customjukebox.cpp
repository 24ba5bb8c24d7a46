/*
 * Chooses the jukebox's next song from five sources in a fixed order: queue, stacker, playlist,
 * active preloaded list, and the random-play list. Songs whose file the player cannot find are
 * skipped and collected for a message. Change handlers on each list clear the last choice,
 * auto-save the list when enabled and not loading, ask the player to preload again, and notify the
 * events object. A save failure is rethrown only after the followers have heard, and each file's
 * failure is reported once. SongStarted advances the source that supplied the song and appends a
 * clone to the history.
 */
#include "core/jukebox/customjukebox.h"

#include "core/groupings/audiotagplaylistlist.h"
#include "core/groupings/taglistrules.h"
#include "core/jukebox/customjukeboxevents.h"
#include "core/jukebox/customjukeboxlist.h"
#include "core/player/custommediaplayer.h"
#include "core/player/custommediaplayerevents.h"
#include "core/player/mediaplaystate.h"
#include "core/reports/audiotaghistorylist.h"
#include "core/songs/audiotaglist.h"
#include "core/songs/streamwriter.h"
#include "core/util/orvanexutils.h"
#include "core/util/promptservice.h"
#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/scopeguard.h"

#include <exception>
#include <utility>

namespace {

// File names inside the data folder given by GetDataFolder.
constexpr const char* kHistoryFile = "history.txt";
constexpr const char* kPlaylistFile = "playlist.dat";
constexpr const char* kQueueFile = "queue.dat";
constexpr const char* kStackerFile = "stacker.dat";
// Play mode used by the stacker's play list and the random-play list.
constexpr TaudioTagListMode kShuffledLoop = lmRandom | lmLoop;

// Runs a save and keeps its failure, so that the lists' followers still hear of the change before the
// failure goes on to whoever made it.
template <class F>
std::exception_ptr Attempt(F&& work)
{
    // Returns the caught exception, or null when work finished.
    try {
        work();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void RethrowIf(const std::exception_ptr& failure)
{
    if (failure)
        std::rethrow_exception(failure);
}

bool SameFile(const TaudioTag* song, const std::string& name)
{
    // A null song never matches.
    return song != nullptr && song->FilenameIs(name);
}

} // namespace

TcustomJukebox::TcustomJukebox()
    : queue_(std::make_unique<TaudioTagList>()), playlist_(std::make_unique<TaudioTagList>()),
      stacker_(std::make_unique<TaudioTagPlaylistList>()), randomPlayList_(std::make_unique<TaudioTagList>()),
      history_(std::make_unique<TaudioTagHistoryList>()), stackerPlayList_(std::make_unique<TaudioTagList>()),
      rules_(std::make_unique<TtagListRules>())
{
    // Queue, playlist, stacker and history own their songs. The random and stacker play lists own
    // none; they only point at songs held by the global list or the stacker's lists.
    queue_->SetOwnsObjects(true);
    queue_->OnChange = [this](TaudioTagList*) { QueueChange(); };

    playlist_->SetOwnsObjects(true);
    const auto playlistChange = [this](TaudioTagList*) { PlaylistChange(); };
    playlist_->OnChange = playlistChange;
    playlist_->OnActiveChanged = playlistChange;
    playlist_->OnModeChanged = playlistChange;

    stacker_->SetMode(plmStacker);
    stacker_->SetOwnsObjects(true);
    stacker_->SetListsOwnObjects(true);
    stacker_->OnChange = [this](TaudioTagListList*) { StackerChange(); };
    stacker_->OnActiveChanged = [this](TaudioTagListList*) { StackerActiveChange(); };
    stacker_->OnPlaylistChange = [this](TaudioTagListList*, TaudioTagList* list) { StackerListChange(list); };

    randomPlayList_->SetOwnsObjects(false);
    randomPlayList_->OnChange = [this](TaudioTagList*) { RandomListChange(); };

    history_->SetOwnsObjects(true);

    stackerPlayList_->SetOwnsObjects(false);
    stackerPlayList_->SetPlayMode(kShuffledLoop);

    // Random play and the queue start active; the rules offer the folder rule here.
    randomPlayList_->SetActive(true);
    randomPlayList_->SetPlayMode(kShuffledLoop);
    queue_->SetActive(true);
    rules_->SetPathsAllowed(true);
}

TcustomJukebox::~TcustomJukebox()
{
    if (jukeboxList_ != nullptr)
        jukeboxList_->JukeboxDestroyed(this);
    // The lists go one after the other; none of them may reach a half-destroyed jukebox or a freed player.
    UnbindLists();
    player_.reset();
    queue_.reset();
    playlist_.reset();
    stacker_.reset();
    stackerPlayList_.reset();
    randomPlayList_.reset();
    history_.reset();
    rules_.reset();
}

void TcustomJukebox::UnbindLists()
{
    queue_->OnChange = nullptr;
    playlist_->OnChange = nullptr;
    playlist_->OnActiveChanged = nullptr;
    playlist_->OnModeChanged = nullptr;
    stacker_->OnChange = nullptr;
    stacker_->OnActiveChanged = nullptr;
    stacker_->OnPlaylistChange = nullptr;
    randomPlayList_->OnChange = nullptr;
}

TcustomJukeboxEvents* TcustomJukebox::Events() const
{
    return events_.Get();
}

void TcustomJukebox::SetEvents(TcustomJukeboxEvents* events)
{
    events_.Reset(events);
}

std::string TcustomJukebox::GetDataFolder() const
{
    return jukeboxList_ != nullptr ? jukeboxList_->DataFolder() : platform::ProgramFolder();
}

std::unique_ptr<TcustomMediaPlayer> TcustomJukebox::SetPlayer(std::unique_ptr<TcustomMediaPlayer> player)
{
    // The old player goes back to the caller, and the new one gets the stored player events.
    std::unique_ptr<TcustomMediaPlayer> previous = std::move(player_);
    player_ = std::move(player);
    if (player_)
        player_->SetEvents(playerEvents_.Get());
    return previous;
}

void TcustomJukebox::SetPlayerEvents(TcustomMediaPlayerEvents* events)
{
    playerEvents_.Reset(events);
    if (player_)
        player_->SetEvents(events);
}

void TcustomJukebox::LoadAll()
{
    // Each load sets its loading flag for its duration, so the change events it raises do not
    // write the file straight back.
    LoadPlaylist();
    LoadQueue();
    LoadStacker();
}

bool TcustomJukebox::LoadStacker()
{
    const platform::TValueGuard loading(stackerLoading_, true);
    return stacker_->LoadFromFile(GetStackerFileName(), false);
}

bool TcustomJukebox::LoadQueue()
{
    const platform::TValueGuard loading(queueLoading_, true);
    return queue_->LoadFromFile(GetQueueFileName(), false);
}

bool TcustomJukebox::LoadPlaylist()
{
    const platform::TValueGuard loading(playlistLoading_, true);
    return playlist_->LoadFromFile(GetPlaylistFileName(), false);
}

void TcustomJukebox::SaveAll()
{
    SavePlaylist();
    SaveQueue();
    SaveStacker();
}

void TcustomJukebox::SaveStacker()
{
    // The list is written to memory first and then replaces the file atomically. Saved runs only
    // when the write did not throw.
    ForceDataFolder();
    TstreamWriter stream;
    stacker_->SaveToStream(stream);
    const std::string fileName = GetStackerFileName();
    WriteDataFile(fileName, stream.Bytes());
    Saved(fileName);
}

void TcustomJukebox::SaveQueue()
{
    ForceDataFolder();
    TstreamWriter stream;
    queue_->SaveToStream(stream);
    const std::string fileName = GetQueueFileName();
    WriteDataFile(fileName, stream.Bytes());
    Saved(fileName);
}

void TcustomJukebox::SavePlaylist()
{
    ForceDataFolder();
    TstreamWriter stream;
    playlist_->SaveToStream(stream);
    const std::string fileName = GetPlaylistFileName();
    WriteDataFile(fileName, stream.Bytes());
    Saved(fileName);
}

void TcustomJukebox::WriteDataFile(const std::string& fileName, std::string_view bytes)
{
    platform::WriteFileAtomically(fileName, bytes);
}

std::exception_ptr TcustomJukebox::Untold(const std::string& fileName, std::exception_ptr failure)
{
    // Returns a failure only the first time one is seen for this file name; later failures of the
    // same file, and no failure, give null.
    if (!failure || !toldFailures_.insert(fileName).second)
        return nullptr;
    return failure;
}

void TcustomJukebox::SaveSettings(TIniFile& ini, const std::string& section)
{
    rules_->SaveSettings(ini, section);
    const TaudioTagList* active = LiveActivePreloadedList();
    // Stores an empty title when no live list is active.
    ini.WriteString(section, "ActivePlaylist", active != nullptr ? active->Title() : std::string());
}

void TcustomJukebox::LoadSettings(const TIniFile& ini, const std::string& section)
{
    rules_->LoadSettings(ini, section);
    // The random-play list was built before the settings were read; without this the saved filter would
    // only take effect once the user applied it again.
    if (jukeboxList_ != nullptr)
        ApplyRandomPlayRules();
    SelectActivePlaylist(ini.ReadString(section, "ActivePlaylist", ""));
}

TaudioTag* TcustomJukebox::GetNextTag()
{
    chosenStackerListName_.clear();
    chosenSource_ = jsNone;
    TaudioTag* candidate = nullptr;
    TjukeboxSource source = jsNone;
    // Counts unplayable songs passed over, across all sources tried.
    int passedOver = 0;

    // The queue is consulted only while active; each later source is tried only when no earlier
    // one gave a song.
    if (queue_->Active()) {
        candidate = PlayableQueueHead(passedOver);
        source = jsQueue;
    }
    if (candidate == nullptr) {
        candidate = PlayableTag(*stackerPlayList_, jsStacker, passedOver);
        if (candidate != nullptr) {
            if (const TaudioTagList* list = StackerListOf(candidate))
                chosenStackerListName_ = list->Title();
            source = jsStacker;
        }
    }
    if (candidate == nullptr) {
        candidate = PlayableTag(*playlist_, jsPlaylist, passedOver);
        source = jsPlaylist;
    }
    if (candidate == nullptr) {
        if (TaudioTagList* active = LiveActivePreloadedList())
            candidate = PlayableTag(*active, jsActivePreloadedList, passedOver);
        // The source is set even when no list is active; a null candidate still leaves
        // chosenSource_ at jsNone.
        source = jsActivePreloadedList;
    }
    if (candidate == nullptr) {
        candidate = PlayableTag(*randomPlayList_, jsRandomPlayList, passedOver);
        source = jsRandomPlayList;
    }

    chosenTag_ = candidate;
    chosenSource_ = candidate != nullptr ? source : jsNone;
    NoteChoice(candidate != nullptr, passedOver);
    return candidate;
}

bool TcustomJukebox::Playable(const TaudioTag& song) const
{
    // Without a player, every song counts as playable.
    return player_ == nullptr || player_->SongFileExists(song);
}

TaudioTag* TcustomJukebox::PlayableTag(TaudioTagList& list, TjukeboxSource source, int& passedOver)
{
    // CurrentTagWhere offers the list's songs to this test. Each one rejected is noted in skipped_
    // under its source.
    return list.CurrentTagWhere([&](const TaudioTag& song) {
        if (Playable(song)) {
            skipped_.Found(song.Filename());
            return true;
        }
        ++passedOver;
        skipped_.Add(source, song.Filename());
        return false;
    });
}

TaudioTag* TcustomJukebox::PlayableQueueHead(int& passedOver)
{
    const int count = queue_->GetCount();
    int missing = 0;
    // Counts unplayable songs at the head of the queue. Example: missing, missing, ok gives 2;
    // both are deleted and the third is returned.
    for (; missing < count && !Playable(*queue_->GetItem(missing)); ++missing)
        skipped_.Add(jsQueue, queue_->GetItem(missing)->Filename());
    if (missing < count)
        skipped_.Found(queue_->GetItem(missing)->Filename());
    if (missing > 0) {
        passedOver += missing;
        // choosing_ stops QueueChange from asking the player to preload while it is asking for
        // this very song.
        const platform::TValueGuard choosing(choosing_, true);
        // A save that fails here cannot go to the player, which is asking for its song: it is told apart.
        const std::exception_ptr failure = Attempt([&] {
            // The deletions share one update, so the queue reports one change and saves once.
            platform::TUpdateGuard<TaudioTagList> update(*queue_);
            for (int i = 0; i < missing; ++i)
                queue_->Delete(0);
            update.End();
        });
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                Tell(error.what(), nullptr, true);
            } catch (...) {
                Tell("The queue could not be saved.", nullptr, true);
            }
        }
    }
    return queue_->GetCount() > 0 ? queue_->GetItem(0) : nullptr;
}

void TcustomJukebox::NoteChoice(bool found, int passedOver)
{
    // A stall is noted only when nothing was found, some songs were skipped, and the player wants
    // to play.
    if (found || passedOver == 0 || player_ == nullptr || !player_->PlaybackWanted())
        return;
    stalled_ = true;
    // The message is shown once per stall; SongStarted re-arms it when a song from a source other
    // than the queue starts.
    if (std::exchange(stallTold_, true))
        return;
    Tell(skipped_.NothingToPlayText(), TskippedSongs::kNothingCaption, false);
    skipped_.Clear();
}

void TcustomJukebox::RestartIfStalled()
{
    // A non-null chosenTag_ means the last choice found a song, so playback that stopped for lack
    // of one can resume.
    if (!stalled_ || chosenTag_ == nullptr || player_ == nullptr)
        return;
    stalled_ = false;
    if (player_->PlaybackWanted() && player_->GetState() == mpsStopped)
        player_->Play();
}

void TcustomJukebox::TellSkipped()
{
    if (skipped_.Empty())
        return;
    Tell(skipped_.Text(), TskippedSongs::kCaption, false);
    skipped_.Clear();
}

void TcustomJukebox::Tell(const std::string& text, const char* caption, bool error)
{
    // A null caption means the application's title. The player shows the message when there is
    // one; otherwise a message box does.
    const std::string title = caption != nullptr ? caption : ApplicationTitle();
    const TmessageIcon icon = error ? TmessageIcon::Error : TmessageIcon::Warning;
    if (player_)
        player_->Tell(text, title, icon);
    else
        ShowMessageBox(text, title, TmessageButtons::Ok, icon);
}

TaudioTagList* TcustomJukebox::StackerListOf(const TaudioTag* song) const
{
    // The map is filled by RebuildStackerList; a song missing from it is looked up in the stacker.
    const auto it = stackerListOf_.find(song);
    if (it != stackerListOf_.end())
        return it->second;
    return stacker_->FindListOf(song);
}

void TcustomJukebox::SongStarted(const TaudioTag* tag)
{
    // The source of the song now playing is the one that chose it; a null tag only clears
    // playingTag_.
    playingSource_ = chosenSource_;
    if (tag == nullptr) {
        playingTag_ = nullptr;
        return;
    }
    stalled_ = false;
    // Queued songs alone do not show that the lists play again.
    if (playingSource_ != jsQueue)
        stallTold_ = false;
    std::unique_ptr<TaudioTag> clone = tag->Clone();
    const std::string name = tag->Filename();

    // A failing queue.dat comes back from the queue's change handler only when it is to be told.
    const std::exception_ptr moveFailure = Attempt([&] { MoveSourceOn(name); });

    TaudioTag* copy = clone.get();
    // If the history takes the clone, ownership passes to it; otherwise the clone is freed and
    // playingTag_ is null.
    if (history_->Add(copy))
        clone.release();
    else
        copy = nullptr;
    playingTag_ = copy;

    std::exception_ptr historyFailure;
    if (writeHistory_) {
        const std::string historyFile = GetHistoryFileName();
        historyFailure = Attempt([&] { history_->SaveToTextFile(historyFile); });
        if (!historyFailure)
            Saved(historyFile);
        else if (!moveFailure)
            historyFailure = Untold(historyFile, historyFailure);
        else
            historyFailure = nullptr; // one box a start: told at a later one
    }
    // Skipped songs are reported only on a start without failures. Otherwise the move failure is
    // rethrown first, and a history failure only when there was none.
    if (!moveFailure && !historyFailure) {
        TellSkipped();
        return;
    }
    RethrowIf(moveFailure);
    RethrowIf(historyFailure);
}

void TcustomJukebox::SongMissing(const TaudioTag* tag)
{
    // Acts only for the song that was last chosen, identified by file name.
    if (tag == nullptr || chosenSource_ == jsNone || !SameFile(chosenTag_, tag->Filename()))
        return;
    const std::string playingList = playingStackerListName_;
    const std::string name = tag->Filename();
    skipped_.Add(chosenSource_, name);
    {
        // Advances the source that chose the song, then restores playingSource_. The stacker name
        // is also put back, because the missing song never played from it.
        const platform::TValueGuard source(playingSource_, chosenSource_);
        MoveSourceOn(name);
    }
    playingStackerListName_ = playingList;
}

void TcustomJukebox::MoveSourceOn(const std::string& name)
{
    switch (playingSource_) {
    case jsQueue:
        // Each source advances only if its current song is still that file, so a list changed
        // meanwhile does not lose a different song. The active preloaded list is advanced without
        // this check.
        if (queue_->GetCount() > 0 && SameFile(queue_->GetItem(0), name))
            queue_->Delete(0);
        break;
    case jsStacker:
        if (SameFile(stackerPlayList_->CurrentTag(), name)) {
            stackerPlayList_->NextTag();
            playingStackerListName_ = chosenStackerListName_;
        }
        break;
    case jsPlaylist:
        if (SameFile(playlist_->CurrentTag(), name))
            playlist_->NextTag();
        break;
    case jsActivePreloadedList:
        if (TaudioTagList* active = LiveActivePreloadedList(); active != nullptr && active->CurrentTag())
            active->NextTag();
        break;
    case jsRandomPlayList:
        if (SameFile(randomPlayList_->CurrentTag(), name))
            randomPlayList_->NextTag();
        break;
    case jsNone:
        break;
    }
}

bool TcustomJukebox::RandomPlay() const
{
    return randomPlayList_->Active();
}

void TcustomJukebox::SetRandomPlay(bool value)
{
    randomPlayList_->SetActive(value);
    PreloadNext();
}

void TcustomJukebox::ApplyRandomPlayRules()
{
    if (jukeboxList_ != nullptr) {
        // applyingRules_ makes RandomListChange skip its preload, so the player is asked once,
        // below.
        const platform::TValueGuard applying(applyingRules_, true);
        const TaudioTagList& global = jukeboxList_->GlobalList();
        if (rules_->HasRules())
            rules_->Apply(global, *randomPlayList_, false);
        else
            randomPlayList_->CopyFrom(global, false, false);
    }
    PreloadNext();
}

void TcustomJukebox::GlobalListChanged()
{
    ApplyRandomPlayRules();
}

void TcustomJukebox::PlaylistsChanged()
{
    // Re-validated, not chosen anew: a list still saved keeps its place.
    ChooseActivePreloadedList(activePreloadedList_, false);
    PreloadNext();
}

void TcustomJukebox::PlaylistListChanged(TaudioTagList* list)
{
    // Only changes to the live active list invalidate the choice.
    if (list == nullptr || list != LiveActivePreloadedList())
        return;
    chosenTag_ = nullptr;
    PreloadNext();
}

void TcustomJukebox::SetActivePreloadedList(TaudioTagList* list)
{
    ChooseActivePreloadedList(list, true);
}

void TcustomJukebox::ChooseActivePreloadedList(TaudioTagList* list, bool activate)
{
    // A list that is not among the library's playlists clears the choice. The event and the
    // preload follow in either case.
    if (jukeboxList_ != nullptr && list != nullptr && jukeboxList_->Playlists().Contains(list)) {
        activePreloadedList_ = list;
        // Activating restarts a list that resets on activation; one that is already playing is only
        // activated when it is chosen.
        if (activate || !list->Active())
            list->SetActive(true);
    } else {
        activePreloadedList_ = nullptr;
    }
    chosenTag_ = nullptr;
    DoActivePreloadedListChanged(activePreloadedList_);
    PreloadNext();
}

void TcustomJukebox::SelectActivePlaylist(std::string_view title)
{
    if (jukeboxList_ == nullptr)
        return;
    // "" is how no choice is stored, even when a saved playlist happens to have no title.
    SetActivePreloadedList(title.empty() ? nullptr : jukeboxList_->Playlists().Find(title));
}

TaudioTagList* TcustomJukebox::LiveActivePreloadedList() const
{
    // The library tells of a removed playlist only once its set's update ends; until then the link must
    // not be followed.
    if (activePreloadedList_ == nullptr || jukeboxList_ == nullptr ||
        !jukeboxList_->Playlists().Contains(activePreloadedList_))
        return nullptr;
    return activePreloadedList_;
}

void TcustomJukebox::RebuildStackerList()
{
    TaudioTagList& play = *stackerPlayList_;
    // Flattens the songs of the active stacker lists, in stacker order, into one play list under a
    // single update. The song-to-list map covers inactive lists too. The play list is active only
    // while the stacker is.
    play.BeginUpdate();
    play.Clear();
    stackerListOf_.clear();
    play.SetActive(stacker_->Active());
    if (stacker_->Active()) {
        const int lists = stacker_->GetCount();
        for (int i = 0; i < lists; ++i) {
            TaudioTagList* list = stacker_->GetItem(i);
            for (TaudioTag* song : list->Items())
                stackerListOf_.emplace(song, list);
            if (list->Active())
                for (TaudioTag* song : list->Items())
                    play.Add(song);
        }
    }
    play.EndUpdate();
    // A list taken out of the stacker is no longer where it plays from.
    if (!playingStackerListName_.empty() && stacker_->Find(playingStackerListName_) == nullptr)
        playingStackerListName_.clear();
    chosenTag_ = nullptr;
    chosenStackerListName_.clear();
    PreloadNext();
}

std::string TcustomJukebox::GetStackerStatus() const
{
    if (!stacker_->Active())
        return {};
    if (stackerPlayList_->GetCount() == 0)
        return "Empty";
    // Empty string when the stacker is off, "Empty" with no songs to play; otherwise the list
    // playing from, or "Inactive" when none is.
    return playingStackerListName_.empty() ? std::string("Inactive") : playingStackerListName_;
}

std::string TcustomJukebox::DataFile(const char* name) const
{
    std::string folder = GetDataFolder();
    // Example: "/data" and "queue.dat" give "/data/queue.dat"; an empty folder gives just the file
    // name.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + name;
}

std::string TcustomJukebox::GetHistoryFileName() const
{
    return DataFile(kHistoryFile);
}

std::string TcustomJukebox::GetPlaylistFileName() const
{
    return DataFile(kPlaylistFile);
}

std::string TcustomJukebox::GetQueueFileName() const
{
    return DataFile(kQueueFile);
}

std::string TcustomJukebox::GetStackerFileName() const
{
    return DataFile(kStackerFile);
}

void TcustomJukebox::PreloadNext()
{
    // Without a player, nothing is preloaded and nothing restarts.
    if (!player_)
        return;
    player_->PreloadNext();
    RestartIfStalled();
}

void TcustomJukebox::ForceDataFolder() const
{
    platform::ForceDirectories(GetDataFolder());
}

void TcustomJukebox::QueueChange()
{
    chosenTag_ = nullptr;
    std::exception_ptr failure;
    // The failure is held while the preload and followers run, then rethrown last.
    if (autoSaveQueue_ && !queueLoading_)
        failure = Untold(GetQueueFileName(), Attempt([this] { SaveQueue(); }));
    if (!choosing_)
        PreloadNext();
    DoQueueChange();
    RethrowIf(failure);
}

void TcustomJukebox::PlaylistChange()
{
    chosenTag_ = nullptr;
    std::exception_ptr failure;
    if (autoSavePlaylist_ && !playlistLoading_)
        failure = Untold(GetPlaylistFileName(), Attempt([this] { SavePlaylist(); }));
    PreloadNext();
    DoPlaylistChange();
    RethrowIf(failure);
}

void TcustomJukebox::StackerChange()
{
    std::exception_ptr failure;
    if (autoSaveStacker_ && !stackerLoading_)
        failure = Untold(GetStackerFileName(), Attempt([this] { SaveStacker(); }));
    RebuildStackerList();
    DoStackerChange();
    RethrowIf(failure);
}

void TcustomJukebox::StackerActiveChange()
{
    // Only activation changed, so no file is saved.
    RebuildStackerList();
    DoStackerChange();
}

void TcustomJukebox::StackerListChange(TaudioTagList* list)
{
    std::exception_ptr failure;
    if (autoSaveStacker_ && !stackerLoading_)
        failure = Untold(GetStackerFileName(), Attempt([this] { SaveStacker(); }));
    RebuildStackerList();
    DoStackerListChange(list);
    RethrowIf(failure);
}

void TcustomJukebox::ReleaseLibrarySongs()
{
    // The rebuild that follows refills the list, asks the player and tells the followers, once.
    const platform::TValueGuard releasing(releasingSongs_, true);
    // Clearing fires RandomListChange, which does nothing while releasingSongs_ is set.
    randomPlayList_->Clear();
    chosenTag_ = nullptr;
}

void TcustomJukebox::RandomListChange()
{
    if (releasingSongs_)
        return;
    chosenTag_ = nullptr;
    // A refill through the rules asks the player once, when it is done.
    if (!applyingRules_)
        PreloadNext();
    // Followers hear of every refill, including one made by the rules.
    DoCustomGlobalChange(0);
}

void TcustomJukebox::DoQueueChange()
{
    if (TcustomJukeboxEvents* events = Events(); events != nullptr && events->OnQueueChange)
        events->OnQueueChange(this);
}

void TcustomJukebox::DoPlaylistChange()
{
    if (TcustomJukeboxEvents* events = Events(); events != nullptr && events->OnPlaylistChange)
        events->OnPlaylistChange(this);
}

void TcustomJukebox::DoStackerChange()
{
    if (TcustomJukeboxEvents* events = Events(); events != nullptr && events->OnStackerChange)
        events->OnStackerChange(this);
}

void TcustomJukebox::DoCustomGlobalChange(int value)
{
    if (TcustomJukeboxEvents* events = Events(); events != nullptr && events->OnCustomGlobalChange)
        events->OnCustomGlobalChange(this, value);
}

void TcustomJukebox::DoStackerListChange(TaudioTagList* list)
{
    if (TcustomJukeboxEvents* events = Events(); events != nullptr && events->OnStackerListChange)
        events->OnStackerListChange(this, list);
}

void TcustomJukebox::DoActivePreloadedListChanged(TaudioTagList* list)
{
    if (TcustomJukeboxEvents* events = Events(); events != nullptr && events->OnActivePreloadedListChanged)
        events->OnActivePreloadedListChanged(this, list);
}
