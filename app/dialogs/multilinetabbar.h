#pragma once

#include <QTabBar>

#include <vector>

// A tab bar whose tabs go on as many rows as its width needs, so every tab shows its whole caption (a
// fixed-size dialog with more sets than one row holds). The rows are filled in tab order and, when there
// are several, stretched to the full width.
class TmultiLineTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TmultiLineTabBar(QWidget* parent = nullptr);

    // Where the tab is drawn and clicked (QTabBar::tabRect keeps the single row the base class lays out).
    QRect TabPlace(int index) const;
    int RowCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void tabLayoutChange() override;

private:
    // The tabs' places at the given width, and the number of rows in rows.
    std::vector<QRect> Places(int width, int* rows = nullptr) const;
    int RowHeight() const;
};
