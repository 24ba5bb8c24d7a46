#include "core/jukebox/customjukeboxlist.h"

#include "core/jukebox/customjukeboxlistevents.h"
#include "core/jukebox/groupingprefiler.h"
#include "core/jukebox/songsearchindex.h"
#include "core/util/orvanexutils.h"
#include "platform/filesystem.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/opticaldrives.h"
#include "platform/scopeguard.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr const char* kGlobalFile = "jukebox.dat";
constexpr const char* kPlaylistsFile = "playlists.dat";
// The songs the groupings look up ahead at a time.
constexpr std::size_t kStretch = 64;

} // namespace

TcustomJukeboxList::TcustomJukeboxList()
    : albums_(std::make_unique<TaudioTagAlbumList>()), artists_(std::make_unique<TaudioTagArtistList>()),
      alphaList_(std::make_unique<TaudioTagArtistList>()), globalList_(std::make_unique<TaudioTagList>()),
      playlists_(std::make_unique<TaudioTagPlaylistList>()), genres_(std::make_unique<TaudioTagGenreList>())
{
    // The groupings own their group lists; the songs in them stay the global list's.
    albums_->SetOwnsObjects(true);
    artists_->SetOwnsObjects(true);
    alphaList_->SetOwnsObjects(true);
    alphaList_->SetIsAlphaList(true);
    genres_->SetOwnsObjects(true);
    genres_->SetLibraryAlbums(albums_.get());

    globalList_->SetOwnsObjects(true);
    globalList_->OnChange = [this](TaudioTagList*) { GlobalListChange(); };
    globalList_->OnListProcessStart = [this](TaudioTagList*, const std::string& text) {
        DoListProcessStart(text);
    };
    globalList_->OnListProcess = [this](TaudioTagList*, std::uint32_t index, std::uint32_t count,
                                        TaudioTag* tag) { DoListProcess(index, count, tag); };
    globalList_->OnListProcessFinished = [this](TaudioTagList*) { DoListProcessFinished(); };
    globalList_->OnFreeingSongs = [this](TaudioTagList*) { GlobalListChanging(); };

    playlists_->SetOwnsObjects(true);
    playlists_->SetListsOwnObjects(true);
    playlists_->SetActive(true);
    playlists_->OnChange = [this](TaudioTagListList*) { PlaylistsChange(); };
    playlists_->OnPlaylistChange = [this](TaudioTagListList*, TaudioTagList* list) {
        PlaylistListChange(list);
    };
}

TcustomJukeboxList::~TcustomJukeboxList()
{
    StopPrefiling();
    songSearch_.reset();
    alive_.reset();
    globalList_->OnChange = nullptr;
    globalList_->OnListProcessStart = nullptr;
    globalList_->OnListProcess = nullptr;
    globalList_->OnListProcessFinished = nullptr;
    globalList_->OnFreeingSongs = nullptr;
    playlists_->OnChange = nullptr;
    playlists_->OnPlaylistChange = nullptr;
    // The groupings link to the global list's songs: they go first, and the artists and genres before the
    // albums they were given.
    fileNameIndex_.Clear();
    genres_.reset();
    artists_.reset();
    albums_.reset();
    alphaList_.reset();
    globalList_.reset();
    playlists_.reset();
}

void TcustomJukeboxList::GlobalListChange()
{
    RunChange([this] { GlobalListChanged(); });
}

void TcustomJukeboxList::RebuildGroupings()
{
    const platform::TValueGuard noSave(autoSaveGlobal_, false);
    GlobalListChange();
}

void TcustomJukeboxList::PlaylistsChange()
{
    RunChange([this] { PlaylistsChanged(); });
}

void TcustomJukeboxList::RunChange(const std::function<void()>& work)
{
    // Only the outermost change reports the automatic save's failure, once everything has followed.
    ++changeDepth_;
    try {
        work();
    } catch (...) {
        if (--changeDepth_ == 0)
            heldError_ = nullptr;
        throw;
    }
    if (--changeDepth_ == 0)
        RethrowHeldError();
}

