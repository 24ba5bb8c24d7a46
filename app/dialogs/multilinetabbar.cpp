/*
 * Lays a QTabBar's tabs out on as many rows as the bar's width needs, then paints them and
 * hit-tests them from that layout. Places is the one source of geometry. It wraps tabs in order by
 * their size hints, widens the rows when there are several, and orders the rows so the selected
 * tab's row sits lowest. paintEvent, mousePressEvent, TabPlace, RowCount and heightForWidth each
 * recompute it rather than store it. tabLayoutChange asks for a new height when the tabs change,
 * because the height depends on the width.
 */
#include "app/dialogs/multilinetabbar.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

#include <algorithm>

TmultiLineTabBar::TmultiLineTabBar(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    // Wrapping takes the place of scrolling, and with elision off each caption keeps its full
    // width.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    // The height follows from the width through heightForWidth, so vertically the bar is fixed at
    // whatever that gives.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Every row uses the tallest hint, so rows stack evenly; with no tabs this is 0.
int TmultiLineTabBar::RowHeight() const
{
    int height = 0;
    for (int index = 0; index < count(); ++index)
        height = std::max(height, tabSizeHint(index).height());
    return height;
}

std::vector<QRect> TmultiLineTabBar::Places(int width, int* rows) const
{
    std::vector<QRect> places;
    std::vector<int> rowOf;
    const int height = RowHeight();
    int row = 0;
    int x = 0;
    for (int index = 0; index < count(); ++index) {
        const int tabWidth = tabSizeHint(index).width();
        // A tab wraps only when its row already holds one, so a tab wider than the bar gets a row
        // to itself. At width 300 with three 120-wide tabs, the third starts at 240, and 240+120 >
        // 300 moves it to row 1.
        if (x > 0 && x + tabWidth > width) {
            ++row;
            x = 0;
        }
        places.emplace_back(x, row * height, tabWidth, height);
        rowOf.push_back(row);
        x += tabWidth;
    }
    // With no tabs there are no rows, not one empty row.
    const int rowCount = places.empty() ? 0 : row + 1;
    if (rows)
        *rows = rowCount;
    // Several rows share the width out, as one block of tabs.
    for (int r = 0; rowCount > 1 && r < rowCount; ++r) {
        // Tabs fill rows in index order, so each row is a contiguous run from first up to last.
        const auto first = static_cast<int>(std::find(rowOf.begin(), rowOf.end(), r) - rowOf.begin());
        // The reverse find's base is one past the last tab of row r.
        const auto last = static_cast<int>(std::find(rowOf.rbegin(), rowOf.rend(), r).base() - rowOf.begin());
        // right() is x+width-1, so this is the gap after the row's last tab. Tabs of 120 and 120
        // in 300 end at right 239, which leaves 60.
        const int spare = std::max(0, width - places[static_cast<std::size_t>(last - 1)].right() - 1);
        int shift = 0;
        for (int index = first; index < last; ++index) {
            // Cumulative division makes the shares sum to exactly spare. For example, 7 over 3
            // tabs gives 2, 2 and 3.
            const int share =
                spare * (index - first + 1) / (last - first) - spare * (index - first) / (last - first);
            QRect& place = places[static_cast<std::size_t>(index)];
            place.translate(shift, 0);
            place.setWidth(place.width() + share);
            shift += share;
        }
    }
    // The rows stand bottom-aligned, and the selected tab's row goes down to what the tabs select, the
    // others keeping their order above it: a raised tab never covers a tab of the row below.
    const int top = std::max(0, this->height() - rowCount * height);
    // With no current tab, the last row is taken as selected and the rows keep their order.
    const int selectedRow =
        currentIndex() >= 0 ? rowOf[static_cast<std::size_t>(currentIndex())] : rowCount - 1;
    for (std::size_t index = 0; index < places.size(); ++index) {
        // With 3 rows and row 0 selected, row 0 shows at 2, row 1 at 0 and row 2 at 1.
        const int shown = rowOf[index] == selectedRow  ? rowCount - 1
                          : rowOf[index] > selectedRow ? rowOf[index] - 1
                                                       : rowOf[index];
        places[index].moveTop(top + shown * height);
    }
    return places;
}

QRect TmultiLineTabBar::TabPlace(int index) const
{
    // Out-of-range indices, including -1, give an empty rect.
    const std::vector<QRect> places = Places(width());
    return index >= 0 && index < static_cast<int>(places.size()) ? places[static_cast<std::size_t>(index)]
                                                                 : QRect();
}

int TmultiLineTabBar::RowCount() const
{
    int rows = 0;
    Places(width(), &rows);
    return rows;
}

QSize TmultiLineTabBar::sizeHint() const
{
    const QSize single = QTabBar::sizeHint();
    // Before the bar has a width, the single-row width stands in for it.
    return {single.width(), heightForWidth(width() > 0 ? width() : single.width())};
}

QSize TmultiLineTabBar::minimumSizeHint() const
{
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, tabSizeHint(index).width());
    return {widest, RowHeight()};
}

int TmultiLineTabBar::heightForWidth(int width) const
{
    int rows = 0;
    Places(width, &rows);
    // The rows times the common row height, e.g. 2 rows of 30 give 60.
    return std::max(1, rows) * RowHeight();
}

void TmultiLineTabBar::paintEvent(QPaintEvent*)
{
    const std::vector<QRect> places = Places(width());
    QStylePainter painter(this);
    if (drawBase()) {
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = shape();
        base.documentMode = documentMode();
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        // The base strip runs along the bottom edge, where the selected tab's row stands.
        base.rect = QRect(0, height() - overlap, width(), overlap);
        if (currentIndex() >= 0)
            base.selectedTabRect = places[static_cast<std::size_t>(currentIndex())];
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    // The selected tab last, over its neighbours.
    const auto draw = [&](int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        option.rect = places[static_cast<std::size_t>(index)];
        option.state &= ~QStyle::State_MouseOver;
        // Neighbours in the same row share a top, and each row is shown at a distinct height, so a
        // change of top marks a row edge.
        const bool first =
            index == 0 || places[static_cast<std::size_t>(index - 1)].top() != option.rect.top();
        const bool last =
            index + 1 == count() || places[static_cast<std::size_t>(index + 1)].top() != option.rect.top();
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first       ? QStyleOptionTab::Beginning
                          : last        ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    for (int index = 0; index < count(); ++index)
        if (index != currentIndex())
            draw(index);
    if (currentIndex() >= 0)
        draw(currentIndex());
}

void TmultiLineTabBar::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored, so the event goes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const std::vector<QRect> places = Places(width());
    // The first enabled tab containing the point is selected; a click on a disabled tab or on
    // empty space changes nothing.
    for (int index = 0; index < count(); ++index)
        if (places[static_cast<std::size_t>(index)].contains(event->position().toPoint()) &&
            isTabEnabled(index)) {
            setCurrentIndex(index);
            break;
        }
    // The base handler is never reached, so its single-row tab rects play no part in clicks.
    event->accept();
}

void TmultiLineTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    // The height depends on the tabs' widths, so the layout must ask heightForWidth again.
    updateGeometry();
    update();
}
