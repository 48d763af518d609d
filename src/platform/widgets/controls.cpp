#include "platform/widgets/controls.h"

#include "platform/widgets/event_guard.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTabBar>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <cstring>
#include <optional>

namespace venmora::widgets {

namespace {

QString Q(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString &s) { return s.toStdString(); }

ShiftState ShiftOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons)
{
    ShiftState s;
    s.Keys = keys;
    s.Buttons = buttons;
    return s;
}

void SetPointSize(QWidget *w, int points)
{
    if (points <= 0)
        return;
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

} // namespace

std::string StripAccelChars(const std::string &caption)
{
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

void SetTag(QObject *o, int tag) { o->setProperty("venmoraTag", tag); }
int Tag(const QObject *o) { return o->property("venmoraTag").toInt(); }

// --- Label -------------------------------------------------------------------

Label::Label(QWidget *parent) : QLabel(parent)
{
    setMargin(0);
    setContentsMargins(0, 0, 0, 0);
    setTextFormat(Qt::PlainText);
}

void Label::SetCaption(const std::string &caption)
{
    caption_ = caption;
    // With a focus control Qt shows and handles the access key itself.
    setText(buddy() ? Q(caption) : Q(StripAccelChars(caption)));
    Fit();
}

void Label::SetAutoSize(bool on)
{
    autoSize_ = on;
    Fit();
}

void Label::SetFocusControl(QWidget *control)
{
    setBuddy(control);
    SetCaption(caption_);
}

void Label::SetTransparent(bool on)
{
    setAutoFillBackground(!on);
    setAttribute(Qt::WA_TranslucentBackground, on);
}

void Label::SetFontSize(int points)
{
    SetPointSize(this, points);
    Fit();
}

void Label::SetFontColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Label::Resize(int width, int height)
{
    const Qt::Alignment side = QStyle::visualAlignment(layoutDirection(), alignment());
    const int left = side & Qt::AlignRight ? x() + this->width() - width : x();
    setGeometry(left, y(), width, height);
}

QString Label::DisplayedText() const
{
    // With a focus control the text carries the access-key marks.
    return buddy() ? Q(StripAccelChars(S(text()))) : text();
}

void Label::SetMarkCut(bool on)
{
    markCut_ = on;
    // The room follows the parent's width, and the mark with it.
    if (watchedParent_)
        watchedParent_->removeEventFilter(this);
    watchedParent_ = on ? parentWidget() : nullptr;
    if (watchedParent_)
        watchedParent_->installEventFilter(this);
    update();
}

QRect Label::TextRoom() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Only what lies inside the parent shows.
    if (const QWidget *p = parentWidget()) {
        r.setRight(std::min(r.right(), p->width() - 1 - x()));
        r.setLeft(std::max(r.left(), -x()));
    }
    return r;
}

bool Label::IsCut() const
{
    const QString whole = DisplayedText();
    return !whole.isEmpty() && fontMetrics().horizontalAdvance(whole) > TextRoom().width();
}

QString Label::ShownText() const
{
    const QString whole = DisplayedText();
    if (!markCut_ || !IsCut())
        return whole;
    const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, TextRoom().width());
    // Room for no character at all: the mark alone says that there is more.
    return shown.isEmpty() ? QString(QChar(0x2026)) : shown;
}

int Label::TextBaseline() const
{
    // Laid out as the painter lays out a text in a rectangle: the line as
    // tall as the tallest face its characters use, placed by the label's
    // vertical alignment.
    const QString shown = DisplayedText();
    QTextLayout layout(shown.isEmpty() ? QStringLiteral(" ") : shown, font(), this);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRect cr = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const qreal textHeight = line.ascent() + line.descent();
    qreal top = cr.top();
    if (alignment() & Qt::AlignBottom)
        top += cr.height() - textHeight;
    else if (alignment() & Qt::AlignVCenter)
        top += (cr.height() - textHeight) / 2;
    return qRound(top + line.ascent());
}

void Label::paintEvent(QPaintEvent *e)
{
    if (!markCut_ || !IsCut()) {
        QLabel::paintEvent(e);
        return;
    }
    // The start of the caption and the mark, on the line the label would
    // draw the caption on.
    QPainter p(this);
    drawFrame(&p);
    const int vertical = static_cast<int>(alignment() & Qt::AlignVertical_Mask);
    style()->drawItemText(&p, TextRoom(), vertical | Qt::AlignLeft | Qt::TextForceLeftToRight, palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

void Label::moveEvent(QMoveEvent *e)
{
    QLabel::moveEvent(e);
    if (markCut_)
        update();
}

bool Label::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && markCut_ && IsCut()) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), DisplayedText(), this);
        return true;
    }
    if (e->type() == QEvent::ParentChange && markCut_)
        SetMarkCut(true);
    return QLabel::event(e);
}