void TcustomJukeboxList::AutoSave(void (TcustomJukeboxList::*save)())
{
    Hold([this, save] { (this->*save)(); });
}

void TcustomJukeboxList::Hold(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        if (!heldError_)
            heldError_ = std::current_exception();
    }
}

void TcustomJukeboxList::RethrowHeldError()
{
    if (!heldError_)
        return;
    std::exception_ptr error = heldError_;
    heldError_ = nullptr;
    std::rethrow_exception(error);
}

void TcustomJukeboxList::GlobalListChanging()
{
    // A change while the load files its songs on the prefiler's thread: it stops before any song goes, and
    // the groupings are made again from the start.
    if (prefiler_ || genreFiler_) {
        StopPrefiling();
        prefiled_.reset();
    }
    // Also within a change: a search during its progress may have made one that links songs about to go.
    songSearch_.reset();
    if (globalChanging_)
        return;
    globalChanging_ = true;
    Hold([this] {
        ReleaseGlobalLinks();
        DoGlobalListChanging();
    });
}

void TcustomJukeboxList::GlobalListChanged()
{
    if (autoSaveGlobal_ && !globalLoading_)
        AutoSave(&TcustomJukeboxList::SaveGlobal);
    GlobalListChanging();
    {
        const platform::TScopeExit rebuilt([this] { globalChanging_ = false; });
        FillGroupings();
    }
    // One made while the groupings filled saw them half made.
    songSearch_.reset();
    DoGlobalListChange();
}

void TcustomJukeboxList::OpenGroupings(std::size_t songs)
{
    if (!groupingsOpen_) {
        artists_->BeginUpdate();
        albums_->BeginUpdate();
        alphaList_->BeginUpdate();
        genres_->BeginUpdate();
        groupingsOpen_ = true;
    }
    // The genres link albums of the album grouping: they let go first.
    genres_->Clear();
    artists_->Clear();
    albums_->Clear();
    alphaList_->Clear();
    if (loadGenres_)
        genres_->Reserve(songs);
}

std::size_t TcustomJukeboxList::Tfiling::Ahead(TaudioTag* const* songs, std::size_t from, std::size_t to,
                                               const TaudioTag** ahead)
{
    std::size_t n = 0;
    for (std::size_t i = from; i < to; ++i) {
        const std::string* album = &songs[i]->Album();
        const std::string* artist = &songs[i]->Artist();
        if (album != lastAlbum || artist != lastArtist)
            ahead[n++] = songs[i];
        lastAlbum = album;
        lastArtist = artist;
    }
    return n;
}

void TcustomJukeboxList::FileSongs(TaudioTag* const* songs, std::size_t count, Tfiling& filing,
                                   TaudioTagList** albums)
{
    const bool genres = loadGenres_ && !albums;
    // The groupings look a stretch of songs up ahead, then file them one by one: in a large library each
    // song goes somewhere far from the one before, and the lookups of a stretch wait for memory together.
    for (std::size_t from = 0; from < count; from += kStretch) {
        const std::size_t to = std::min(count, from + kStretch);
        std::array<const TaudioTag*, kStretch> ahead{};
        const std::size_t n = filing.Ahead(songs, from, to, ahead.data());
        for (int step = 0; step < TaudioTagAlbumList::kLookAheadSteps; ++step)
            for (std::size_t i = 0; i < n; ++i) {
                albums_->LookAhead(ahead[i], step);
                artists_->LookAhead(ahead[i], step);
            }
        if (genres && n > 0)
            genres_->LookAhead(ahead.data(), n);
        for (std::size_t i = from; i < to; ++i) {
            TaudioTag* tag = songs[i];
            TaudioTagList* album = albums_->AddTag(tag);
            artists_->AddTag(tag);
            alphaList_->AddTag(tag);
            if (genres)
                genres_->AddTag(tag, album);
            else if (albums)
                albums[i] = album;
        }
    }
}

