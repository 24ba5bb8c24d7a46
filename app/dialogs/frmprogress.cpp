/*
 * Shows a small on-top tool window with a progress bar while a long operation runs: callers show
 * it, report steps and close it. SetProgress stores position and maximum, touches the bar only
 * when one of them changed, and then always lets pending events run. StepDue thins out step
 * reports from fast loops by time: between timed steps it skips up to unchecked_ steps without
 * reading the clock, and UncheckedSteps sets that count from the pace so far. ShowProgress takes a
 * busy scope from the busy guard and CloseProgress gives it up after hiding. FillTreeWithProgress
 * hooks a viewer's OnProcess callback to the window for one tree fill.
 */
#include "app/dialogs/frmprogress.h"

#include "controls/treesinkmodel.h"
#include "controls/windowplacement.h"
#include "core/tree/customjukeboxlistviewer.h"
#include "platform/qtstring.h"
#include "platform/scopeguard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Caps a count at INT_MAX before the cast, so that 3,000,000,000 reaches the bar as 2147483647 and
// not as a negative int.
int ClampToInt(std::uint32_t value)
{
    return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

} // namespace

// CustomizeWindowHint with only a title hint leaves the window with no close or minimise buttons;
// the tool and on-top flags keep it above its owner.
TfrmProgress::TfrmProgress(QWidget* parent, TbusyGuard* busyGuard)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      busyGuard_(busyGuard)
{
    setObjectName("frmProgress");
    setFixedSize(322, 55);
    // Both hooks default to the real event loop and the steady clock.
    ProcessMessages = [] { QCoreApplication::processEvents(); };
    Now = [] { return std::chrono::steady_clock::now(); };

    gbProgress = new QGroupBox("Processing ... Please Wait", this);
    gbProgress->setObjectName("gbProgress");
    gbProgress->setCursor(Qt::WaitCursor);
    pgbProgress = new QProgressBar(gbProgress);
    pgbProgress->setObjectName("pgbProgress");
    // The starting range matches maximum_'s default of 100.
    pgbProgress->setRange(0, 100);
    pgbProgress->setValue(0);
    pgbProgress->setTextVisible(false);

    auto* inner = new QVBoxLayout(gbProgress);
    inner->setContentsMargins(8, 4, 8, 6);
    inner->addWidget(pgbProgress);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbProgress);
}

TfrmProgress::~TfrmProgress() = default;

std::string TfrmProgress::Caption() const
{
    return platform::FromQString(windowTitle());
}

void TfrmProgress::SetCaption(const std::string& caption)
{
    setWindowTitle(platform::ToQString(caption));
}

void TfrmProgress::SetProgress(int position, int maximum)
{
    // Compared before storing, so a repeated report leaves the bar alone, while the events below
    // still run on every call.
    const bool changed = maximum != maximum_ || position != position_;
    maximum_ = maximum;
    position_ = position;
    if (changed)
        ShowBar();
    if (ProcessMessages)
        ProcessMessages();
}

// The bar keeps a range of at least one step (Qt shows an empty range as "busy") and is never set out of
// its range (Qt ignores such values).
void TfrmProgress::ShowBar()
{
    const int maximum = std::max(maximum_, 1);
    if (pgbProgress->maximum() != maximum)
        pgbProgress->setMaximum(maximum);
    // Worked cases: maximum_ 0 with position_ 5 gives a bar of maximum 1 and value 0; maximum_ 10
    // with position_ 15 gives value 10, a full bar; a negative position gives 0.
    const int value = std::clamp(maximum_ > 0 ? position_ : 0, 0, maximum);
    if (pgbProgress->value() != value)
        pgbProgress->setValue(value);
}

void TfrmProgress::ShowProgress()
{
    // The scope is taken once per showing; calling ShowProgress again while shown keeps the scope
    // it already holds.
    if (busyGuard_ && !busy_)
        busy_ = std::make_unique<TbusyGuard::TScope>(*busyGuard_);
    // Only a window that was hidden is centred and has its step throttle reset, so the first step
    // after showing is always due.
    if (!isVisible()) {
        CentreOnOwner(*this, parentWidget());
        stepShown_ = false;
    }
    show();
    raise();
}