bool Label::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == watchedParent_ && e->type() == QEvent::Resize)
        update();
    return QLabel::eventFilter(watched, e);
}

void Label::Fit()
{
    if (autoSize_) {
        const QSize size = sizeHint();
        Resize(size.width(), size.height());
    }
}

void Label::changeEvent(QEvent *e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        Fit();
}

void Label::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
    QLabel::mousePressEvent(e);
}

void Label::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const bool click = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click)
        Fire(OnClick, this);
}

void Label::mouseDoubleClickEvent(QMouseEvent *e)
{
    pressed_ = false;  // the release of the second click is no click
    if (e->button() == Qt::LeftButton)
        Fire(OnDblClick, this);
}

// --- Edit --------------------------------------------------------------------

namespace {

// Counts the user's input being handled, also when the handling throws.
class Counting {
public:
    explicit Counting(int &n) : n_(n) { ++n_; }
    ~Counting() { --n_; }
    Counting(const Counting &) = delete;
    Counting &operator=(const Counting &) = delete;

private:
    int &n_;
};

} // namespace

bool TypesWithAlt(const QKeyEvent &e)
{
    const QString typed = e.text();
    return (e.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !typed.isEmpty() && typed.at(0).isPrint();
}

Edit::Edit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A change of the user's counts as typing until its handler is
        // through, whatever brought it in (keys, a paste from the keys, the
        // menu or the middle button, a drop, Undo or Redo): a text the
        // handler writes back into the box meanwhile, such as a bound in
        // place of a value beyond it, is the user's value too.
        std::optional<Counting> users;
        if (edited_)
            users.emplace(typing_);
        Fire(OnChange, this);
        edited_ = false;
    });
}

std::string Edit::Text() const { return S(text()); }

void Edit::SetText(const std::string &value)
{
    const QString q = Q(value);
    if (q == text())
        return;
    edited_ = false;
    setText(q);
    if (showStart_)
        setCursorPosition(0);
    RethrowPendingHandlerError();
}

void Edit::SelectAll() { selectAll(); }

void Edit::SetBorderless(bool on) { setFrame(!on); }

void Edit::SetColor(const QColor &background)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, background);
    setPalette(p);
}

void Edit::SetFontColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void Edit::SetFontSize(int points) { SetPointSize(this, points); }

void Edit::inputMethodEvent(QInputMethodEvent *e)
{
    const Counting typing(typing_);
    QLineEdit::inputMethodEvent(e);
}

void Edit::dropEvent(QDropEvent *e)
{
    const Counting typing(typing_);
    QLineEdit::dropEvent(e);
}

void Edit::keyPressEvent(QKeyEvent *e)
{
    const Counting typing(typing_);
    if (OnKeyDown) {
        int key = e->key();
        Fire(OnKeyDown, this, key, ShiftOf(e->modifiers(), QApplication::mouseButtons()));
        if (key == 0) {
            e->accept();
            return;
        }
    }
    // The key-down event sees it, as every key; it types nothing, and the
    // window has it next.
    if (TypesWithAlt(*e)) {
        e->ignore();
        return;
    }
    const QString typed = e->text();
    if (OnKeyPress && typed.size() == 1) {
        char16_t ch = typed.at(0).unicode();
        Fire(OnKeyPress, this, ch);
        if (ch == 0) {
            e->accept();
            return;
        }
        if (ch != typed.at(0).unicode()) {
            QKeyEvent replaced(e->type(), e->key(), e->modifiers(), QString(QChar(ch)), e->isAutoRepeat(),
                               static_cast<ushort>(e->count()));
            QLineEdit::keyPressEvent(&replaced);
            e->setAccepted(replaced.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void Edit::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
    QLineEdit::mousePressEvent(e);
}

void Edit::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const bool click = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click)
        Fire(OnClick, this);
}

void Edit::focusInEvent(QFocusEvent *e)
{
    const bool hadSelection = hasSelectedText();
    const int cursor = cursorPosition();
    QLineEdit::focusInEvent(e);
    if (!autoSelect_ && !hadSelection && hasSelectedText()) {
        deselect();
        setCursorPosition(cursor);
    }
}

namespace {

// Changes the text at every change and accepts it: the line edit takes the
// folded text as the change it reports.
class WideFormFolder : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // One unit for one unit: the cursor stays where it is.
        for (QChar &c : input) {
            const char16_t u = c.unicode();
            if (u >= 0xFF01 && u <= 0xFF5E)
                c = QChar(static_cast<char16_t>(u - 0xFEE0));
            else if (u == 0x3000)
                c = QChar(u' ');
        }
        return Acceptable;
    }
};

} // namespace