void TcustomJukeboxList::FileGenres(TaudioTag* const* songs, TaudioTagList* const* albums, std::size_t count,
                                    Tfiling& filing)
{
    for (std::size_t from = 0; from < count; from += kStretch) {
        const std::size_t to = std::min(count, from + kStretch);
        std::array<const TaudioTag*, kStretch> ahead{};
        const std::size_t n = filing.Ahead(songs, from, to, ahead.data());
        if (n > 0)
            genres_->LookAhead(ahead.data(), n);
        for (std::size_t i = from; i < to; ++i)
            genres_->AddTag(songs[i], albums[i]);
    }
}

void TcustomJukeboxList::StopPrefiling() noexcept
{
    prefiler_.reset();
    genreFiler_.reset();
}

void TcustomJukeboxList::Prefile(TaudioTag* const* songs, std::size_t count, std::size_t expected)
{
    // Only a help to the load: out of threads or memory, the songs are filed after it, as a small library's
    // are.
    try {
        if (!prefiler_) {
            // Decided on the first songs, once a load.
            if (prefileDecided_)
                return;
            prefileDecided_ = true;
            if (expected < prefileFrom_)
                return;
            OpenGroupings(expected);
            if (loadGenres_) {
                prefiledAlbums_ = std::make_unique_for_overwrite<TaudioTagList*[]>(expected);
                prefiledAlbumsRoom_ = expected;
                genreFiler_ =
                    std::make_unique<TgroupingPrefiler>([this, filing = Tfiling{}, filed = std::size_t{0}](
                                                            TaudioTag* const* taken, std::size_t n) mutable {
                        FileGenres(taken, prefiledAlbums_.get() + filed, n, filing);
                        filed += n;
                    });
            }
            prefiler_ =
                std::make_unique<TgroupingPrefiler>([this, filing = Tfiling{}, filed = std::size_t{0}](
                                                        TaudioTag* const* taken, std::size_t n) mutable {
                    if (!genreFiler_) {
                        FileSongs(taken, n, filing);
                        return;
                    }
                    // The load reads no more songs than it expected (each takes room in the file).
                    if (n > prefiledAlbumsRoom_ - filed)
                        throw std::length_error("more songs than the load expected");
                    FileSongs(taken, n, filing, prefiledAlbums_.get() + filed);
                    filed += n;
                    genreFiler_->Add(taken, n);
                });
        }
        prefiler_->Add(songs, count);
    } catch (const std::exception&) {
        StopPrefiling();
    }
}

void TcustomJukeboxList::FinishPrefiling() noexcept
{
    prefileDecided_ = false;
    if (!prefiler_) {
        StopPrefiling();
        return;
    }
    // The genre filer takes songs from the prefiler until it ends.
    const bool filed = prefiler_->Finish() && (!genreFiler_ || genreFiler_->Finish());
    if (filed)
        prefiled_ = Tprefiled{prefiler_->Given(), prefiler_->Mark()};
    else
        prefiled_.reset();
    StopPrefiling();
    prefiledAlbums_.reset();
    prefiledAlbumsRoom_ = 0;
}

std::size_t TcustomJukeboxList::TakePrefiled()
{
    const std::optional<Tprefiled> prefiled = std::exchange(prefiled_, std::nullopt);
    const std::vector<TaudioTag*>& songs = globalList_->Items();
    if (!prefiled || !groupingsOpen_ || prefiled->songs > songs.size() ||
        TgroupingPrefiler::Fingerprint(0, songs.data(), prefiled->songs) != prefiled->mark)
        return 0;
    return prefiled->songs;
}

