#pragma once

#include <optional>

#include <QMargins>
#include <QMessageBox>
#include <QSize>

#include "app/WindowFrame.h"

class QEvent;
class QMoveEvent;
class QObject;
class QResizeEvent;
class QShowEvent;

namespace bytrow {

// A box of the program: captioned with the application title, showing plain
// text and a single "OK" button. Shown without a parent, it stands in the
// middle of its screen's available area by its outer frame, the window
// manager's decorations included, and is at least as wide as the window
// manager needs to show its caption: the title in the title bar's font (in
// bold) and five title bar heights for the frame's buttons and the room
// around them, though never wider than half the screen for that.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(Icon icon, const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The frame the window manager has put around the box, once it has told
    // it; nothing before that, nor where no window manager frames the box.
    std::optional<QMargins> KnownFrame() const;
    // Before the box is mapped its own frame is unknown: that of another
    // window of the program, which the same window manager decorates, stands
    // for it; without one the box is its own frame.
    QMargins LikelyFrame() const;
    // Widens the box, where it needs to, so that the caption fits a frame of
    // these margins.
    void FitCaption(const QMargins& frame);
    void Centre(const QMargins& frame);
    // Centres the box again if the frame turns out other than the one it was
    // centred for, or if its size has changed.
    void FollowFrame();

    WindowFrame frame_;
    QMargins centredFrame_;
    QSize centredSize_;
};

} // namespace bytrow
