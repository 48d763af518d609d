// The about box: the program's name and version, in a window of its own.
#pragma once

#include "platform/widgets/controls.h"

#include <QDialog>

class TAboutBox : public QDialog {
public:
    // Sets AboutBox to the new box.
    explicit TAboutBox(QWidget *owner = nullptr);
    ~TAboutBox() override;

    TAboutBox(const TAboutBox &) = delete;
    TAboutBox &operator=(const TAboutBox &) = delete;

    venmora::widgets::Label *ProductName = nullptr;
    venmora::widgets::Label *Version = nullptr;
    venmora::widgets::Button *OKButton = nullptr;
};

// The about box while it is open; null otherwise.
extern TAboutBox *AboutBox;