void Edit::SetFoldsWideForms(bool on)
{
    if (on == (dynamic_cast<const WideFormFolder *>(validator()) != nullptr))
        return;
    delete validator();
    setValidator(on ? new WideFormFolder(this) : nullptr);
}

// --- ListBox -----------------------------------------------------------------

namespace {

// Draws and measures a list's rows in the list's row font.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(ListBox *list) : QStyledItemDelegate(list), list_(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = list_->RowFont();
        option->fontMetrics = QFontMetrics(option->font);
    }

private:
    ListBox *list_;
};

} // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setDragEnabled(false);
    setItemDelegate(new RowDelegate(this));
    ApplyColumns();
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        ForgetRowWidths();
        if (gridWaits_)
            ApplyColumns();
    });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { ForgetRowWidths(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { ForgetRowWidths(); });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { ForgetRowWidths(); });
}

void ListBox::ForgetRowWidths() { widestRow_ = -1; }

QFont ListBox::RowFont() const
{
    // The face is looked up once per font, not for every row painted.
    const QString key = font().key();
    if (key != rowFontKey_) {
        rowFont_ = font();
        rowFont_.setFamilies({QFontInfo(font()).family()});
        rowFontKey_ = key;
    }
    return rowFont_;
}

int ListBox::RowWidth(int index) const
{
    const QListWidgetItem *it = item(index);
    if (!it)
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegate()->sizeHint(option, indexFromItem(it)).width();
}

int ListBox::WidestRowWidth() const
{
    if (widestRow_ < 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, itemDelegate()->sizeHint(option, indexFromItem(item(i))).width());
        widestRow_ = widest;
    }
    return widestRow_;
}

bool ListBox::RowIsCut(int index) const
{
    const QListWidgetItem *it = item(index);
    if (!it)
        return false;
    const QRect r = visualItemRect(it);
    const int need = RowWidth(index);
    if (r.width() < need)
        return true;
    // Part of it scrolled out of sight sideways (the text stands at the
    // row's left edge). A row of which no more than a margin is in sight
    // (the next column's edge beside the last whole one) is not cut, only
    // away.
    const int left = r.left(), right = r.left() + need;
    const int visible = viewport()->width();
    const int margin = (need - QFontMetrics(RowFont()).horizontalAdvance(it->text())) / 2;
    if (std::min(right, visible) - std::max(left, 0) <= margin)
        return false;
    return left < 0 || right > visible;
}

bool ListBox::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(e);
        const QListWidgetItem *it = itemAt(help->pos());
        if (it && RowIsCut(row(it))) {
            QToolTip::showText(help->globalPos(), it->text(), viewport(), visualItemRect(it));
            return true;
        }
    }
    return QListWidget::viewportEvent(e);
}

void ListBox::AddItem(const std::string &text) { addItem(Q(text)); }

std::string ListBox::ItemText(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? S(it->text()) : std::string();
}

std::vector<std::string> ListBox::Items() const
{
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(S(item(i)->text()));
    return out;
}

int ListBox::ItemIndex() const
{
    const QListWidgetItem *it = currentItem();
    return it && it->isSelected() ? currentRow() : -1;
}

void ListBox::SetItemIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentRow(index);
    else {
        setCurrentRow(-1);
        clearSelection();
    }
}

void ListBox::SetColumns(int columns)
{
    columns_ = std::max(0, columns);
    ApplyColumns();
}

void ListBox::SetFontSize(int points) { SetPointSize(this, points); }

