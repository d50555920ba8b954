/*
 * Converts text between Windows-1252 byte strings and Qt's Unicode strings by way of UTF-8. The
 * list overloads convert each line in order, so the output keeps the input's count and order.
 */
#include "app/qttext.h"

#include "core/textdatei.h"

namespace lumor {

QString toQt(std::string_view windows1252) {
    const std::string utf8 = windows1252ToUtf8(windows1252);
    // Passing the size explicitly lets embedded NUL bytes through instead of ending the string
    // there.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToWindows1252(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QStringList toQt(const std::vector<std::string>& lines) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) list.push_back(toQt(line));
    return list;
}

std::vector<std::string> fromQt(const QStringList& lines) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) out.push_back(fromQt(line));
    return out;
}

}  // namespace lumor
