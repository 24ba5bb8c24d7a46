#pragma once

#include <QObject>

// While a close from the system is under way no modal window holds it up: the work that opened a box or a
// dialog waits for its answer, and a close asked for during that work waits for the work. Start closes the
// modal windows that are open as Escape would (a box gives its last button); until Stop, one that opens is
// closed the same way as soon as its loop runs.
class TmodalCloser : public QObject
{
public:
    TmodalCloser() = default;
    ~TmodalCloser() override;
    TmodalCloser(const TmodalCloser&) = delete;
    TmodalCloser& operator=(const TmodalCloser&) = delete;

    void Start();
    void Stop();
    bool Active() const { return active_; }

    // Closes the modal windows open now, once.
    static void CloseOpen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active_ = false;
};