void ListBox::ApplyColumns()
{
    setFlow(QListView::TopToBottom);
    gridWaits_ = false;
    if (columns_ <= 0) {
        setWrapping(false);
        setGridSize(QSize());
        return;
    }
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // The grid's height comes from the font. An empty list shows no row, so
    // it waits for its first rows: a font at a size no other control uses
    // then costs nothing until there is something to show in it.
    gridWaits_ = count() == 0;
    if (gridWaits_)
        return;
    const int columnWidth = std::max(1, viewport()->width() / columns_);
    setGridSize(QSize(columnWidth, RowHeight()));
}

int ListBox::RowHeight() const
{
    // In columns every row takes the grid's height, which the font gives.
    if (columns_ > 0)
        return fontMetrics().height() + 2;
    if (count() > 0)
        return sizeHintForRow(0);
    QListWidget probe;
    probe.setFont(font());
    probe.setStyle(style());
    probe.addItem(QStringLiteral("400x200"));
    return probe.sizeHintForRow(0);
}

void ListBox::mousePressEvent(QMouseEvent *e)
{
    // Only the left button selects, as in a native list box.
    const bool onRow = itemAt(e->position().toPoint()) != nullptr;
    if (e->button() == Qt::LeftButton) {
        pressedOnEmpty_ = count() == 0;
        QListWidget::mousePressEvent(e);
        if (onRow)
            Fire(OnClick, this);
    } else {
        e->accept();
    }
    Fire(OnMouseDown, this, e->button(), ShiftOf(e->modifiers(), e->buttons()), e->position().toPoint().x(),
         e->position().toPoint().y());
}

void ListBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !pressedOnEmpty_) {
        QListWidget::mouseReleaseEvent(e);
        return;
    }
    // The release of that press selects nothing either.
    pressedOnEmpty_ = false;
    const QModelIndex current = currentIndex();
    const QItemSelection selection = selectionModel()->selection();
    QListWidget::mouseReleaseEvent(e);
    if (currentIndex() != current || selectionModel()->selection() != selection) {
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
}

void ListBox::mouseMoveEvent(QMouseEvent *e)
{
    // A press on the empty list selects nothing while the button stays down,
    // also among the rows that the press itself brought (the candidate list
    // computed again when a click leaves typed-size mode).
    if (!(pressedOnEmpty_ && e->buttons().testFlag(Qt::LeftButton)))
        QListWidget::mouseMoveEvent(e);
    Fire(OnMouseMove, this, ShiftOf(e->modifiers(), e->buttons()), e->position().toPoint().x(),
         e->position().toPoint().y());
}

void ListBox::keyPressEvent(QKeyEvent *e)
{
    const int before = ItemIndex();
    // The focus coming in marks the first row as current without picking
    // it: from there an arrow would pick the second. With no row picked,
    // the first arrow picks the first row.
    const bool arrow = e->key() == Qt::Key_Down || e->key() == Qt::Key_Up || e->key() == Qt::Key_Left ||
                       e->key() == Qt::Key_Right;
    if (before < 0 && arrow && count() > 0 && !(e->modifiers() & ~Qt::KeypadModifier)) {
        setCurrentRow(0);
        e->accept();
    } else {
        QListWidget::keyPressEvent(e);
    }
    if (ItemIndex() != before)
        Fire(OnClick, this);
}

void ListBox::resizeEvent(QResizeEvent *e)
{
    QListWidget::resizeEvent(e);
    if (columns_ > 0)
        ApplyColumns();
}

void ListBox::changeEvent(QEvent *e)
{
    QListWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        ForgetRowWidths();
    if (e->type() == QEvent::FontChange && columns_ > 0)
        ApplyColumns();
}

// --- RadioButton -------------------------------------------------------------

RadioButton::RadioButton(QWidget *parent) : QRadioButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!userChecked_)
            return;
        userChecked_ = false;
        Fire(OnClick, this);
    });
}

void RadioButton::nextCheckState()
{
    // A click never unchecks a radio button: one that stands alone in its
    // parent (each mode button of a tab sits on a group of its own) would
    // otherwise be cleared by a click on it while checked.
    userChecked_ = false;
    if (isChecked())
        return;
    QRadioButton::nextCheckState();
    userChecked_ = isChecked();
}

std::string RadioButton::Caption() const { return S(text()); }

void RadioButton::SetCaption(const std::string &caption)
{
    setText(Q(caption));
    resize(sizeHint());
}

// --- SpeedButton -------------------------------------------------------------

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { Fire(OnClick, this); });
}

void SpeedButton::SetGlyph(const QImage &glyph, int cells)
{
    glyph_ = glyph;
    cells_ = std::max(1, cells);
    UpdateIcon();
}

