/*
 * Fills a TtreeSink with a jukebox library's tree: fixed top-level roots held in roots_ (letters,
 * digits, Other, No Artist, Compilations, Playlists, Genres) with artists, albums, playlists and
 * genres under them as the display mode flags choose. BuildTree makes the chosen roots directly in
 * the view, then lets each planned part (artist ranges, the alpha list, playlists, each genre)
 * record its nodes into its own TtreeRecorder, on several threads for a large library, and replays
 * the recorders into the view in plan order, passing progress through DoProcess to OnProcess.
 * Roots that AddArtist makes during recording are recorder nodes and are resolved to view nodes
 * after their part's replay. RebuildPlaylists redoes only the Playlists root, and only in the view
 * last filled.
 */
#include "core/tree/customjukeboxlistviewer.h"

#include "core/groupings/audiotagartist.h"
#include "core/groupings/audiotagartistlist.h"
#include "core/groupings/audiotaggenrelist.h"
#include "core/groupings/audiotagplaylistlist.h"
#include "core/jukebox/customjukeboxlist.h"
#include "core/util/runeach.h"
#include "platform/scopeguard.h"
#include "platform/textcompare.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// The modes that file artists under letter roots; any of them, with showEmptyAlphas_, makes every
// letter, digit and Other root up front.
constexpr TtreeViewDisplayModes kIndexModes = dmArtists | dmTitles | dmAlbums;

const std::string kAddingArtists = "Adding Artists";
const std::string kAddingPlaylists = "Adding Playlists";
const std::string kAddingGenres = "Adding Genres";

// True when at least one flag of of is set in modes.
bool AnyOf(TtreeViewDisplayModes modes, TtreeViewDisplayModes of)
{
    return (modes & of) != 0;
}

} // namespace

// Letters of either case give 0..25 and digits start at kFirstDigitRoot ('c' gives 2, '7' gives
// kFirstDigitRoot + 7); any other byte, including non-ASCII ones, gives -1, which AddArtist files
// under Other.
int TcustomJukeboxListViewer::AlphaSlot(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a';
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    if (ch >= '0' && ch <= '9')
        return kFirstDigitRoot + (ch - '0');
    return -1;
}

// Slot 2 gives "[C]" and kFirstDigitRoot + 7 gives "[7]"; a slot matching no range or name gets an
// empty caption.
std::string TcustomJukeboxListViewer::RootCaption(int slot)
{
    if (slot >= 0 && slot < kFirstDigitRoot)
        return std::string{'[', static_cast<char>('A' + slot), ']'};
    if (slot >= kFirstDigitRoot && slot < kOtherRoot)
        return std::string{'[', static_cast<char>('0' + slot - kFirstDigitRoot), ']'};
    switch (slot) {
    case kOtherRoot:
        return "[Other]";
    case kNoArtistRoot:
        return "[No Artist]";
    case kCompilationsRoot:
        return "[Compilations]";
    case kPlaylistsRoot:
        return "[Playlists]";
    case kGenresRoot:
        return "[Genres]";
    default:
        return {};
    }
}

TtreeNode TcustomJukeboxListViewer::RootNode(int slot) const
{
    // A slot outside roots_ gives an empty node instead of indexing past the array.
    return slot >= 0 && slot < kRootCount ? roots_[static_cast<std::size_t>(slot)] : TtreeNode{};
}

TtreeNode TcustomJukeboxListViewer::AddRoot(int slot, TtreeSink& view)
{
    TtreeNode& root = roots_[static_cast<std::size_t>(slot)];
    // Each root is a top-level child with no data, and roots_ keeps the one made last for its
    // slot.
    root = view.AddChild(TtreeNode{}, RootCaption(slot), nullptr, tnkNone);
    return root;
}

void TcustomJukeboxListViewer::FillTree(TtreeSink& view)
{
    FillTree(view, displayMode_);
}

void TcustomJukeboxListViewer::FillTree(TtreeSink& view, TtreeViewDisplayModes modes)
{
    if (TcustomJukeboxList* library = JukeboxList())
        BuildTree(&library->Artists(), &library->AlphaList(), modes, view);
}

