// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextCodec.h"

#include "core/shell/Cp1250.h"

namespace dotwerk {

std::string toCp1250(const QString& text, bool* ok) {
    if (ok) *ok = true;
    std::string out;
    out.reserve(std::size_t(text.size()));
    // A surrogate (half of a character beyond U+FFFF) is no character of the code page either.
    for (const QChar qc : text) appendCp1250(out, qc.unicode(), ok);
    return out;
}

QString fromCp1250(std::string_view bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (const char b : bytes) out += QChar(char16_t(cp1250ToUnicode(static_cast<unsigned char>(b))));
    return out;
}

} // namespace dotwerk