void TcustomJukeboxList::FillGroupings()
{
    TaudioTagList& global = *globalList_;
    global.DoListProcessStart("Processing Tag Information");
    const int count = global.Count();
    const auto last = static_cast<std::uint32_t>(count > 0 ? count - 1 : 0);
    const std::size_t prefiled = TakePrefiled();
    if (prefiled == 0)
        OpenGroupings(static_cast<std::size_t>(count));
    Tfiling filing;
    constexpr int kProgressStretch = static_cast<int>(kStretch);
    for (int from = static_cast<int>(prefiled); from < count; from += kProgressStretch) {
        const int to = std::min(count, from + kProgressStretch);
        for (int i = from; i < to; ++i)
            global.DoListProcess(static_cast<std::uint32_t>(i), last, nullptr);
        // Read after the progress notices, which may run the event loop.
        std::array<TaudioTag*, kStretch> stretch{};
        std::size_t n = 0;
        for (int i = from; i < std::min(to, global.Count()); ++i)
            if (TaudioTag* tag = global.GetItem(i))
                stretch[n++] = tag;
        FileSongs(stretch.data(), n, filing);
    }
    groupingsOpen_ = false;
    // The file-name index reads only the songs' names, which nothing below changes, and nothing below reads
    // it, runs the event loop or tells anyone outside: a large library's index is built on a thread of its
    // own while the groupings close. It starts once the genres have placed their songs by title: that
    // ranking is the load's highest point of memory, and the index's buffers do not add to it.
    TfileNameIndex index;
    std::exception_ptr indexFailed;
    const auto rebuildIndex = [&index, &indexFailed, &global] {
        try {
            index.Rebuild(global.Items());
        } catch (...) {
            indexFailed = std::current_exception();
        }
    };
    constexpr int kIndexAside = 16384;
    std::thread indexer;
    const platform::TScopeExit joined([&indexer] {
        if (indexer.joinable())
            indexer.join();
    });
    const auto indexAside = [&indexer, &rebuildIndex, count] {
        if (count < kIndexAside || indexer.joinable())
            return;
        try {
            indexer = std::thread(rebuildIndex);
        } catch (const std::system_error&) {
        }
    };
    {
        genres_->OnTitlesSorted = [&indexAside](TaudioTagGenreList*) { indexAside(); };
        const platform::TScopeExit unhooked([this] { genres_->OnTitlesSorted = nullptr; });
        genres_->EndUpdate();
    }
    // Without genres, or with none made in this fill, it starts here.
    indexAside();
    if (!indexer.joinable())
        rebuildIndex();
    artists_->AssignAlbums(*albums_);
    artists_->BuildIndex();
    albums_->EndUpdate();
    artists_->EndUpdate();
    alphaList_->EndUpdate();
    if (indexer.joinable())
        indexer.join();
    if (indexFailed)
        std::rethrow_exception(indexFailed);
    fileNameIndex_ = std::move(index);

    global.DoListProcessFinished();
}

void TcustomJukeboxList::PlaylistsChanged()
{
    AutoSavePlaylistsFile();
    DoPlaylistsChange();
}

void TcustomJukeboxList::SetEvents(TcustomJukeboxListEvents* events)
{
    events_.Reset(events);
}

void TcustomJukeboxList::LoadGlobal()
{
    LoadGlobalList();
}

void TcustomJukeboxList::SaveAll()
{
    SaveGlobal();
    SavePlaylists();
}

void TcustomJukeboxList::LoadSettings(const TIniFile& ini, const std::string& section)
{
    TaudioTagList& global = *globalList_;
    mediaFolders_.SetCommaText(ini.ReadString(section, "MediaFolders", ""));
    global.SetUseAudioFileMask(ini.ReadBool(section, "UseAudioMask", false));
    global.SetAudioFileMask(ini.ReadString(section, "AudioMask", global.AudioFileMask()));
    global.SetUseVideoFileMask(ini.ReadBool(section, "UseVideoMask", false));
    global.SetVideoFileMask(ini.ReadString(section, "VideoMask", global.VideoFileMask()));
    global.SetAlbumFromParentFolder(
        ini.ReadBool(section, "AlbumFromParentFolder", global.AlbumFromParentFolder()));
    global.SetArtistFromParentFolder(
        ini.ReadBool(section, "ArtistFromParentFolder", global.ArtistFromParentFolder()));
}