void SpeedButton::UpdateIcon()
{
    if (glyph_.isNull()) {
        setIcon(QIcon());
        return;
    }
    const int cellW = glyph_.width() / cells_;
    const int h = glyph_.height();
    // The cell's shape filled with the colour.
    const auto inked = [&](int cell, const QColor &colour) {
        QImage img(cellW, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(colour);
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, glyph_.copy(cell * cellW, 0, cellW, h));
        p.end();
        return QPixmap::fromImage(img);
    };
    const QPixmap normal = inkFromText_ ? inked(0, palette().color(QPalette::Active, QPalette::WindowText))
                                        : QPixmap::fromImage(glyph_.copy(0, 0, cellW, h));
    const QPixmap disabled = inkFromText_ ? inked(0, palette().color(QPalette::Disabled, QPalette::WindowText))
                             : cells_ > 1 ? QPixmap::fromImage(glyph_.copy(cellW, 0, cellW, h))
                                          : normal;
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(cellW, h));
}

void SpeedButton::SetInkFromText(bool on)
{
    inkFromText_ = on;
    UpdateIcon();
}

void SpeedButton::changeEvent(QEvent *e)
{
    QToolButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
    if (e->type() == QEvent::PaletteChange && inkFromText_)
        UpdateIcon();
}

void SpeedButton::resizeEvent(QResizeEvent *e) { QToolButton::resizeEvent(e); }

// --- Button ------------------------------------------------------------------

Button::Button(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { Fire(OnClick, this); });
}

std::string Button::Caption() const { return S(text()); }
void Button::SetCaption(const std::string &caption) { setText(Q(caption)); }

void Button::SetMarkCut(bool on)
{
    markCut_ = on;
    update();
}

QRect Button::TextRoom() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
}

bool Button::IsCut() const { return CaptionIsCut(text(), fontMetrics(), TextRoom().width()); }

QStringList Button::NeighbourCaptions() const
{
    QStringList captions;
    if (const QWidget *container = parentWidget())
        for (const QObject *o : container->children())
            if (auto *b = qobject_cast<const QPushButton *>(o); b && b != this && b->isVisibleTo(container))
                captions << b->text();
    return captions;
}

QString Button::ShownText() const
{
    return markCut_ ? CaptionInRoom(text(), fontMetrics(), TextRoom().width(), NeighbourCaptions()) : text();
}

void Button::paintEvent(QPaintEvent *e)
{
    if (!markCut_ || !IsCut()) {
        QPushButton::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text = ShownText();
    p.drawControl(QStyle::CE_PushButton, opt);
}

bool Button::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && markCut_ && toolTip().isEmpty() && IsCut()) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), Q(StripAccelChars(S(text()))), this);
        return true;
    }
    return QPushButton::event(e);
}

// --- Shape -------------------------------------------------------------------

Shape::Shape(QWidget *parent) : QWidget(parent) {}

void Shape::SetBrushColor(const QColor &color)
{
    brush_ = color;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), brush_);
}

// --- Panel, GroupBox ---------------------------------------------------------

Panel::Panel(QWidget *parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

void Panel::SetColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

namespace {

// The pixmap cache's key of a file that QPixmap loads by name: each number is
// written byte by byte in memory order, low digit first.
template <class T>
void AppendCacheKeyNumber(QString &key, T value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (const unsigned char b : bytes) {
        key += QLatin1Char(kDigits[b & 0xF]);
        key += QLatin1Char(kDigits[b >> 4]);
    }
}

} // namespace

qint64 PrimeGroupFramePicture()
{
    static const qint64 primed = [] {
        const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
        const QFileInfo info(path);
        if (!info.exists())
            return qint64(0);
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull())
            return qint64(0);
        const QPixmap pixmap = QPixmap::fromImage(image);
        QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
        AppendCacheKeyNumber(key, static_cast<uint>(info.lastModified().toSecsSinceEpoch()));
        AppendCacheKeyNumber(key, static_cast<quint64>(info.size()));
        AppendCacheKeyNumber(key, 0u);  // a pixmap, not a bitmap
        QPixmapCache::insert(key, pixmap);
        return pixmap.cacheKey();
    }();
    return primed;
}

