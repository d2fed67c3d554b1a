#pragma once

#include <functional>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QMargins>

class QByteArray;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace bytrow {

// Where a window of the program stands is where its outer frame stands, the
// decorations the system puts around it included; the frame is what differs
// by system, and this is the one place that asks for it. On X11 the window
// manager tells it on the window (posix/WindowFrame.cpp); on Windows, and on
// the platforms that draw no frame, Qt's frame geometry holds it
// (windows/WindowFrame.cpp).
//
// Watches the frame of one top-level window: says what it is, and calls back
// when the system tells that it has changed without the window moving or
// changing its size, which the window hears of through its own events.
class WindowFrame : public QAbstractNativeEventFilter {
public:
    // `changed` runs on the window's thread, after the system's notice has
    // been handled, and not at all once the window is gone.
    WindowFrame(QWidget& window, std::function<void()> changed);
    ~WindowFrame() override;
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // The frame around the watched window.
    std::optional<QMargins> Margins() const { return Of(window_); }

    // Puts the watched window's outer frame at `topLeft`, in the screen's own
    // pixels, with the outer size `size`, in Qt's pixels (which the system's
    // scaling for its dots per inch makes larger on the screen), once the
    // frame is known; false, and nothing done, while it is not.
    bool Place(const QPoint& topLeft, const QSize& size);

    // The frame around a top-level window, nothing while it is not known.
    static std::optional<QMargins> Of(const QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The frame as Qt knows it, nothing where that makes no sense yet.
    static std::optional<QMargins> QtFrame(const QWidget& window);
    // Places the window through Qt: its client area inside a frame that
    // stands at `outer`.
    static bool PlaceInFrame(QWidget& window, const QRect& outer, const std::optional<QMargins>& frame);

    QWidget& window_;
    std::function<void()> changed_;
};

} // namespace bytrow
