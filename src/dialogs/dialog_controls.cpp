#include "dialogs/dialog_controls.h"

#include "dialogs/dialog_rules.h"
#include "platform/widgets/event_guard.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace venmora::dialogs {

namespace {

QString Q(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

FileDialogHandler &Handler()
{
    static FileDialogHandler handler;
    return handler;
}

// The editor of a name cell hands its text over as the user types, so that
// a command given by its access key, which leaves the keys in the editor,
// finds the name as typed. Esc gives the name back as it was when the
// editing began.
class NameCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            auto *self = const_cast<NameCellDelegate *>(this);
            connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
        }
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Filled once, as the editing begins. The cell's text changes under
        // the open editor as the name is handed over (quotes made
        // apostrophes, a long name cut); writing it back would move the
        // cursor and take the edit's Undo away.
        if (editor->property(kBefore).isValid())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
        editor->setProperty(kBefore, index.data(Qt::EditRole).toString());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        auto *line = qobject_cast<QLineEdit *>(watched);
        // A letter with Alt that is no access key types nothing into the
        // name, as in every box of the program.
        if (line && e->type() == QEvent::KeyPress && venmora::widgets::TypesWithAlt(*static_cast<QKeyEvent *>(e)))
            return true;
        if (line && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Cancel) &&
            line->property(kBefore).isValid()) {
            line->setText(line->property(kBefore).toString());
            emit commitData(line);
        }
        // Esc then closes the editor.
        return QStyledItemDelegate::eventFilter(watched, e);
    }

private:
    static constexpr const char *kBefore = "venmoraNameBefore";
};

// The icons and type names of a file dialog, told from a file's name and
// kind alone. The toolkit's own read a file's first bytes to guess its type
// where its name does not tell it, and a file of /proc or /sys may block
// that read for good (/proc/kmsg does), or a FIFO's writer never come.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return icons_.icon(type); }
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return icons_.icon(Drive);
        return icons_.icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QAbstractFileIconProvider::type(info);
        const QMimeType mime = mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QFileIconProvider icons_;
    QMimeDatabase mimes_;
};

} // namespace

// --- CheckBox ----------------------------------------------------------------

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent) {}

std::string CheckBox::Caption() const { return text().toStdString(); }

void CheckBox::SetCaption(const std::string &caption) { setText(Q(caption)); }

QRect CheckBox::TextRoom() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
}

bool CheckBox::IsCut() const { return venmora::widgets::CaptionIsCut(text(), fontMetrics(), TextRoom().width()); }

QString CheckBox::ShownText() const
{
    return venmora::widgets::CaptionInRoom(text(), fontMetrics(), TextRoom().width());
}

void CheckBox::paintEvent(QPaintEvent *e)
{
    if (!IsCut()) {
        QCheckBox::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text = ShownText();
    p.drawControl(QStyle::CE_CheckBox, opt);
}

bool CheckBox::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && IsCut()) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(),
                           QString::fromStdString(venmora::widgets::StripAccelChars(text().toStdString())), this);
        return true;
    }
    return QCheckBox::event(e);
}

// --- StyleGrid ---------------------------------------------------------------

StyleGrid::StyleGrid(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabKeyNavigation(false);
    setItemDelegate(new NameCellDelegate(this));
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row < 0 || row == previousRow)
            return;
        bool canSelect = true;
        widgets::Fire(OnSelectCell, this, 0, row, canSelect);
    });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (settingCell_ || !item)
            return;
        widgets::Fire(OnSetEditText, this, 0, item->row(), item->text().toStdString());
    });
}

void StyleGrid::SetRowCount(int rows)
{
    rows = std::max(0, rows);
    const int before = currentRow();
    settingCell_ = true;
    {
        const QSignalBlocker quiet(this);
        const int old = rowCount();
        setRowCount(rows);
        for (int r = old; r < rows; ++r)
            setItem(r, 0, new QTableWidgetItem);
        if (before >= 0 && before < rows)
            setCurrentCell(before, 0);
        else if (before >= rows && rows > 0)
            setCurrentCell(rows - 1, 0);
    }
    settingCell_ = false;
    if (before >= rows && rows > 0) {
        bool canSelect = true;
        widgets::Fire(OnSelectCell, this, 0, rows - 1, canSelect);
        widgets::RethrowPendingHandlerError();
    }
}

void StyleGrid::SetRow(int row)
{
    if (row < 0 || row >= rowCount() || row == currentRow())
        return;
    setCurrentCell(row, 0);
    widgets::RethrowPendingHandlerError();
}

std::string StyleGrid::Cell(int row) const
{
    const QTableWidgetItem *it = item(row, 0);
    return it ? it->text().toStdString() : std::string();
}

void StyleGrid::SetCell(int row, const std::string &text)
{
    if (row < 0 || row >= rowCount())
        return;
    settingCell_ = true;
    if (QTableWidgetItem *it = item(row, 0))
        it->setText(Q(text));
    else
        setItem(row, 0, new QTableWidgetItem(Q(text)));
    settingCell_ = false;
}

void StyleGrid::SetDefaultRowHeight(int height)
{
    if (height > 0)
        verticalHeader()->setDefaultSectionSize(height);
}

void StyleGrid::resizeEvent(QResizeEvent *e)
{
    QTableWidget::resizeEvent(e);
    // The scroll area has laid out its viewport by now.
    setColumnWidth(0, viewport()->width());
}

bool StyleGrid::RowIsCut(int row) const
{
    const QTableWidgetItem *it = item(row, 0);
    if (!it)
        return false;
    // Measured as the grid's delegate draws the name: in the room the style
    // leaves for the text, less the margin it keeps on either side.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(it);
    option.text = it->text();
    option.features |= QStyleOptionViewItem::HasDisplay;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int right = std::min(text.right() - margin, viewport()->width() - 1);
    return QFontMetrics(option.font).horizontalAdvance(it->text()) > right - (text.left() + margin) + 1;
}

bool StyleGrid::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(e);
        const QTableWidgetItem *it = itemAt(help->pos());
        if (it && RowIsCut(it->row())) {
            QToolTip::showText(help->globalPos(), it->text(), viewport(), visualItemRect(it));
            return true;
        }
    }
    return QTableWidget::viewportEvent(e);
}

// --- file dialogs ------------------------------------------------------------

std::optional<std::string> RunFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (Handler())
        return Handler()(request);
    // Each file shown by its name alone: no file's content is read to show
    // it, so that no folder can stop the dialog. It outlives the dialog.
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, Q(request.title), Q(request.initialDir), Q(FileDialogFilter(request.filter)));
    dialog.setIconProvider(&icons);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The caller asks about an existing file itself, in its own words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.fileName.empty())
        dialog.selectFile(Q(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

void SetFileDialogHandlerForTests(FileDialogHandler handler) { Handler() = std::move(handler); }

} // namespace venmora::dialogs
