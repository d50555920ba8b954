// Qt's own texts (file, print and font dialogs, standard buttons, the editors' context menus) in
// the learner's language, from Qt's translation files.
#pragma once

#include <QString>

#include "core/sprachlisten.h"

namespace lumor {

// "qtbase_de", "qtbase_en", "qtbase_it" or "qtbase_fr".
QString qtTranslationName(Language language);

// Installs the translation of the language in place of the one installed before. False when
// Qt's translation file cannot be loaded; Qt then speaks English.
bool useQtTranslation(Language language);

}  // namespace lumor
