// The boundary between the machine's Windows-1252 texts and Qt's Unicode strings.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace lumor {

QString toQt(std::string_view windows1252);
// Characters Windows-1252 cannot hold become "?".
std::string fromQt(const QString& text);
QStringList toQt(const std::vector<std::string>& lines);
std::vector<std::string> fromQt(const QStringList& lines);

}  // namespace lumor
