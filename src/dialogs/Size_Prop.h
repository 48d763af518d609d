// The selection-style settings dialog. For now it carries what its opening
// needs: the two limit groups (duct and outlet), its caption, its place on
// the screen and a way to close it; the style list and the editing come
// with the dialog itself.
#pragma once

#include "platform/widgets/controls.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

class TDuctStyle : public QDialog {
public:
    // Sets DuctStyle to the new dialog at once, then runs FormCreate.
    explicit TDuctStyle(QWidget *owner = nullptr);
    ~TDuctStyle() override;

    TDuctStyle(const TDuctStyle &) = delete;
    TDuctStyle &operator=(const TDuctStyle &) = delete;

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    venmora::widgets::GroupBox *d_area = nullptr;  // limits and air of a duct style
    venmora::widgets::GroupBox *h_area = nullptr;  // limits of an outlet style
    venmora::widgets::Button *BtnCancel = nullptr;

    // Places the dialog where it was left (settings file [Window] CfgTop and
    // CfgLeft), centred on the screen when no place is stored or the stored
    // one lies on no screen.
    void FormCreate(QObject *Sender);
    void BtnCancelClick(QObject *Sender);
};

// The open settings dialog; null while none is open.
extern TDuctStyle *DuctStyle;

namespace venmora::dialogs {
// Where a dialog of `size` opens: the stored place when it shows enough of
// the dialog on one of `screens` to reach its caption, else centred on
// `primary` (truncating half pixels toward zero).
QPoint DialogPlace(std::optional<QPoint> stored, QSize size, const QRect &primary,
                   const std::vector<QRect> &screens);
} // namespace venmora::dialogs
