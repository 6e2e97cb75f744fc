// A clipboard owner for the paste tests, on the X server of DISPLAY: it takes
// a selection and offers a long text (and, if asked, some HTML), sent in
// pieces (INCR) when it does not fit one request, as big selections are. It
// can end in the middle of a transfer, as an owner that quits does.
//
// Usage: clipboardowner <clipboard|primary> <text file> [html file] [--quit-after N]
//   N: pieces of the text sent before the owner ends without a word; -1 (the
//   default) sends the whole text; "formats": it ends when asked which
//   formats it offers, before it answers.
// Prints "ready" on its standard output once it owns the selection, and ends
// when another client takes the selection.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t pieceSize = 65536;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string readFile(const char *path)
{
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(path, "rb"), &std::fclose);
    if (!in) {
        std::fprintf(stderr, "clipboardowner: cannot read %s\n", path);
        std::exit(2);
    }
    std::string bytes;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

// One transfer in pieces, to one requestor's property.
struct Transfer {
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    const std::string *data = nullptr;
    std::size_t sent = 0;
    bool textual = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: clipboardowner <clipboard|primary> <text file> [html file] [--quit-after N]\n");
        return 2;
    }
    const std::string which = argv[1];
    const std::string text = readFile(argv[2]);
    std::string html;
    bool offersHtml = false;
    long quitAfter = -1;
    bool quitOnFormats = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after") == 0 && i + 1 < argc) {
            ++i;
            quitOnFormats = std::strcmp(argv[i], "formats") == 0;
            quitAfter = std::strtol(argv[i], nullptr, 10);
        } else {
            html = readFile(argv[i]);
            offersHtml = true;
        }
    }

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "clipboardowner: no X server\n");
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);

    const xcb_atom_t selection = which == "primary" ? xcb_atom_t{XCB_ATOM_PRIMARY} : atom(c, "CLIPBOARD");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t incr = atom(c, "INCR");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t plainUtf8 = atom(c, "text/plain;charset=utf-8");
    const xcb_atom_t htmlAtom = atom(c, "text/html");

    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    if (!owner || owner->owner != window) {
        std::fprintf(stderr, "clipboardowner: could not take the selection\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::map<xcb_window_t, Transfer> transfers;
    long piecesOfText = 0;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> guard(event, &std::free);
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_CLEAR:
            return 0;
        case XCB_SELECTION_REQUEST: {
            const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
            const xcb_atom_t property = request->property == XCB_ATOM_NONE ? request->target : request->property;
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = property;
            if (request->target == targets && quitOnFormats) {
                xcb_disconnect(c);
                std::_Exit(0);
            }
            if (request->target == targets) {
                std::vector<xcb_atom_t> offered{targets, utf8, plainUtf8};
                if (offersHtml)
                    offered.push_back(htmlAtom);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                                    static_cast<uint32_t>(offered.size()), offered.data());
            } else if (request->target == utf8 || request->target == plainUtf8
                       || (offersHtml && request->target == htmlAtom)) {
                const bool textual = request->target != htmlAtom;
                const std::string &data = textual ? text : html;
                if (data.size() <= pieceSize) {
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, request->target, 8,
                                        static_cast<uint32_t>(data.size()), data.data());
                } else {
                    // In pieces: the requestor deletes the property to ask for the next one.
                    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(c, request->requestor, XCB_CW_EVENT_MASK, &events);
                    const auto size = static_cast<uint32_t>(data.size());
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, incr, 32, 1, &size);
                    transfers[request->requestor] = {property, request->target, &data, 0, textual};
                }
            } else {
                notify.property = XCB_ATOM_NONE;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
            xcb_flush(c);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            const auto found = transfers.find(change->window);
            if (found == transfers.end() || change->state != XCB_PROPERTY_DELETE
                || change->atom != found->second.property)
                break;
            Transfer &transfer = found->second;
            if (transfer.textual && quitAfter >= 0 && piecesOfText >= quitAfter) {
                // The owner goes away in the middle of the transfer.
                xcb_disconnect(c);
                std::_Exit(0);
            }
            const std::size_t left = transfer.data->size() - transfer.sent;
            const std::size_t piece = std::min(left, pieceSize);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, change->window, transfer.property, transfer.type, 8,
                                static_cast<uint32_t>(piece), transfer.data->data() + transfer.sent);
            transfer.sent += piece;
            if (transfer.textual)
                ++piecesOfText;
            if (piece == 0) {
                const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
                xcb_change_window_attributes(c, change->window, XCB_CW_EVENT_MASK, &none);
                transfers.erase(found);
            }
            xcb_flush(c);
            break;
        }
        default:
            break;
        }
    }
    xcb_disconnect(c);
    return 0;
}