void TcustomJukeboxListViewer::BuildTree(const TaudioTagArtistList* artists,
                                         const TaudioTagArtistList* alphaList, TtreeViewDisplayModes modes,
                                         TtreeSink& view)
{
    // Closes the bracket even when a progress handler throws, so the view is not left frozen.
    const platform::TUpdateGuard guard(view);

    view.Clear();
    // Remembered so RebuildPlaylists acts only on the view this tree was built in.
    filled_ = &view;
    CreateRootNodes(modes, view);
    // With no mode set, no root was made and nothing more is planned.
    if (modes == 0)
        return;

    // The parts are recorded first (a large library's on several threads), then made in the view in
    // order, with the progress steps among them: the library is read while no window message runs.
    std::vector<Tpart> parts;
    // The index of the one artist part that may make roots while recording, or -1 when the artists
    // were split (a split needs showEmptyAlphas_, so every letter root already exists).
    const int rootMaker = PlanArtists(artists, modes, parts);
    // Each group is filed with dmTitles alone, which only sets data on an existing root and never
    // makes one.
    if (alphaList && Has(modes, dmTitles) && showEmptyAlphas_) {
        parts.emplace_back([this, alphaList](TtreeRecorder& out) {
            const int count = alphaList->GetCount();
            for (int i = 0; i < count; ++i) {
                if (TaudioTagArtist* group = alphaList->GetArtist(i))
                    AddArtist(group->Title(), dmTitles, group, out);
                out.Step(i + 1, count, kAddingArtists);
            }
        });
    }
    if (Has(modes, dmPlaylists))
        parts.emplace_back([this](TtreeRecorder& out) { AddPlaylists(out); });
    if (Has(modes, dmGenres))
        PlanGenres(parts);

    // When the artist and alpha lists are one object (or both null) the parts are recorded on one
    // thread, so two parts never read one list at once.
    RecordParts(parts, artists == alphaList ? 1 : FillThreads());
    const StepFunction step = [this](int index, int count, const std::string& comment) {
        DoProcess(index, count, comment);
    };
    // The totals let the view reserve room for every node and text once before the replay.
    std::size_t nodes = 0;
    std::size_t textBytes = 0;
    for (const Tpart& part : parts) {
        nodes += part.recorder.NodeCount();
        textBytes += part.recorder.TextBytes();
    }
    view.Reserve(nodes, textBytes);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Replaying in plan order keeps the tree's order and the progress steps the same however
        // many threads recorded the parts.
        parts[i].recorder.Replay(view, step);
        // Roots made while the artists were recorded were the recorder's nodes.
        if (static_cast<int>(i) == rootMaker)
            for (TtreeNode& root : roots_)
                root = parts[i].recorder.Resolve(root);
    }
}

int TcustomJukeboxListViewer::PlanArtists(const TaudioTagArtistList* artists, TtreeViewDisplayModes modes,
                                          std::vector<Tpart>& parts)
{
    if (!artists)
        return -1;
    const std::vector<TaudioTagArtistList::IndexEntry>& index = artists->IndexNames();
    const int count = static_cast<int>(index.size());
    // Titles are filed by the alpha-list part, so the artist parts make nodes instead of setting
    // root data.
    const TtreeViewDisplayModes artistModes = Without(modes, dmTitles);
    // The parts point into the list's index rather than copying it; RecordParts reads them before
    // BuildTree returns.
    const auto range = [this, entries = index.data(), count, artistModes](int from, int to) {
        return [this, entries, count, artistModes, from, to](TtreeRecorder& out) {
            for (int i = from; i < to; ++i) {
                const TaudioTagArtistList::IndexEntry& entry = entries[i];
                AddArtist(entry.name, artistModes, entry.artist, out);
                out.Step(i + 1, count, kAddingArtists);
            }
        };
    };
    // Split only where the pieces touch nothing in common: every root made already, and no artist under two
    // names (an artist's albums sort themselves when first read).
    std::size_t pieces = static_cast<std::size_t>(count) / kArtistsAPiece;
    // Sorted pointers put an artist met under two names next to itself, and then nothing is split.
    if (pieces > 1 && showEmptyAlphas_) {
        std::vector<const TaudioTagArtist*> artistsSeen;
        artistsSeen.reserve(index.size());
        for (const TaudioTagArtistList::IndexEntry& entry : index)
            if (entry.artist)
                artistsSeen.push_back(entry.artist);
        std::sort(artistsSeen.begin(), artistsSeen.end());
        if (std::adjacent_find(artistsSeen.begin(), artistsSeen.end()) != artistsSeen.end())
            pieces = 1;
    } else {
        pieces = 1;
    }
    // Piece p covers p*count/pieces up to (p+1)*count/pieces: 10 artists in 3 pieces give 0–3, 3–6
    // and 6–10.
    for (std::size_t p = 0; p < pieces; ++p)
        parts.emplace_back(range(static_cast<int>(p * static_cast<std::size_t>(count) / pieces),
                                 static_cast<int>((p + 1) * static_cast<std::size_t>(count) / pieces)));
    // Only an unsplit artist list is the root maker: its part is the last one added.
    return pieces == 1 ? static_cast<int>(parts.size()) - 1 : -1;
}

