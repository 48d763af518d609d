// Themes. The program keeps the theme settings (folder of the skin files,
// the chosen skin's name, whether a skin is in force, hue offset) and the
// colours the window code asks for; drawing stays Qt's own.
#pragma once

#include <QColor>
#include <QObject>

#include <string>

namespace venmora::widgets {

class SkinManager : public QObject {
public:
    explicit SkinManager(QObject *parent = nullptr) : QObject(parent) {}

    std::string SkinDirectory;
    std::string SkinName;
    bool Active = false;
    int HueOffset = 0;
    QColor GlobalColor = QColor(0xF0, 0xF0, 0xF0);
    QColor GlobalFontColor = Qt::black;
    std::string Version = "1.0";

    QColor GetGlobalColor() const { return GlobalColor; }
    QColor GetGlobalFontColor() const { return GlobalFontColor; }
};

// Ties one window to the theme manager.
class SkinProvider : public QObject {
public:
    explicit SkinProvider(QObject *parent = nullptr) : QObject(parent) {}

    SkinManager *Manager = nullptr;
    std::string SkinSection = "FORM";
};

} // namespace venmora::widgets
