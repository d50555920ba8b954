/*
 * Picks and installs Qt's own translation file for a language. qtTranslationName maps a Language
 * to a qtbase file name, and useQtTranslation loads that file from Qt's translations folder into
 * one application-wide translator held in function-local statics.
 */
#include "app/qtuebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace lumor {

QString qtTranslationName(Language language) {
    switch (language) {
        case Language::English:
            return QStringLiteral("qtbase_en");
        case Language::Italian:
            return QStringLiteral("qtbase_it");
        case Language::French:
            return QStringLiteral("qtbase_fr");
        case Language::German:
            break;
    }
    // German, and any value outside the listed cases, falls through to the German file.
    return QStringLiteral("qtbase_de");
}

bool useQtTranslation(Language language) {
    // One translator for the whole application, replaced when the language changes; the
    // application owns it.
    static QTranslator* installed = nullptr;
    static Language installedLanguage = Language::German;
    if (installed && installedLanguage == language) return true;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // If loading fails, the unique_ptr deletes the new translator, and the earlier one has already
    // been removed. On success, ownership passes to the static pointer, with the application as Qt
    // parent.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(qtTranslationName(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    installedLanguage = language;
    QCoreApplication::installTranslator(installed);
    return true;
}

}  // namespace lumor
