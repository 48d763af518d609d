/*
 * Keeps at most one toolkit translator installed between calls, removing the old one before
 * deciding whether the new code needs any.
 */
#include "platform/widgets/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace venmora::widgets {

namespace {
std::unique_ptr<QTranslator> g_installed;
}

bool UseToolkitLanguage(const std::string &languageCode)
{
    if (g_installed) {
        QCoreApplication::removeTranslator(g_installed.get());
        g_installed.reset();
    }
    if (languageCode != "JPN")
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Qt does not take ownership, so the translator must outlive this call for its texts to stay
    // in use.
    g_installed = std::move(translator);
    return true;
}

} // namespace venmora::widgets
