/*
 * Predicts a window's frame before the window shows, and lets chosen widget classes reach screen
 * readers as windows. In X11 builds, expectedFrame goes through XCB. It checks that the window
 * manager lists _NET_REQUEST_FRAME_EXTENTS in _NET_SUPPORTED, sends that request for the window,
 * then polls _NET_FRAME_EXTENTS until four values appear or the wait runs out. Otherwise it falls
 * back to Qt's frame margins. announceAsWindow adds a class name to one process-wide set, and on
 * its first call installs a single accessibility factory that reads that set.
 */
#include "windowframe.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>
#include <QWindow>

#ifdef FABLOTIN_XCB
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

// The window manager answers in a few milliseconds; one that claims to
// answer and does not only delays the window by this much.
constexpr int attenteMaximale = 1000; // ms

// XCB allocates each reply with malloc and leaves it to the caller to free; this pointer frees it
// when it leaves scope.
template<typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
XcbReply<Reply> reply(Reply *r)
{
    return {r, &std::free};
}

// Looks up the atom by name and creates it if absent (only_if_exists is 0); a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atome(xcb_connection_t *connexion, const char *nom)
{
    const auto r = reply(xcb_intern_atom_reply(
            connexion, xcb_intern_atom(connexion, 0, static_cast<uint16_t>(std::strlen(nom)), nom), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property, empty when it has none.
std::vector<uint32_t> propriete(xcb_connection_t *connexion, xcb_window_t fenetre, xcb_atom_t nom,
                                xcb_atom_t type)
{
    // Reads up to 1024 32-bit units of the property, of the given type; a missing property has
    // format 0 and gives an empty list.
    const auto r = reply(xcb_get_property_reply(
            connexion, xcb_get_property(connexion, 0, fenetre, nom, type, 0, 1024), nullptr));
    if (!r || r->format != 32)
        return {};
    // The value length is in bytes, so dividing by 4 gives the count of 32-bit values.
    const std::span valeurs(static_cast<const uint32_t *>(xcb_get_property_value(r.get())),
                            static_cast<std::size_t>(xcb_get_property_value_length(r.get())) / 4);
    return {valeurs.begin(), valeurs.end()};
}

// Asks the window manager for the frame it would give the window
// (_NET_REQUEST_FRAME_EXTENTS); it answers by setting _NET_FRAME_EXTENTS on
// the window, left, right, top, bottom.
std::optional<QMargins> cadreDemande(xcb_connection_t *connexion, xcb_window_t fenetre)
{
    // The geometry reply names the root window, which receives both the _NET_SUPPORTED lookup and
    // the request.
    const auto geometrie = reply(xcb_get_geometry_reply(connexion, xcb_get_geometry(connexion, fenetre), nullptr));
    if (!geometrie)
        return std::nullopt;
    const xcb_window_t racine = geometrie->root;

    const xcb_atom_t demande = atome(connexion, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t etendue = atome(connexion, "_NET_FRAME_EXTENTS");
    const std::vector<uint32_t> compris = propriete(connexion, racine, atome(connexion, "_NET_SUPPORTED"),
                                                    XCB_ATOM_ATOM);
    // A window manager that does not list the request would never answer, so the wait is skipped.
    if (demande == XCB_ATOM_NONE || std::find(compris.begin(), compris.end(), demande) == compris.end())
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = fenetre;
    message.type = demande;
    // Sent to the root with the substructure masks, which the window manager listens on; the
    // zeroed data leave the window field as the only argument.
    xcb_send_event(connexion, 0, racine,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    // Flushed so that the request leaves before polling begins.
    xcb_flush(connexion);

    // Polls with 2 ms pauses until the four extents appear or attenteMaximale has passed.
    const QDeadlineTimer limite(attenteMaximale);
    do {
        const std::vector<uint32_t> cadre = propriete(connexion, fenetre, etendue, XCB_ATOM_CARDINAL);
        if (cadre.size() == 4)
            return QMargins(int(cadre[0]), int(cadre[2]), int(cadre[1]), int(cadre[3]));
        QThread::msleep(2);
    } while (!limite.hasExpired());
    return std::nullopt;
}

} // namespace
#endif

QMargins expectedFrame(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    // A widget with no native window yet has no handle, so there is nothing to ask about.
    if (!handle)
        return {};
#ifdef FABLOTIN_XCB
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Only under the xcb platform with a live connection; on any other platform the code falls
    // through to Qt's margins.
    if (QGuiApplication::platformName() == u"xcb" && x11 && x11->connection()) {
        if (const auto cadre = cadreDemande(x11->connection(), static_cast<xcb_window_t>(handle->winId())))
            return *cadre;
    }
#endif
    return handle->frameMargins();
}

namespace {

QSet<QString> &windowClasses()
{
    // A function-local static, so the set exists before the factory first reads it.
    static QSet<QString> classes;
    return classes;
}

QAccessibleInterface *asWindow(const QString &className, QObject *object)
{
    // Called for objects that need an accessibility interface; returning null leaves the object to
    // Qt's other factories and defaults.
    if (object->isWidgetType() && windowClasses().contains(className))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void announceAsWindow(const QString &className)
{
    // The comma expression installs the factory once, on the first call, however many classes are
    // announced later.
    static const bool installed = (QAccessible::installFactory(asWindow), true);
    Q_UNUSED(installed);
    windowClasses().insert(className);
}
