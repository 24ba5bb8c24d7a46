// The song search window on a 100,000-song library (3,000 artists, 8,000 albums), offscreen: one keystroke
// end to end, from the key reaching the edit to the window painted with what it found. A keystroke that
// leaves the text as it is (End at the end of the text) is the baseline, measured the same way.
#include "app/dialogs/frmsongsearch.h"
#include "app/dialogs/songsearchhost.h"
#include "support/generatedlibrary.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include <utility>

namespace {

struct TbenchSearchHost : TsongSearchHost
{
    const TcustomJukeboxList* SearchLibrary() const override { return &library; }
    QWidget* HostWindow() const override { return nullptr; }

    TgeneratedLibrary library;
};

// One library and one window for every benchmark; the window has searched each mode once, so the orders
// a search keeps between keystrokes are made.
struct TbenchSearch
{
    TbenchSearchHost host;
    TfrmSongSearch window;

    TbenchSearch()
    {
        TlibraryShape shape;
        shape.Songs = 100000;
        shape.Artists = 3000;
        shape.Albums = 8000;
        shape.Genres = 16;
        host.library.Generate(shape);
        window.SetJukebox(&host);
        window.show();
        for (int mode = 0; mode < 2; ++mode) {
            window.SearchEdit()->setText("a");
            window.FlushSearch();
            window.obtnSearchModeClick();
        }
    }
};

// Made at first use and let go with the application, whose widgets it holds (not at exit, after it).
TbenchSearch* shared = nullptr;

TbenchSearch& Shared()
{
    if (!shared) {
        shared = new TbenchSearch;
        qAddPostRoutine([] { delete std::exchange(shared, nullptr); });
    }
    return *shared;
}

void SendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// The key, the search it makes due, and the window painted, as the event loop runs them.
void Keystroke(TfrmSongSearch& window, int key, const QString& text)
{
    SendKey(window.SearchEdit(), key, text);
    do
        QCoreApplication::processEvents();
    while (window.SearchDue());
    QCoreApplication::processEvents();
    window.repaint();
}

// Each iteration starts from `before` in the edit with its lines shown (set up outside the timing), then
// one key: `key` typing `text` (an empty text: a key that types nothing).
void RunKeystroke(benchmark::State& state, const QString& before, int key, const QString& text)
{
    TbenchSearch& search = Shared();
    TfrmSongSearch& window = search.window;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.SearchEdit()->setText(before);
        window.SearchEdit()->end(false);
        window.FlushSearch();
        QCoreApplication::processEvents();
        window.repaint();
        state.ResumeTiming();
        Keystroke(window, key, text);
        state.PauseTiming();
        found = window.TrackList()->model()->rowCount();
        state.ResumeTiming();
    }
    state.counters["matches"] = found;
}

void BM_SongSearchKeystrokeNoop(benchmark::State& state)
{
    RunKeystroke(state, "a", Qt::Key_End, "");
}

void BM_SongSearchKeystrokeEveryTitle(benchmark::State& state)
{
    RunKeystroke(state, "", Qt::Key_Space, " ");
}

void BM_SongSearchKeystrokeCommonLetter(benchmark::State& state)
{
    RunKeystroke(state, "", Qt::Key_A, "a");
}

void BM_SongSearchKeystrokeRareText(benchmark::State& state)
{
    RunKeystroke(state, "quizo", Qt::Key_K, "k");
}

// The key that takes the common letter's lines away again.
void BM_SongSearchKeystrokeErase(benchmark::State& state)
{
    RunKeystroke(state, "a", Qt::Key_Backspace, "");
}

// The window opened after the library rebuilt: the library's search index makes the order of its mode.
void BM_SongSearchOpenAfterRebuild(benchmark::State& state)
{
    TbenchSearch& search = Shared();
    TfrmSongSearch& window = search.window;
    for (auto _ : state) {
        state.PauseTiming();
        window.hide();
        search.host.library.RebuildGroupings();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    }
    Keystroke(window, Qt::Key_A, "a");
    state.counters["matches"] = window.TrackList()->model()->rowCount();
}

} // namespace

BENCHMARK(BM_SongSearchKeystrokeNoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongSearchKeystrokeEveryTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongSearchKeystrokeCommonLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongSearchKeystrokeRareText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongSearchKeystrokeErase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongSearchOpenAfterRebuild)->Unit(benchmark::kMillisecond);
