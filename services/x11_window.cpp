#include "services/x11_window.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace quorvane::services {
namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The 32-bit values of a window's property, none when it is not set.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t name, xcb_atom_t type, std::uint32_t length) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, length), nullptr),
        &std::free);
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return {values, values + count};
}

}  // namespace

QMargins expectedFrameMargins(QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return {};
    }
    const xcb_window_t root = rootOf(connection);
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    // Only a window manager that says it answers the request is asked, so that without one the
    // start does not wait for an answer that never comes.
    const auto supports = property32(connection, root, supported, XCB_ATOM_ATOM, 1024);
    if (std::find(supports.begin(), supports.end(), request) == supports.end()) {
        return {};
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property on the window, set within a few milliseconds; on a machine under
    // heavy load the window manager may take much longer, and the window waits for it rather
    // than open off centre.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
        const auto sides = property32(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (sides.size() == 4) {
            // left, right, top, bottom
            return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                            static_cast<int>(sides[1]), static_cast<int>(sides[3]));
        }
        QThread::msleep(5);
    }
    return {};
}

BlockedCloseWatch::BlockedCloseWatch(QWidget& window, std::function<void()> closeRequested)
    : window_(&window), closeRequested_(std::move(closeRequested)) {
    if (xcb_connection_t* connection = x11Connection()) {
        protocols_ = atomNamed(connection, "WM_PROTOCOLS");
        deleteWindow_ = atomNamed(connection, "WM_DELETE_WINDOW");
    }
}

bool BlockedCloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_ || protocols_ == xcb_atom_t{XCB_ATOM_NONE}) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type != protocols_ || client->format != 32 ||
        client->data.data32[0] != deleteWindow_ ||
        client->window != static_cast<xcb_window_t>(window_->winId())) {
        return false;
    }
    // An unblocked window gets its close event from Qt as usual.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window_) {
        closeRequested_();
    }
    return false;
}

}  // namespace quorvane::services