void TcustomJukeboxListViewer::RecordParts(std::vector<Tpart>& parts, int threads)
{
    // At least one thread; each part writes only its own recorder.
    RunEach(parts.size(), static_cast<unsigned>(std::max(threads, 1)),
            [&parts](std::size_t i) { parts[i].record(parts[i].recorder); });
}

// A set fillThreads_ wins; otherwise a library under kThreadedFrom songs gets one thread and a
// larger one the hardware's count clamped to 1..4, so a reported 0 still gives 1.
int TcustomJukeboxListViewer::FillThreads() const
{
    if (fillThreads_ > 0)
        return fillThreads_;
    const TcustomJukeboxList* library = JukeboxList();
    if (!library || library->GlobalList().GetCount() < kThreadedFrom)
        return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void TcustomJukeboxListViewer::CreateRootNodes(TtreeViewDisplayModes modes, TtreeSink& view)
{
    // Cleared so a slot with no root reads as an empty node, which AddArtist, AddPlaylists and
    // PlanGenres test before using it.
    roots_.fill(TtreeNode{});
    // Slots 0 through kOtherRoot are the letters, the digits and Other.
    if (showEmptyAlphas_ && AnyOf(modes, kIndexModes))
        for (int slot = 0; slot <= kOtherRoot; ++slot)
            AddRoot(slot, view);
    if (Has(modes, dmInvalid))
        AddRoot(kNoArtistRoot, view);
    if (Has(modes, dmCompilations))
        AddRoot(kCompilationsRoot, view);
    if (Has(modes, dmPlaylists))
        AddRoot(kPlaylistsRoot, view);
    if (Has(modes, dmGenres))
        AddRoot(kGenresRoot, view);
}

void TcustomJukeboxListViewer::AddArtist(std::string_view name, TtreeViewDisplayModes modes,
                                         TaudioTagArtist* artist, TtreeSink& view)
{
    if (!artist)
        return;
    // An empty or untagged name makes no node: at most it puts the artist's data on the No Artist
    // root.
    if (name.empty() || platform::SameText(name, kNotTaggedArtist)) {
        if (Has(modes, dmInvalid) && roots_[kNoArtistRoot])
            view.SetData(roots_[kNoArtistRoot], artist, tnkArtist);
        return;
    }

    TtreeNode target;
    // Compilations are told by the artist's own title, not by the index name it is filed under.
    const bool compilations = platform::SameText(artist->Title(), kCompilationsArtist);
    if (compilations) {
        if (!Has(modes, dmCompilations))
            return;
        target = roots_[kCompilationsRoot];
    } else {
        const int slot = AlphaSlot(name.front());
        if (slot < 0) {
            target = roots_[kOtherRoot];
        } else {
            target = roots_[static_cast<std::size_t>(slot)];
            // A missing letter root is made here only when empty roots are not shown up front,
            // albums are shown and the artist has some; otherwise the artist is skipped.
            if (!target && !showEmptyAlphas_ && Has(modes, dmAlbums) && artist->Albums().GetCount() > 0)
                target = AddRoot(slot, view);
        }
    }
    if (!target)
        return;

    // Titles mode puts the artist on its root as data and adds no child node.
    if (Has(modes, dmTitles)) {
        view.SetData(target, artist, tnkArtist);
        return;
    }
    // A compilation's albums go straight under the Compilations root, with no artist node.
    if (compilations) {
        artist->Albums().FillTree(view, target);
        return;
    }
    if (Has(modes, dmArtists)) {
        // The node is captioned with the index name, which can differ from the artist's own title.
        const TtreeNode node = artist->AddTreeNode(view, target, Has(modes, dmAlbums));
        if (node)
            view.SetText(node, name);
    } else if (Has(modes, dmAlbums) && artist->Albums().GetCount() > 0) {
        // Albums alone: the artist's node with its albums is added and the letter root is left
        // with no data.
        artist->AddTreeNode(view, target, true);
        view.SetData(target, nullptr, tnkNone);
    }
}

void TcustomJukeboxListViewer::AddPlaylists(TtreeRecorder& out)
{
    TcustomJukeboxList* library = JukeboxList();
    const TtreeNode root = roots_[kPlaylistsRoot];
    // Nothing is added without a library or a Playlists root made by CreateRootNodes.
    if (!library || !root)
        return;
    const TaudioTagPlaylistList& playlists = library->Playlists();
    const int count = playlists.GetCount();
    for (int i = 0; i < count; ++i) {
        AddListTreeNode(playlists.GetItem(i), out, root);
        out.Step(i + 1, count, kAddingPlaylists);
    }
}

void TcustomJukeboxListViewer::PlanGenres(std::vector<Tpart>& parts)
{
    TcustomJukeboxList* library = JukeboxList();
    const TtreeNode root = roots_[kGenresRoot];
    if (!library || !root)
        return;
    // The genres are looked up here, once: a list sorts itself when first read, so not on two threads.
    const TaudioTagGenreList& genres = library->Genres();
    // The flags are read here once and copied into each part.
    const bool useArtists = genres.UseArtists();
    const bool useAlbums = genres.UseAlbums();
    const auto addGenre = [root, useArtists, useAlbums](TaudioTagGenre* genre, TtreeRecorder& out) {
        const TtreeNode node = AddListTreeNode(genre, out, root);
        if (!useArtists || !node)
            return;
        for (const TaudioTagArtistList::IndexEntry& entry : genre->Artists().IndexNames()) {
            if (!entry.artist)
                continue;
            const TtreeNode artistNode = entry.artist->AddTreeNode(out, node, useAlbums);
            if (artistNode)
                out.SetText(artistNode, entry.name);
        }
    };

    // Each genre is a part of its own; those of the undefined genre go last.
    std::vector<TaudioTagGenre*> undefined;
    const int count = genres.GetCount();
    for (int i = 0; i < count; ++i) {
        TaudioTagGenre* genre = genres.GetGenre(i);
        // The undefined genre's place keeps a part that only reports its step, so the progress
        // count stays count, while its nodes go in parts appended after all others.
        if (genre && platform::SameText(genre->Genre(), kUndefinedGenre)) {
            undefined.push_back(genre);
            genre = nullptr;
        }
        parts.emplace_back([addGenre, genre, i, count](TtreeRecorder& out) {
            if (genre)
                addGenre(genre, out);
            out.Step(i + 1, count, kAddingGenres);
        });
    }
    // These last parts report no step of their own.
    for (TaudioTagGenre* genre : undefined)
        parts.emplace_back([addGenre, genre](TtreeRecorder& out) { addGenre(genre, out); });
}

TtreeNode TcustomJukeboxListViewer::GetAlphaNode(char ch) const
{
    // No library loaded gives an empty node for any character.
    if (!JukeboxList())
        return {};
    const int slot = AlphaSlot(ch);
    return slot < 0 ? TtreeNode{} : roots_[static_cast<std::size_t>(slot)];
}

void TcustomJukeboxListViewer::RebuildPlaylists(TtreeSink& view)
{
    const TtreeNode root = roots_[kPlaylistsRoot];
    // Only the view BuildTree last filled holds roots_'s nodes, and there the Playlists root was
    // made directly in the view.
    if (!root || &view != filled_)
        return;
    view.DeleteChildren(root);
    // Recorded on this thread and replayed at once, with progress going the same way as in
    // BuildTree.
    TtreeRecorder playlists;
    AddPlaylists(playlists);
    playlists.Replay(
        view, [this](int index, int count, const std::string& comment) { DoProcess(index, count, comment); });
}

void TcustomJukeboxListViewer::ToggleDisplayMode(TtreeViewDisplayMode mode)
{
    // Flips one flag; the tree shows it at the next FillTree.
    displayMode_ = Has(displayMode_, mode) ? Without(displayMode_, mode) : With(displayMode_, mode);
}

void TcustomJukeboxListViewer::DoProcess(int index, int count, const std::string& comment)
{
    if (OnProcess)
        OnProcess(this, index, count, comment);
}
