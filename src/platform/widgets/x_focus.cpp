#ifdef VENMORA_FOCUS_KEEPER_XCB
#include "platform/widgets/x_focus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace venmora::widgets::x {

xcb_connection_t *Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : 0;
}

xcb_window_t TopOf(xcb_connection_t *c, xcb_window_t w)
{
    for (int depth = 0; w && depth < 16; ++depth) {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
        if (!tree)
            return 0;
        if (tree->parent == tree->root)
            return w;
        w = tree->parent;
    }
    return 0;
}

bool ManagerHandsTheFocus(xcb_connection_t *c)
{
    const xcb_window_t root = Root(c);
    if (!root)
        return false;
    static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_property_reply_t> mark(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return mark && xcb_get_property_value_length(mark.get()) == 4;
}

xcb_window_t UnderAllBut(xcb_connection_t *c, xcb_window_t root, xcb_window_t closed, int x, int y)
{
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // Listed from the bottom of the stack to its top.
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        const xcb_window_t child = children[i];
        if (child == closed)
            continue;
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr), &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, child), nullptr),
                                                &std::free);
        const int border = g ? 2 * g->border_width : 0;
        if (g && x >= g->x && y >= g->y && x < g->x + g->width + border && y < g->y + g->height + border)
            return child;
    }
    return 0;
}

bool HoldsOurs(xcb_connection_t *c, xcb_window_t top)
{
    // A window that has just closed is still in its frame until the window
    // manager takes the frame away; the shown ones first.
    for (const bool shown : {true, false})
        for (const QWidget *t : QApplication::topLevelWidgets())
            if (t->internalWinId() && t->isVisible() == shown &&
                TopOf(c, static_cast<xcb_window_t>(t->internalWinId())) == top)
                return true;
    return false;
}

xcb_window_t FocusWindow(xcb_connection_t *c)
{
    const Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                                  &std::free);
    return focus ? focus->focus : XCB_NONE;
}

namespace {

// Whether keys held by `focus` (a window, PointerRoot, or none) go to
// another program's window.
bool GoToAnotherProgram(xcb_connection_t *c, xcb_window_t focus)
{
    if (focus == XCB_NONE)
        return false;
    const xcb_window_t root = Root(c);
    if (focus != XCB_INPUT_FOCUS_POINTER_ROOT && focus != root) {
        const xcb_window_t top = TopOf(c, focus);
        return top && !HoldsOurs(c, top);
    }
    // Asked of the root, the pointer's place tells the root's child it is
    // in: none over the bare desktop.
    const Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr),
                                                   &std::free);
    return pointer && pointer->child && !HoldsOurs(c, pointer->child);
}

} // namespace

bool KeysWithAnotherProgram(xcb_connection_t *c) { return GoToAnotherProgram(c, FocusWindow(c)); }

bool KeysStayWithAnotherProgram(xcb_connection_t *c)
{
    // Looked at and asked for with the server held: a window manager that
    // moves the keys meanwhile (twm, as the pointer enters a window) does so
    // before the look, or after the request, with a later time that wins.
    xcb_grab_server(c);
    const Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                                  &std::free);
    const bool stay = focus && GoToAnotherProgram(c, focus->focus);
    // The same window again: the server tells no window of a change, and
    // only takes the time.
    if (stay)
        xcb_set_input_focus(c, focus->revert_to, focus->focus, XCB_CURRENT_TIME);
    xcb_ungrab_server(c);
    xcb_flush(c);
    return stay;
}

void WatchRootFocus(xcb_connection_t *c)
{
    const xcb_window_t root = Root(c);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr), &std::free);
    // A client's selection on a window replaces what it selected before:
    // Qt's own (crossings, properties, structure) stays.
    if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_FOCUS_CHANGE))
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

void KeysToPointer(xcb_connection_t *c, xcb_timestamp_t time)
{
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, time);
    xcb_flush(c);
}

} // namespace venmora::widgets::x
#endif
