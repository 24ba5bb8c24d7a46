#pragma once

// The generated libraries the library-wide benchmarks share.

#include "core/jukebox/localjukeboxlist.h"
#include "core/songs/audiotag.h"
#include "core/songs/audiotaglist.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

// How a generated library is made, per 100,000 songs: its artists, albums and genres grow with its songs, as
// a real collection's do, so a library ten times the size has about ten times of each.
struct TbenchShape
{
    const char* name;
    int artists;
    int albums;
    int genres;
};

// 500 artists of 10 albums of 20 songs each.
inline constexpr TbenchShape kArtistAlbumsShape{"500x10x20", 500, 5000, 16};
// 3,000 artists with 8,000 albums of 12 or 13 songs between them, 16 genres: a home collection.
inline constexpr TbenchShape kHomeShape{"3000/8000/16", 3000, 8000, 16};
inline constexpr TbenchShape kBenchShapes[] = {kArtistAlbumsShape, kHomeShape};

// A benchmark argument naming a shape of kBenchShapes.
inline const TbenchShape& BenchShape(long index)
{
    return kBenchShapes[static_cast<std::size_t>(index) % std::size(kBenchShapes)];
}

// A library of count songs of the given shape: a tenth of the artists "The ...", one album in thirty a
// compilation, a quarter of the album titles used by two artists, a few untagged songs. Each album has a
// folder of its own under its artist's; scanned folder by folder, an album's songs follow each other;
// shuffled, every song goes somewhere else than the one before.
inline std::vector<std::unique_ptr<TaudioTag>> GenerateLibrary(int count, bool shuffled = false,
                                                               const TbenchShape& shape = kHomeShape)
{
    std::mt19937 random(7);
    const auto word = [&](int len) {
        std::string w(1, static_cast<char>('A' + random() % 26));
        for (int i = 1; i < len; ++i)
            w += static_cast<char>('a' + random() % 26);
        return w;
    };
    const auto perSongs = [count](int per100k) {
        return std::max(1, static_cast<int>(static_cast<long long>(per100k) * count / 100000));
    };
    std::vector<std::string> artists(static_cast<std::size_t>(perSongs(shape.artists)));
    for (std::size_t i = 0; i < artists.size(); ++i)
        artists[i] = (i % 10 == 0 ? "The " : "") + word(5) + " " + word(7);
    std::vector<std::string> genres(static_cast<std::size_t>(perSongs(shape.genres)));
    for (std::string& g : genres)
        g = word(6);
    const int albums = perSongs(shape.albums);
    std::vector<std::string> albumTitles(static_cast<std::size_t>(std::max(1, albums * 3 / 4)));
    for (std::string& t : albumTitles)
        t = word(6) + " " + word(4);
    std::vector<std::unique_ptr<TaudioTag>> songs;
    songs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int album = i % albums;
        auto s = std::make_unique<TaudioTag>();
        const std::string& artist = artists[static_cast<std::size_t>(album) % artists.size()];
        const std::string& albumTitle = albumTitles[static_cast<std::size_t>(album) % albumTitles.size()];
        const bool compilation = album % 30 == 0;
        const bool untagged = i % 500 == 0;
        const std::uint32_t track = static_cast<std::uint32_t>(i / albums + 1);
        std::string title = word(5) + " " + word(7);
        s->SetArtist(untagged ? "" : compilation ? artists[random() % artists.size()] : artist);
        s->SetAlbum(untagged ? "" : albumTitle);
        s->SetFilename("/home/user/Music/" + artist + "/" + albumTitle + " (" + std::to_string(album) + ")/" +
                       (track < 10 ? "0" : "") + std::to_string(track) + " " + title + ".mp3");
        s->SetTitle(untagged ? "" : std::move(title));
        s->SetTrackNo(track);
        s->SetGenreString(i % 200 == 0 ? "" : genres[static_cast<std::size_t>(album) % genres.size()]);
        s->SetDuration(static_cast<std::uint32_t>(120 + i % 400));
        songs.push_back(std::move(s));
    }
    if (!shuffled) // in the order of a folder scan
        std::sort(songs.begin(), songs.end(),
                  [](const auto& a, const auto& b) { return a->CompareFilename(*b) < 0; });
    else
        std::shuffle(songs.begin(), songs.end(), random);
    return songs;
}

// Saves the generated library as the program's jukebox.dat in dataFolder.
inline void SaveGeneratedLibrary(const std::string& dataFolder, int count, bool shuffled = false,
                                 const TbenchShape& shape = kHomeShape)
{
    TlocalJukeboxList library;
    library.SetDataFolder(dataFolder);
    TaudioTagList& global = library.GlobalList();
    global.BeginUpdate();
    for (auto& song : GenerateLibrary(count, shuffled, shape))
        global.Add(song.release());
    global.EndUpdate();
    library.SaveGlobal();
}