GroupBox::GroupBox(QWidget *parent) : QGroupBox(parent) {}
std::string GroupBox::Caption() const { return S(title()); }
void GroupBox::SetCaption(const std::string &caption) { setTitle(Q(caption)); }

void GroupBox::SetFrameLineThrough(QWidget *child)
{
    lineChild_ = child;
    update();
}

// The row of the upper frame line as the style draws it for this group (its
// caption, font and kind), found by drawing the frame alone.
int GroupBox::StyleFrameLineY() const
{
    const QString key = style()->name() + QLatin1Char('|') + font().key() + QLatin1Char('|') + title();
    if (key == lineKey_)
        return styleLineY_;
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    const int width = 64;
    opt.rect = QRect(0, 0, width, 4 * QFontMetrics(font()).height() + 40);
    opt.subControls = QStyle::SC_GroupBoxFrame;
    QImage image(opt.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, this);
    }
    int row = 0;
    while (row < image.height() && qAlpha(image.pixel(width / 2, row)) == 0)
        ++row;
    lineKey_ = key;
    styleLineY_ = row < image.height() ? row : 0;
    return styleLineY_;
}

int GroupBox::FrameLineY() const
{
    if (lineChild_ && lineChild_->parentWidget() == this && !lineChild_->isHidden())
        return lineChild_->y() + lineChild_->height() / 2;
    return StyleFrameLineY();
}

void GroupBox::paintEvent(QPaintEvent *e)
{
    PrimeGroupFramePicture();
    if (!lineChild_ || lineChild_->parentWidget() != this || lineChild_->isHidden()) {
        QGroupBox::paintEvent(e);
        return;
    }
    // The style's drawing, moved up or down so that its line lands on the
    // child's middle; the bottom edge stays at the group's bottom.
    const int line = FrameLineY();
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    opt.rect.setTop(line - StyleFrameLineY());
    opt.subControls &= ~QStyle::SC_GroupBoxLabel;
    const int gapWidth = std::max(QFontMetrics(font()).horizontalAdvance(title()), lineChild_->width());
    QPainter p(this);
    p.setClipRegion(QRegion(rect()) - QRegion(lineChild_->x(), line - 2, gapWidth, 5));
    style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, this);
}

// --- TabSheet, PageControl ---------------------------------------------------

TabSheet::TabSheet(QWidget *parent) : QWidget(parent) {}

void TabSheet::SetCaption(const std::string &caption)
{
    // The tab bar lays out all its tabs again for any new text, even the
    // same one (the start-up sets the design captions once more).
    if (caption == caption_)
        return;
    caption_ = caption;
    if (owner_)
        owner_->UpdateCaption(this);
}

PageControl::PageControl(QWidget *parent) : QWidget(parent), bar_(new QTabBar(this))
{
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        if (index != active_)
            ShowPage(index, true);
    });
}

TabSheet *PageControl::AddPage(const std::string &name)
{
    auto *page = new TabSheet(this);
    page->setObjectName(Q(name));
    page->owner_ = this;
    pages_.push_back(page);
    const QSignalBlocker block(bar_);
    bar_->addTab(QString());
    page->hide();
    if (active_ < 0) {
        active_ = 0;
        bar_->setCurrentIndex(0);
        page->show();
    }
    ArrangeChildren();
    return page;
}

TabSheet *PageControl::Page(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

TabSheet *PageControl::ActivePage() const { return Page(active_); }

void PageControl::SetActivePage(TabSheet *page)
{
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it != pages_.end())
        SetActivePageIndex(static_cast<int>(it - pages_.begin()));
}

void PageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= PageCount() || index == active_)
        return;
    ShowPage(index, false);
}

void PageControl::UpdateCaption(TabSheet *page)
{
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    bar_->setTabText(static_cast<int>(it - pages_.begin()), Q(page->Caption()));
    ArrangeChildren();
}

void PageControl::ShowPage(int index, bool byUser)
{
    TabSheet *old = ActivePage();
    TabSheet *now = Page(index);
    if (!now)
        return;
    // The focus of this window, also while another window is active: a
    // click on a tab can be the one that brings the window back, and the
    // focus it had then goes to the new page when it comes.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window())
        focus = window()->focusWidget();
    const bool focusWasHere = focus && (focus == bar_ || (old && old->isAncestorOf(focus)));
    active_ = index;
    {
        const QSignalBlocker block(bar_);
        bar_->setCurrentIndex(index);
    }
    now->show();
    ArrangeChildren();
    if (byUser && focusWasHere) {
        // The first control of the new page that takes the focus with Tab.
        QWidget *w = now;
        QWidget *first = nullptr;
        do {
            w = w->nextInFocusChain();
            if (now->isAncestorOf(w) && w->isVisibleTo(now) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                first = w;
                break;
            }
        } while (w && w != now);
        // The program's move, not the user's aim at that control: a list
        // there takes no notch of the wheel until the user focuses it.
        if (first)
            first->setFocus(Qt::OtherFocusReason);
    }
    if (old && old != now)
        old->hide();
    if (byUser)
        Fire(OnChange, this);
}

