/*
 * Lays out child widgets docked or right-anchored in a container, and places windows by their
 * outer bounds. A container gets its Arranger on first use, owns it, and has it looked up again by
 * object name; the Arranger follows events of the container and its docked children. Since hidden
 * widgets get resize events late, the bounds setters also run the arrangement directly, and it
 * goes on down into children whose geometry changed. Window placement asks a rule for the bounds
 * given the current frame; without a frame, a PendingPlacement runs the rule again once one
 * appears.
 */
#include "platform/widgets/align.h"

#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace venmora::widgets {

namespace {

const char *const kAlignProperty = "venmoraAlign";

// Lives as a child object of a container; knows its docked children in
// docking order and re-docks them when the container or one of them changes.
class Arranger : public QObject {
public:
    explicit Arranger(QWidget *container) : QObject(container), container_(container)
    {
        // Without Q_OBJECT, findChild cannot tell this class from any other QObject by type. The
        // name alone makes the cast in FindArranger right, so no other direct child of the
        // container may use it.
        setObjectName(QStringLiteral("venmoraArranger"));
        container->installEventFilter(this);
    }

    void Dock(QWidget *w, Align align)
    {
        // Dropping the old entry first puts a control that is docked again at the end of its
        // edge's stack, and keeps it from being placed twice.
        Remove(w);
        if (align == Align::None)
            return;
        docked_.push_back({w, align});
        w->installEventFilter(this);
        Arrange();
    }

    void Remove(QWidget *w)
    {
        // Entries whose widget has been destroyed have a null QPointer and are swept out here too.
        auto it = std::remove_if(docked_.begin(), docked_.end(),
                                 [w](const Entry &e) { return e.widget == w || e.widget.isNull(); });
        docked_.erase(it, docked_.end());
    }

    void Anchor(QWidget *w)
    {
        // In a container 200 wide, a control at x 10 with width 150 stores a gap of 40; at
        // container width 260 it is then given 260 - 40 - 10 = 210.
        anchored_.push_back({w, container_->width() - (w->x() + w->width())});
    }

