// What the whole program holds per song for its library, as it holds it: the main library loaded from
// jukebox.dat with its playing jukebox and the main window's tree (every view switched on, as a fresh
// settings file has it); then, once the playlist editor and the stacker window show, the library without CDs
// built from it and their two trees. The trees are the windows' own item models. A library of 100 songs
// loaded the same way is the baseline, so what every program holds anyway does not count.
#include "benchlibrary.h"
#include "controls/treesinkmodel.h"
#include "core/jukebox/libraryview.h"
#include "core/jukebox/localjukeboxlist.h"
#include "core/jukebox/localjukeboxloader.h"
#include "core/tree/customjukeboxlistviewer.h"
#include "platform/freememory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// As the program's main does, before any thread: the helper threads take their memory from the one heap,
// which is the one the heap figures read.
const bool kOneHeap = (platform::ShareOneHeap(), true);

// Every view of the main window, the playlist editor's and the stacker window's (without genres).
constexpr TtreeViewDisplayModes kMainWindowModes = 0x7F;
constexpr auto kEditorModes = static_cast<TtreeViewDisplayModes>(dmArtists | dmTitles | dmAlbums |
                                                                 dmCompilations | dmInvalid | dmGenres);
constexpr auto kStackerModes = static_cast<TtreeViewDisplayModes>(dmAlbums | dmPlaylists | dmCompilations);

struct DataFolder
{
    std::string path;
    DataFolder(int songs, const TbenchShape& shape)
        : path((std::filesystem::temp_directory_path() /
                ("orvane-bench-program-" + std::to_string(::getpid()) + "-" + std::to_string(songs)))
                   .string())
    {
        SaveGeneratedLibrary(path, songs, false, shape);
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
};

// A figure of /proc/self/status in bytes ("RssAnon:", "VmHWM:").
double StatusFigure(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) * 1024;
    return 0;
}

// The process's anonymous resident memory, as the system counts it from outside: heap pages included
// whether or not the heap has them in use.
double ResidentAnon()
{
    return StatusFigure("RssAnon:");
}

// The most the process has held resident since the last ResetResidentPeak.
double ResidentPeak()
{
    return StatusFigure("VmHWM:");
}

void ResetResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The heap in use, after the free memory has gone back to the system.
double HeapInUse()
{
    ::malloc_trim(0);
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The program's library side, built step by step as the program builds it.
struct Program
{
    std::unique_ptr<TlocalJukeboxList> library = std::make_unique<TlocalJukeboxList>();
    std::unique_ptr<TlibraryView> withoutCDs = std::make_unique<TlibraryView>();
    TcustomJukeboxListViewer mainViewer;
    TcustomJukeboxListViewer editorViewer;
    TcustomJukeboxListViewer stackerViewer;
    TtreeSinkModel mainTree;
    TtreeSinkModel editorTree;
    TtreeSinkModel stackerTree;

    explicit Program(const std::string& dataFolder)
    {
        library->SetDataFolder(dataFolder);
        library->SetLoadCDs(true);
        withoutCDs->SetDataFolder(dataFolder);
    }
    ~Program()
    {
        // The windows' trees and the library without CDs go before the library, as in the program.
        mainViewer.SetJukeboxList(nullptr);
        editorViewer.SetJukeboxList(nullptr);
        stackerViewer.SetJukeboxList(nullptr);
        withoutCDs.reset();
    }
    void Start()
    {
        TlocalJukeboxLoader loader;
        loader.SetJukeboxList(library.get());
        loader.LoadAll();
        mainViewer.SetJukeboxList(library.get());
        mainViewer.FillTree(mainTree, kMainWindowModes);
    }
    void ShowEditorAndStacker()
    {
        withoutCDs->Follow(*library);
        withoutCDs->LoadPlaylists();
        editorViewer.SetJukeboxList(withoutCDs.get());
        editorViewer.FillTree(editorTree, kEditorModes);
        stackerViewer.SetJukeboxList(withoutCDs.get());
        stackerViewer.FillTree(stackerTree, kStackerModes);
    }
};

// What one program's start costs, in bytes.
struct StartMemory
{
    double heap = 0;     // the heap in use at start
    double view = 0;     // the same once the editor and the stacker window have shown
    double resident = 0; // anonymous resident memory added, once the free pages went back
    double peak = 0;     // the most the process held resident during the start, above what it held before

    StartMemory operator-(const StartMemory& base) const
    {
        return {heap - base.heap, view - base.view, resident - base.resident, peak - base.peak};
    }
};

// Measured from an empty heap.
StartMemory MeasureStart(const std::string& folder)
{
    StartMemory use;
    const double heapBefore = HeapInUse();
    const double residentBefore = ResidentAnon();
    ResetResidentPeak();
    const double peakBefore = ResidentPeak();
    Program program(folder);
    program.Start();
    use.peak = ResidentPeak() - peakBefore;
    platform::ReleaseFreeMemory(); // as the main window does once it has shown the library
    use.resident = ResidentAnon() - residentBefore;
    use.heap = HeapInUse() - heapBefore;
    program.ShowEditorAndStacker();
    use.view = HeapInUse() - heapBefore;
    return use;
}

// heap_B_per_song: at start; with_view_B_per_song: once the editor and the stacker window have shown;
// resident_B_per_song: the anonymous resident memory the start added, as seen from outside, once the
// free pages went back as the program gives them back; peak_B_per_song: the most the process held
// resident during the start above what it held before, and peak_x its ratio to the resident figure. The
// label names the library's shape.
void BM_ProgramMemoryPerSong(benchmark::State& state)
{
    const int songs = static_cast<int>(state.range(0));
    const TbenchShape& shape = BenchShape(state.range(1));
    state.SetLabel(shape.name);
    constexpr int kBaselineSongs = 100;
    const DataFolder data(songs, shape);
    const DataFolder baselineData(kBaselineSongs, shape);
    StartMemory perSong;
    for (auto _ : state) {
        state.PauseTiming();
        // The baseline program, then the measured one.
        const StartMemory base = MeasureStart(baselineData.path);
        state.ResumeTiming();
        const StartMemory use = MeasureStart(data.path);
        state.PauseTiming();
        const StartMemory added = use - base;
        const double n = songs - kBaselineSongs;
        perSong = {added.heap / n, added.view / n, added.resident / n, added.peak / n};
        state.ResumeTiming();
    }
    state.counters["heap_B_per_song"] = perSong.heap;
    state.counters["with_view_B_per_song"] = perSong.view;
    state.counters["resident_B_per_song"] = perSong.resident;
    state.counters["peak_B_per_song"] = perSong.peak;
    state.counters["peak_x"] = perSong.resident > 0 ? perSong.peak / perSong.resident : 0;
}

} // namespace

BENCHMARK(BM_ProgramMemoryPerSong)
    ->ArgsProduct({{100000}, {0, 1}})
    ->ArgNames({"songs", "shape"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
