// The small dialog that asks for the name of one style. Its caption is its
// mode: with the "new style" caption (entry 1218) it refuses a name that a
// style of the kind being edited already bears; with any other caption (a
// rename) it takes any name. Either way every double quote in the name
// becomes an apostrophe before the name is given back: names are written
// between double quotes in the style lines.
//
// The opener creates it for one use, sets its caption and its name, runs it
// modally and reads `name` back when the result is Accepted.
#pragma once

#include "platform/widgets/controls.h"

#include <QDialog>

#include <string>

class TDuctStyle2 : public QDialog {
public:
    // Sets DuctStyle2 to the new dialog at once, then runs FormCreate.
    explicit TDuctStyle2(QWidget *owner = nullptr);
    ~TDuctStyle2() override;

    TDuctStyle2(const TDuctStyle2 &) = delete;
    TDuctStyle2 &operator=(const TDuctStyle2 &) = delete;

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    venmora::widgets::Label *Label1 = nullptr;
    venmora::widgets::Edit *name = nullptr;
    venmora::widgets::Button *Button1 = nullptr;  // OK
    venmora::widgets::Button *Button2 = nullptr;  // Cancel

    void FormCreate(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void nameKeyPress(QObject *Sender, char16_t &Key);

private:
    // Places the controls for the screen's density and the captions'
    // widths in the dialog's font.
    void Layout();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// The open name dialog; null while none is open.
extern TDuctStyle2 *DuctStyle2;
