#pragma once

#include "seams/control_names.h"
#include "text/codepage.h"
#include "text/text.h"

#include <QString>
#include <QTextDocument>

#include <string_view>

// Every crossing between our code page 936 texts and Qt's strings, written out.
namespace shareseek {

inline QString toQString(const Text& text) {
    const std::u16string units = textToUtf16(text);
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

inline Text fromQString(const QString& string) {
    return utf16ToText(std::u16string_view(reinterpret_cast<const char16_t*>(string.utf16()),
                                           static_cast<std::size_t>(string.size())));
}

// Our UTF-8 source literals and control names.
// UTF-8 bytes held as a std::string (a share's name, a file's, a size in words).
inline QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString qs(std::u8string_view utf8) {
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()),
                             static_cast<qsizetype>(utf8.size()));
}

// A tooltip that shows `text` as it is. Qt reads any tooltip that looks like markup as rich
// text, so a text from a page or a file that does is escaped into markup showing it plainly.
inline QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace shareseek
