// Controls that only the settings dialog uses, with the same event
// semantics as the window controls (platform/widgets/controls.h): a check
// box, the one-column style grid, and the file dialogs of the export and the
// import (which tests answer in place of the user).
#pragma once

#include "platform/widgets/controls.h"

#include <QCheckBox>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace venmora::dialogs {

class CheckBox : public QCheckBox {
public:
    explicit CheckBox(QWidget *parent = nullptr);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }
    std::string Caption() const;
    void SetCaption(const std::string &caption);
    // A caption wider than the room beside the box shows its start and an
    // ellipsis, and the whole caption as its tool tip.
    bool IsCut() const;
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    QRect TextRoom() const;
};

// A grid of one column, one row per style, each cell editable in place. The
// column is as wide as what the grid shows beside its scroll bar: a name
// too long for it shows its start and an ellipsis, and the whole name on
// hover.
// OnSelectCell runs whenever the current row changes (click, keys, or code
// moving it) with the new row; OnSetEditText runs whenever the user's edit
// of a cell is handed over, with that cell's row and its whole text: at
// every change the user makes in the cell's editor, and with the text the
// cell had before when Esc ends the editing. Setting a cell from code
// raises nothing.
class StyleGrid : public QTableWidget {
public:
    using SelectCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanSelect)>;
    using SetEditTextEvent = std::function<void(QObject *Sender, int ACol, int ARow, const std::string &Value)>;

    explicit StyleGrid(QWidget *parent = nullptr);

    int RowCount() const { return rowCount(); }
    // Rows added come empty; rows cut away take their texts with them. A
    // current row beyond the new end moves to the new last row, and that
    // move is reported like any other.
    void SetRowCount(int rows);
    int Row() const { return currentRow(); }
    // Moves the current row (reported when it changes); an index outside
    // the rows is ignored.
    void SetRow(int row);
    std::string Cell(int row) const;
    void SetCell(int row, const std::string &text);
    void SetDefaultRowHeight(int height);
    // Whether the name of `row` does not show whole.
    bool RowIsCut(int row) const;

    SelectCellEvent OnSelectCell;
    SetEditTextEvent OnSetEditText;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    bool settingCell_ = false;
};

// What a file dialog is asked for: its title, filter ("description|patterns|
// ..."), starting folder (empty: the dialog's own) and proposed file name.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    std::string initialDir;
    std::string fileName;
    bool save = false;   // a save dialog; it asks nothing about existing files
};

// The chosen path, or nothing when the user cancels.
std::optional<std::string> RunFileDialog(QWidget *parent, const FileDialogRequest &request);

// Tests answer the file dialogs: the handler sees the request and returns
// the path chosen (nothing: cancelled). An empty function gives the real
// dialogs back.
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest &)>;
void SetFileDialogHandlerForTests(FileDialogHandler handler);

} // namespace venmora::dialogs