    void Arrange()
    {
        // Setting a child's geometry can send its resize event at once, straight into the event
        // filter below; the flag keeps that from starting a second pass over a half-finished one.
        if (arranging_)
            return;
        arranging_ = true;
        QRect r = container_->contentsRect();
        std::vector<QWidget *> changed;
        auto place = [&](QWidget *w, const QRect &g) {
            if (w->geometry() != g) {
                w->setGeometry(g);
                changed.push_back(w);
            }
        };
        // Top and bottom go first and so span the full width, whatever the docking order; left and
        // right share the height that remains, and client comes last to take the rest.
        for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
            for (const Entry &e : docked_) {
                QWidget *w = e.widget.data();
                // isHidden is true for a child hidden itself, not for one merely waiting for its
                // window to be shown, so a layout can be worked out before the first show.
                if (!w || e.align != pass || w->parentWidget() != container_ || w->isHidden())
                    continue;
                switch (pass) {
                case Align::Top: {
                    const int h = w->height();
                    place(w, QRect(r.left(), r.top(), r.width(), h));
                    r.setTop(r.top() + h);
                    break;
                }
                case Align::Bottom: {
                    const int h = w->height();
                    // QRect's bottom is the last row inside, hence the + 1: with rows 0 to 99 and
                    // a height of 20 the control starts at 80, and the next one up ends at 79.
                    place(w, QRect(r.left(), r.bottom() + 1 - h, r.width(), h));
                    r.setBottom(r.bottom() - h);
                    break;
                }
                case Align::Left: {
                    const int wd = w->width();
                    place(w, QRect(r.left(), r.top(), wd, r.height()));
                    r.setLeft(r.left() + wd);
                    break;
                }
                case Align::Right: {
                    const int wd = w->width();
                    place(w, QRect(r.right() + 1 - wd, r.top(), wd, r.height()));
                    r.setRight(r.right() - wd);
                    break;
                }
                case Align::Client:
                    // The remaining rectangle is not reduced here, so several client-docked
                    // controls all get the same area. Edges that used up more than there was leave
                    // a negative size, cut to 0.
                    place(w, QRect(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height())));
                    break;
                case Align::None:
                    break;
                }
            }
        }
        for (const Anchored &a : anchored_) {
            QWidget *w = a.widget.data();
            if (!w || w->parentWidget() != container_)
                continue;
            place(w, QRect(w->x(), w->y(), std::max(0, container_->width() - a.rightGap - w->x()), w->height()));
        }
        arranging_ = false;
        // Runs after the flag is cleared and takes just the widgets that really moved or changed
        // size, so the descent ends where nothing changed.
        for (QWidget *w : changed)
            ArrangeTree(w);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (arranging_)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::ContentsRectChange:
            // A docked child's own contents margins do not affect its place here; its size does,
            // since its height or width sets where its neighbours go.
            if (watched == container_ || event->type() == QEvent::Resize)
                Arrange();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        // Qt sends the ToParent events even while the container itself is not visible, so room is
        // given up or taken back then as well.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched != container_)
                Arrange();
            break;
        case QEvent::ParentChange:
            if (watched != container_) {
                auto *w = static_cast<QWidget *>(watched);
                // ParentChange arrives after the move, so parentWidget is already the new parent;
                // the remaining controls close the gap.
                if (w->parentWidget() != container_) {
                    w->removeEventFilter(this);
                    Remove(w);
                    Arrange();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Entry {
        QPointer<QWidget> widget;
        Align align;
    };
    struct Anchored {
        QPointer<QWidget> widget;
        int rightGap;
    };
    QWidget *container_;
    std::vector<Entry> docked_;
    std::vector<Anchored> anchored_;
    bool arranging_ = false;
};

Arranger *FindArranger(QWidget *container)
{
    if (!container)
        return nullptr;
    return container->findChild<Arranger *>(QStringLiteral("venmoraArranger"), Qt::FindDirectChildrenOnly);
}

// The frame the window manager put round the window, as far as the platform
// knows it: none before a window manager has framed it, and none without
// one.
QMargins FrameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

bool Framed(const QWidget *window) { return !FrameOf(window).isNull(); }

// Outer bounds given a frame: the frame's top-left corner goes to the
// bounds' corner and the client gets the rest.
void ApplyOuter(QWidget *window, const QRect &outer, const QMargins &frame)
{
    // Qt moves a window by its frame's corner but resizes it by its client area. Outer bounds of
    // 800 x 600 with a frame of 4 left, right and bottom and 30 on top give a client of 792 x 566.
    const QSize size(std::max(0, outer.width() - frame.left() - frame.right()),
                     std::max(0, outer.height() - frame.top() - frame.bottom()));
    // A framed window already in place is left there: a move would be a
    // request to the window manager for nothing.
    if (frame.isNull() || window->frameGeometry().topLeft() != outer.topLeft())
        window->move(outer.topLeft());
    if (window->size() != size)
        window->resize(size);
    ArrangeTree(window);
}

// A placement asked for before the window manager framed the window: the
// frame's size is known only once the window is shown and framed, so the
// rule is applied first without a frame and once more as soon as the frame
// is known. Without this a window would grow by its frame at every start
// that restores a stored outer size.
class PendingPlacement : public QObject {
public:
    PendingPlacement(QWidget *window, OuterBoundsRule rule)
        : QObject(window), window_(window), rule_(std::move(rule))
    {
        setObjectName(QStringLiteral("venmoraPendingPlacement"));
        window->installEventFilter(this);
    }

    static PendingPlacement *Of(QWidget *window)
    {
        return window->findChild<PendingPlacement *>(QStringLiteral("venmoraPendingPlacement"),
                                                     Qt::FindDirectChildrenOnly);
    }

    static void Cancel(QWidget *window)
    {
        if (PendingPlacement *p = Of(window)) {
            // It may be running its own event filter: gone once that ends.
            window->removeEventFilter(p);
            // Until deleteLater takes effect the object is still a child of the window; without
            // its name, Of no longer finds it in place of a newer placement.
            p->setObjectName(QString());
            p->deleteLater();
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched == window_ && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize) &&
            Framed(window_)) {
            QWidget *window = window_;
            const OuterBoundsRule rule = std::move(rule_);
            // Cancelled before the bounds are applied, because the move and resize that follow
            // send events that would otherwise come back into this filter. The rule is already
            // held in a local.
            Cancel(window);
            const QMargins frame = FrameOf(window);
            ApplyOuter(window, rule(frame), frame);
        }
        return false;
    }

private:
    QWidget *window_;
    OuterBoundsRule rule_;
};

} // namespace