void TfrmProgress::CloseProgress()
{
    hide();
    // Last, and through a local: leaving the busy flag may run a held close request of the main window,
    // which may free this window.
    const std::unique_ptr<TbusyGuard::TScope> leaving = std::move(busy_);
}

void TfrmProgress::ListProcessStart(const std::string& text)
{
    SetCaption(text);
    ShowProgress();
    // Reset even when the window was already visible, so the first step of each list operation
    // shows.
    stepShown_ = false;
}

void TfrmProgress::ListProcess(std::uint32_t index, std::uint32_t count)
{
    if (StepDue(index, count))
        SetProgress(ClampToInt(index), ClampToInt(count));
}

bool TfrmProgress::StepDue(std::uint32_t index, std::uint32_t count)
{
    // between is false for the first step after showing and for index at or past count, so both
    // are always due.
    const bool between = stepShown_ && index < count;
    // Inside a run of unchecked steps the clock is not read at all; each skipped step only counts
    // towards sinceShown_.
    if (between && unchecked_ > 0) {
        --unchecked_;
        ++sinceShown_;
        return false;
    }
    const std::chrono::steady_clock::time_point now = Now ? Now() : std::chrono::steady_clock::time_point{};
    if (between && now - lastStep_ < kStepInterval) {
        ++sinceShown_;
        // sinceShown_ has already counted this step, so UncheckedSteps sees every step since the
        // last one shown.
        unchecked_ = UncheckedSteps(now - lastStep_);
        return false;
    }
    // A due step restarts the timing from now and drops any unchecked run.
    stepShown_ = true;
    lastStep_ = now;
    sinceShown_ = 0;
    unchecked_ = 0;
    return true;
}

// A load tells of every song, a million in a second or two: the clock is read again only about halfway to
// the time the steps so far say the next step is due, and at least every kMostUnchecked steps.
std::uint32_t TfrmProgress::UncheckedSteps(std::chrono::steady_clock::duration elapsed) const
{
    // With no measurable time passed there is no pace to go by, so the clock is read again at the
    // next step.
    if (elapsed <= std::chrono::steady_clock::duration::zero())
        return 0;
    const auto left =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(kStepInterval) - elapsed;
    // Example: 1000 steps in 10 ms with 30 ms left gives 1000 * 30 / 10 = 3000 steps due; half is
    // 1500, capped at kMostUnchecked, 64. With 2 steps in 20 ms and 20 ms left, due is 2 and one
    // step goes unchecked.
    const double due = static_cast<double>(sinceShown_) * static_cast<double>(left.count()) /
                       static_cast<double>(elapsed.count());
    return static_cast<std::uint32_t>(std::clamp(due / 2, 0.0, static_cast<double>(kMostUnchecked)));
}

void TfrmProgress::ListProcessFinished()
{
    CloseProgress();
}

void TfrmProgress::closeEvent(QCloseEvent* event)
{
    // User close requests are ignored; only CloseProgress hides the window.
    event->ignore();
}

void FillTreeWithProgress(TcustomJukeboxListViewer& viewer, TtreeSinkModel& model, TfrmProgress* progress)
{
    // With no window the tree is filled plainly, with no callback installed.
    if (!progress) {
        viewer.FillTree(model);
        return;
    }
    viewer.OnProcess = [progress](TcustomJukeboxListViewer*, int index, int count,
                                  const std::string& comment) {
        // Negative index or count is taken as 0 for the throttle, while SetProgress gets the raw
        // values and ShowBar clamps them.
        if (!progress->StepDue(static_cast<std::uint32_t>(std::max(index, 0)),
                               static_cast<std::uint32_t>(std::max(count, 0))))
            return;
        progress->SetCaption("Updating Tree : " + comment);
        progress->SetProgress(index, count);
    };
    // Runs however FillTree ends, even on an exception: the callback is removed so it cannot reach
    // the window later, and the window closes and lets go of the busy flag.
    const platform::TScopeExit done([&viewer, progress] {
        viewer.OnProcess = nullptr;
        progress->CloseProgress();
    });
    progress->ShowProgress();
    viewer.FillTree(model);
}
