// The about box: the program's version, the theme engine's version, the
// maker's rights notice, the credit line and the maker's web address, which
// a click opens in the user's browser. Made fresh for each opening; its texts
// come from the string table in force.
#pragma once

#include "platform/widgets/controls.h"
#include "platform/widgets/skin.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <string>

class TAboutBox : public QDialog {
public:
    // Sets AboutBox to the new box, lays it out for the screen's density
    // and fills it (FormCreate runs last).
    explicit TAboutBox(QWidget *owner = nullptr);
    // AboutBox designates the box that was open before this one again.
    ~TAboutBox() override;

    TAboutBox(const TAboutBox &) = delete;
    TAboutBox &operator=(const TAboutBox &) = delete;

    QLabel *Image1 = nullptr;                 // banner
    QLabel *Ibri = nullptr;                   // program icon; the main window's pop-up menu
    venmora::widgets::Label *Lt2 = nullptr;   // program version
    venmora::widgets::Label *Lt3 = nullptr;   // theme engine version
    venmora::widgets::Label *Lcp1 = nullptr;  // rights notice
    venmora::widgets::Label *Lcp2 = nullptr;  // credit line
    venmora::widgets::Label *Lurl = nullptr;  // web address, opened on a click
    venmora::widgets::Button *B_Ok = nullptr;
    venmora::widgets::SkinProvider *sSkinProvider1 = nullptr;

    void FormCreate(QObject *Sender);
    void LurlClick(QObject *Sender);

protected:
    void changeEvent(QEvent *e) override;

private:
    void FollowTheme();
    // Sizes and places the lines, the button and the box for the screen's
    // density and the lines' fonts.
    void Layout();
    QPointer<QDialog> previous_;
};

// The about box while it is open; null otherwise.
extern TAboutBox *AboutBox;

namespace venmora::appearance {

struct Place {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Place &) const = default;
};

// A length laid out for 96 pixels per inch, on a screen of `ppi`.
int ScaleFor(int ppi, int pixels);

// The banner at the top of the box: 168 x 21 at 96 pixels per inch (the
// fractions dropped), centred in a client area `clientWidth` wide.
Place AboutBannerPlace(int ppi, int clientWidth);

// Opens a web page ("http" or "https" address) in the user's browser; any
// other text opens nothing. Nothing is reported either way.
void OpenWebAddress(const std::string &address);
// Tests see the address instead of a browser opening.
void SetWebOpenerForTests(std::function<void(const std::string &address)> opener);

} // namespace venmora::appearance