void PageControl::ArrangeChildren()
{
    const int barH = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, std::min(width(), bar_->sizeHint().width()), barH);
    const QRect page(2, barH + 2, std::max(0, width() - 4), std::max(0, height() - barH - 4));
    for (TabSheet *p : pages_) {
        if (p->geometry() != page) {
            p->setGeometry(page);
            ArrangeTree(p);
        }
    }
}

void PageControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ArrangeChildren();
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = QRect(0, bar_->height(), width(), height() - bar_->height());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

// --- Splitter ----------------------------------------------------------------

Splitter::Splitter(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setCursor(Qt::SplitVCursor);
}

bool Splitter::Vertical() const
{
    const Align a = AlignOf(this);
    return a == Align::Left || a == Align::Right;
}

void Splitter::SetColor(const QColor &color)
{
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    update();
}

QWidget *Splitter::ResizeControl() const
{
    if (control_)
        return control_;
    QWidget *parent = parentWidget();
    if (!parent)
        return nullptr;
    const Align a = AlignOf(this);
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == this || w->isHidden() || AlignOf(w) != a)
            continue;
        const QRect g = geometry();
        const QRect c = w->geometry();
        if ((a == Align::Bottom && c.top() == g.bottom() + 1) || (a == Align::Top && c.bottom() + 1 == g.top()) ||
            (a == Align::Right && c.left() == g.right() + 1) || (a == Align::Left && c.right() + 1 == g.left()))
            return w;
    }
    return nullptr;
}

bool Splitter::ResizeTo(int newSize)
{
    QWidget *control = ResizeControl();
    if (!control)
        return false;
    const bool vertical = Vertical();
    const int current = vertical ? control->width() : control->height();
    // Room: what the client-docked sibling can give while keeping MinSize.
    int maxSize = -1;
    if (QWidget *parent = parentWidget()) {
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isHidden() && AlignOf(w) == Align::Client) {
                maxSize = current + (vertical ? w->width() : w->height()) - minSize_;
                break;
            }
        }
    }
    if (maxSize >= 0 && newSize > maxSize)
        newSize = maxSize;
    if (newSize < minSize_)
        newSize = minSize_;
    bool accept = true;
    Fire(OnCanResize, this, newSize, accept);
    if (!accept)
        return false;
    if (newSize != current) {
        if (vertical)
            SetWidth(control, newSize);
        else
            SetHeight(control, newSize);
    }
    return true;
}

void Splitter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), color_.isValid() ? color_ : palette().color(QPalette::Window));
}

void Splitter::mousePressEvent(QMouseEvent *e)
{
    QWidget *control = ResizeControl();
    if (e->button() != Qt::LeftButton || !control)
        return;
    dragging_ = true;
    const QPoint g = e->globalPosition().toPoint();
    pressPos_ = Vertical() ? g.x() : g.y();
    startSize_ = Vertical() ? control->width() : control->height();
}

void Splitter::mouseMoveEvent(QMouseEvent *e)
{
    if (!dragging_)
        return;
    const QPoint g = e->globalPosition().toPoint();
    const int pos = Vertical() ? g.x() : g.y();
    const Align a = AlignOf(this);
    // The controlled control lies beyond the splitter: below it for a bottom
    // splitter, so dragging up makes it taller.
    const int delta = (a == Align::Bottom || a == Align::Right) ? pressPos_ - pos : pos - pressPos_;
    ResizeTo(startSize_ + delta);
}

void Splitter::mouseReleaseEvent(QMouseEvent *) { dragging_ = false; }

// --- Timer -------------------------------------------------------------------

Timer::Timer(QObject *parent) : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, [this] { Fire(OnTimer, this); });
}

void Timer::SetEnabled(bool on)
{
    if (on)
        start();
    else
        stop();
}

} // namespace venmora::widgets
