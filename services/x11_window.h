#pragma once
// What the window needs of an X11 window manager that Qt does not give: the frame a window will
// get before it is first shown, and the close request that reaches the main window while a modal
// box blocks it (Qt drops that request). On other platforms both do nothing.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace quorvane::services {

// The frame the window manager will put around the window, asked of it before the window is
// first shown; none when there is no window manager that tells, or no X11.
QMargins expectedFrameMargins(QWidget& window);

// Tells of a close requested through the window manager (the title bar's close button) while a
// modal box blocks the window. Install it on the application.
class BlockedCloseWatch : public QAbstractNativeEventFilter {
  public:
    BlockedCloseWatch(QWidget& window, std::function<void()> closeRequested);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    QPointer<QWidget> window_;
    std::function<void()> closeRequested_;
    std::uint32_t protocols_ = 0;
    std::uint32_t deleteWindow_ = 0;
};

}  // namespace quorvane::services