void TcustomJukeboxList::SaveSettings(TIniFile& ini, const std::string& section)
{
    const TaudioTagList& global = *globalList_;
    ini.WriteString(section, "MediaFolders", mediaFolders_.CommaText());
    ini.WriteBool(section, "UseAudioMask", global.UseAudioFileMask());
    ini.WriteString(section, "AudioMask", global.AudioFileMask());
    ini.WriteBool(section, "AlbumFromParentFolder", global.AlbumFromParentFolder());
    ini.WriteBool(section, "ArtistFromParentFolder", global.ArtistFromParentFolder());
    if (global.UseVideoFileMask()) {
        ini.WriteBool(section, "UseVideoMask", true);
        ini.WriteString(section, "VideoMask", global.VideoFileMask());
    } else {
        // A switch saved on earlier must not turn the mask back on at the next start.
        ini.DeleteKey(section, "UseVideoMask");
    }
}

std::string TcustomJukeboxList::GetGlobalFileName() const
{
    return dataFolder_ + "/" + kGlobalFile;
}

std::string TcustomJukeboxList::GetPlaylistsFileName() const
{
    return dataFolder_ + "/" + kPlaylistsFile;
}

TDateTime TcustomJukeboxList::GetGlobalFileDate() const
{
    return GetFileDateTime(GetGlobalFileName());
}

TDateTime TcustomJukeboxList::GetPlaylistsFileDate() const
{
    return GetFileDateTime(GetPlaylistsFileName());
}

std::string TcustomJukeboxList::GetCDCatalogueFileName(const std::string& root) const
{
    std::string serial;
    GetVolumeSerial(root, serial);
    if (serial.empty())
        return {};
    return dataFolder_ + "/" + serial + ".dat";
}

std::string TcustomJukeboxList::GetCDCatalogueFileName(std::uint32_t serial) const
{
    return dataFolder_ + "/" + FormatVolumeSerial(serial) + ".dat";
}

bool TcustomJukeboxList::LoadGlobalList()
{
    const platform::TValueGuard loading(globalLoading_, true);
    GlobalListChanging();
    TaudioTagList& global = *globalList_;
    cdRoots_.clear();
    global.BeginUpdate();
    bool read = false;
    // A large library's songs are filed into the groupings on a thread of their own while the rest is read;
    // the rebuild below files only what that did not.
    const auto prefile = [this](TaudioTag* const* songs, std::size_t count, std::size_t expected) {
        Prefile(songs, count, expected);
    };
    try {
        read = global.LoadFromFile(GetGlobalFileName(), false, {}, prefile);
        if (loadCDs_)
            LoadCDCatalogues();
    } catch (...) {
        FinishPrefiling();
        global.EndUpdate();
        throw;
    }
    FinishPrefiling();
    // The one change notification, so one rebuild, while the guard still holds back the automatic save.
    global.EndUpdate();
    return read;
}

void TcustomJukeboxList::LoadCDCatalogues()
{
    TaudioTagList& global = *globalList_;
    TStrings roots;
    GetCDRomDrives(roots);
    global.BeginUpdate();
    try {
        for (const auto& root : roots) {
            if (!platform::DirectoryExists(root.text))
                continue;
            const std::string catalogue = GetCDCatalogueFileName(root.text);
            if (!catalogue.empty() && FileExistsNoError(catalogue)) {
                std::string prefix = root.text;
                if (prefix.empty() || prefix.back() != '/')
                    prefix += '/';
                cdRoots_.push_back(std::move(prefix));
                global.LoadFromFile(catalogue, true, root.text);
            }
        }
    } catch (...) {
        global.EndUpdate();
        throw;
    }
    global.EndUpdate();
}

bool TcustomJukeboxList::IsCDSong(const TaudioTag& song) const
{
    // The name's two parts are read in place: the library without CDs asks this of every song.
    if (cdRoots_.empty())
        return false;
    const std::string_view folder = song.FolderName();
    const std::string_view leaf = song.LeafName();
    return std::any_of(cdRoots_.begin(), cdRoots_.end(), [&](std::string_view root) {
        if (folder.size() + leaf.size() <= root.size())
            return false;
        const std::size_t inFolder = std::min(root.size(), folder.size());
        return folder.substr(0, inFolder) == root.substr(0, inFolder) &&
               leaf.substr(0, root.size() - inFolder) == root.substr(inFolder);
    });
}

bool TcustomJukeboxList::LoadPlaylists()
{
    const platform::TValueGuard loading(playlistsLoading_, true);
    return playlists_->LoadFromFile(GetPlaylistsFileName(), false);
}

