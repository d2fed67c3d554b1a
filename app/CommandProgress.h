#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace bytrow {

// Event processing for a command that may wait on a file (a pipe, a slow
// disk) or run long: called between its pieces of work, it lets the window
// repaint and answer while the work is protected. Input waits until the
// command ends; once the command has run for half a second a modal progress
// box with Cancel shows, which keeps input away from the window. Cancel, or
// the window being closed, stops the command with EAbort.
class CommandProgress {
public:
    // `closing` is the window's flag, set once it has been closed.
    CommandProgress(QWidget* window, const bool& closing, QString label);
    CommandProgress(const CommandProgress&) = delete;
    CommandProgress& operator=(const CommandProgress&) = delete;
    ~CommandProgress();

    // Throws EAbort when the command was cancelled or the window closed.
    void operator()();

    // The box shows after this long.
    static constexpr qint64 ShowAfterMs = 500;

private:
    QWidget* window_;
    const bool& closing_;
    QString label_;
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
    // Parented to the window; deleted when the command ends.
    QPointer<QProgressDialog> dialog_;
};

} // namespace bytrow
