/*
 * Tests for the progress window. They check its fixed size and texts, that it shows and hides
 * around a list operation while holding a TbusyGuard, and that steps are drawn at most once per
 * kStepInterval. The fixture replaces the window's message pump and clock with hooks, so each test
 * moves time by hand and counts message runs. The guard's RequestClose is tested both while an
 * operation is running and after it ends. One test frees the window from inside its own
 * ListProcessFinished.
 */
#include "app/dialogs/frmprogress.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGroupBox>
#include <QProgressBar>

#include <chrono>
#include <memory>

namespace {

struct ProgressWindow : ::testing::Test
{
    TbusyGuard guard;
    // Built with the guard it holds while an operation runs. The guard is declared first, so it
    // outlives the window; unique_ptr lets a test free the window early.
    std::unique_ptr<TfrmProgress> progress = std::make_unique<TfrmProgress>(nullptr, &guard);
    int messageRuns = 0;
    std::chrono::steady_clock::time_point now;

    void SetUp() override
    {
        // Hooks replace the real message pump and clock, so time moves only when a test advances
        // now.
        progress->ProcessMessages = [this] { ++messageRuns; };
        progress->Now = [this] { return now; };
    }
};

} // namespace

TEST_F(ProgressWindow, LayoutAndTexts)
{
    EXPECT_EQ(progress->size(), QSize(322, 55));
    EXPECT_TRUE(progress->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(progress->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(progress->GroupBox()->title(), "Processing ... Please Wait");
    EXPECT_EQ(progress->GroupBox()->cursor().shape(), Qt::WaitCursor);
}

TEST_F(ProgressWindow, AListOperationShowsStepsAndClosesTheWindow)
{
    progress->ListProcessStart("Processing Tag Information");
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->Caption(), "Processing Tag Information");
    EXPECT_TRUE(guard.Busy());

    // Only the program closes it.
    progress->close();
    // While an operation is running, a user close is ignored.
    EXPECT_TRUE(progress->isVisible());

    progress->ListProcess(3, 40);
    EXPECT_EQ(progress->ProgressBar()->maximum(), 40);
    EXPECT_EQ(progress->ProgressBar()->value(), 3);
    // The first step is drawn at once and runs the messages once.
    EXPECT_EQ(messageRuns, 1);
    // Told of every song, the window follows by time: steps in between are passed over.
    now += TfrmProgress::kStepInterval / 2;
    // Only half an interval has passed: the bar stays at 3 and no messages run.
    progress->ListProcess(4, 40);
    EXPECT_EQ(progress->ProgressBar()->value(), 3);
    EXPECT_EQ(messageRuns, 1);
    now += TfrmProgress::kStepInterval / 2;
    progress->ListProcess(5, 40);
    // A full interval since the last drawn step: 5 is drawn, making the second message run.
    EXPECT_EQ(progress->ProgressBar()->value(), 5);
    // A step due lets the messages run, also when nothing changed; the last step always shows.
    now += TfrmProgress::kStepInterval;
    // Another interval passes: the unchanged step 5 runs messages (third run) and the last step 40
    // runs them again (fourth).
    progress->ListProcess(5, 40);
    progress->ListProcess(40, 40);
    EXPECT_EQ(progress->ProgressBar()->value(), 40);
    EXPECT_EQ(messageRuns, 4);

    progress->ListProcessFinished();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(guard.Busy());
}

TEST_F(ProgressWindow, APositionPastTheMaximumKeepsBothAndShowsAFullBar)
{
    progress->SetProgress(150, 100);
    EXPECT_EQ(progress->Position(), 150);
    EXPECT_EQ(progress->Maximum(), 100);
    // Position and maximum are kept as given, but the bar is clamped to its maximum.
    EXPECT_EQ(progress->ProgressBar()->value(), 100);

    progress->SetProgress(0, 0);
    EXPECT_EQ(progress->Maximum(), 0);
    // An empty range would make Qt's bar a busy indicator.
    EXPECT_GT(progress->ProgressBar()->maximum(), 0);
    EXPECT_EQ(progress->ProgressBar()->value(), 0);
}

TEST_F(ProgressWindow, ACloseRequestWaitsUntilTheOperationEnds)
{
    int closes = 0;
    progress->ListProcessStart("Loading...");
    // A second operation inside the first keeps the one busy hold.
    progress->ListProcessStart("Adding Files...");
    // While busy, RequestClose returns false and holds the callback until the operation ends.
    EXPECT_FALSE(guard.RequestClose([&] { ++closes; }));
    progress->ListProcess(1, 2);
    EXPECT_EQ(closes, 0);
    progress->ListProcessFinished();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(guard.Busy());
    // A stray finish releases nothing more.
    progress->ListProcessFinished();
    // Once idle, RequestClose runs the callback at once and returns true.
    EXPECT_TRUE(guard.RequestClose([&] { ++closes; }));
    EXPECT_EQ(closes, 2);
}

TEST_F(ProgressWindow, AHeldCloseMayFreeTheWindow)
{
    progress->ListProcessStart("Loading...");
    TfrmProgress* shown = progress.get();
    // The held close frees the window while its own ListProcessFinished is running; shown keeps a
    // raw pointer for that call.
    guard.RequestClose([&] { progress.reset(); });
    shown->ListProcessFinished();
    EXPECT_EQ(progress, nullptr);
    EXPECT_FALSE(guard.Busy());
}

TEST_F(ProgressWindow, FastStepsReadTheClockRarelyAndShowOnTime)
{
    int clockReads = 0;
    progress->Now = [&] {
        ++clockReads;
        return now;
    };
    progress->ListProcessStart("Loading...");
    // A million songs in a second: a step due shows at most kMostUnchecked songs late.
    constexpr std::uint32_t kSongs = 1000000;
    std::chrono::steady_clock::time_point lastShown = now;
    int shown = 0;
    for (std::uint32_t i = 1; i <= kSongs; ++i) {
        // Each song advances the clock by one microsecond, so the loop spans one second.
        now += std::chrono::microseconds(1);
        const int before = messageRuns;
        progress->ListProcess(i, kSongs);
        if (messageRuns == before)
            continue;
        ++shown;
        // At one song per microsecond, the 64 microseconds of slack are the 64 songs a due step
        // may be drawn late.
        EXPECT_LE(now - lastShown, TfrmProgress::kStepInterval + std::chrono::microseconds(64)) << i;
        lastShown = now;
    }
    EXPECT_EQ(progress->ProgressBar()->value(), static_cast<int>(kSongs));
    EXPECT_GE(shown, 24);
    EXPECT_LE(shown, 27);
    // Fewer than 50000 reads for a million steps means the clock is read less than once per 20
    // steps on average.
    EXPECT_LT(clockReads, 50000);
}