void TcustomJukeboxList::SaveGlobal()
{
    ForceDataFolder();
    globalList_->SaveToFile(GetGlobalFileName());
}

void TcustomJukeboxList::SavePlaylists()
{
    ForceDataFolder();
    playlists_->SaveToFile(GetPlaylistsFileName());
}

bool TcustomJukeboxList::SaveCDCatalogue(const TaudioTagList& songs, const std::string& root)
{
    const auto serial = platform::VolumeSerialOfRoot(root);
    if (!serial)
        return false;
    SaveCDCatalogue(songs, root, *serial);
    return true;
}

void TcustomJukeboxList::SaveCDCatalogue(const TaudioTagList& songs, const std::string& root,
                                         std::uint32_t serial)
{
    // Names on the disc are stored in drive-letter form ("d:\Music\a.mp3"), which a load puts under
    // whatever mount point the disc has then, however deep it is.
    std::string prefix = root;
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    TaudioTagList stored;
    stored.SetOwnsObjects(true);
    stored.SetTitle(songs.Title());
    stored.SetActive(songs.Active());
    stored.SetPlayMode(songs.PlayMode());
    stored.SetFilename(songs.Filename());
    stored.CopyFrom(songs, true, false);
    for (TaudioTag* tag : stored.Items()) {
        const std::string& name = tag->Filename();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string rest = name.substr(prefix.size());
        std::replace(rest.begin(), rest.end(), '/', '\\');
        tag->SetFilename("d:\\" + rest);
    }
    ForceDataFolder();
    stored.SaveToFile(GetCDCatalogueFileName(serial));
}

void TcustomJukeboxList::AutoSavePlaylistsFile()
{
    if (autoSavePlaylists_ && !playlistsLoading_)
        AutoSave(&TcustomJukeboxList::SavePlaylists);
}

void TcustomJukeboxList::PlaylistListChange(TaudioTagList* list)
{
    RunChange([this, list] { PlaylistListChanged(list); });
}

void TcustomJukeboxList::PlaylistListChanged(TaudioTagList* list)
{
    AutoSavePlaylistsFile();
    DoPlaylistListChange(list);
}

void TcustomJukeboxList::ForceDataFolder() const
{
    platform::ForceDirectories(dataFolder_);
}

void TcustomJukeboxList::DoListProcessStart(const std::string& text)
{
    if (TcustomJukeboxListEvents* events = Events(); events && events->OnListProcessStart)
        events->OnListProcessStart(this, text);
}

void TcustomJukeboxList::DoListProcess(std::uint32_t index, std::uint32_t count, TaudioTag* tag)
{
    if (TcustomJukeboxListEvents* events = Events(); events && events->OnListProcess)
        events->OnListProcess(this, index, count, tag);
}

void TcustomJukeboxList::DoListProcessFinished()
{
    if (TcustomJukeboxListEvents* events = Events(); events && events->OnListProcessFinished)
        events->OnListProcessFinished(this);
}

void TcustomJukeboxList::DoGlobalListChanging()
{
    if (TcustomJukeboxListEvents* events = Events(); events && events->OnGlobalListChanging)
        events->OnGlobalListChanging(this);
}

void TcustomJukeboxList::DoGlobalListChange()
{
    if (TcustomJukeboxListEvents* events = Events(); events && events->OnGlobalListChange)
        events->OnGlobalListChange(this);
}

void TcustomJukeboxList::DoPlaylistsChange()
{
    if (TcustomJukeboxListEvents* events = Events(); events && events->OnPlaylistsChange)
        events->OnPlaylistsChange(this);
}

void TcustomJukeboxList::DoPlaylistListChange(TaudioTagList* list)
{
    if (TcustomJukeboxListEvents* events = Events(); events && events->OnPlaylistListChange)
        events->OnPlaylistListChange(this, list);
}

const TsongSearchIndex& TcustomJukeboxList::SongSearch() const
{
    if (!songSearch_)
        songSearch_ = std::make_unique<TsongSearchIndex>(*this);
    return *songSearch_;
}