void SetAlign(QWidget *w, Align align)
{
    QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    w->setProperty(kAlignProperty, static_cast<int>(align));
    Arranger *a = FindArranger(parent);
    if (!a)
        a = new Arranger(parent);
    a->Dock(w, align);
}

void AnchorRight(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    Arranger *a = FindArranger(parent);
    if (!a)
        a = new Arranger(parent);
    a->Anchor(w);
}

Align AlignOf(const QWidget *w)
{
    const QVariant v = w->property(kAlignProperty);
    return v.isValid() ? static_cast<Align>(v.toInt()) : Align::None;
}

void ArrangeTree(QWidget *w)
{
    if (!w)
        return;
    // A widget that both arranges by its own rules and has docked children gets both, its own
    // rules first.
    if (auto *custom = dynamic_cast<CustomArrange *>(w))
        custom->ArrangeChildren();
    if (Arranger *a = FindArranger(w))
        a->Arrange();
}

void BoundsChanged(QWidget *w)
{
    // The parent goes first, as docking may correct the bounds just set: a top-docked control
    // keeps a new height, but its left and width are set back to the container's.
    if (AlignOf(w) != Align::None) {
        if (QWidget *parent = w->parentWidget()) {
            if (auto *custom = dynamic_cast<CustomArrange *>(parent))
                custom->ArrangeChildren();
            if (Arranger *a = FindArranger(parent))
                a->Arrange();
        }
    }
    // Still needed after the parent's pass, which skips w's children when it left w's geometry as
    // it was.
    ArrangeTree(w);
}

void SetBounds(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(left, top, std::max(0, width), std::max(0, height));
    BoundsChanged(w);
}

void SetLeft(QWidget *w, int left) { SetBounds(w, left, w->y(), w->width(), w->height()); }
void SetTop(QWidget *w, int top) { SetBounds(w, w->x(), top, w->width(), w->height()); }
void SetWidth(QWidget *w, int width) { SetBounds(w, w->x(), w->y(), width, w->height()); }
void SetHeight(QWidget *w, int height) { SetBounds(w, w->x(), w->y(), w->width(), height); }

QRect OuterBounds(const QWidget *window) { return window->frameGeometry(); }

int FrameSlack(const QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    // A ratio of 1.25 gives 1; 1.0 and 2.0 give 0.
    return ratio != std::floor(ratio) ? 1 : 0;
}

void PlaceByFrame(QWidget *window, OuterBoundsRule rule)
{
    // An earlier placement still waiting would otherwise override this one when the frame appears.
    PendingPlacement::Cancel(window);
    const QMargins frame = FrameOf(window);
    // The rule may run a second time much later, so whatever it captures must still be valid then;
    // SetOuterBounds captures its rectangle by value.
    ApplyOuter(window, rule(frame), frame);
    if (frame.isNull())
        new PendingPlacement(window, std::move(rule));
}

void SetOuterBounds(QWidget *window, int left, int top, int width, int height)
{
    const QRect outer(left, top, width, height);
    PlaceByFrame(window, [outer](const QMargins &) { return outer; });
}

void SetClientSize(QWidget *window, int width, int height)
{
    // A waiting placement would later resize the window to its own bounds and undo this size.
    PendingPlacement::Cancel(window);
    window->resize(std::max(0, width), std::max(0, height));
    ArrangeTree(window);
}

} // namespace venmora::widgets
