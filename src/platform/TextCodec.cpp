#include "platform/TextCodec.h"

#include "core/shell/Cp1250.h"

namespace dotwerk {

std::string toCp1250(const QString& text, bool* ok) {
    if (ok) *ok = true;
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (const QChar qc : text) {
        // A surrogate (half of a character beyond U+FFFF) is no character of the code page either.
        const int byte = unicodeToCp1250(qc.unicode());
        if (byte < 0) {
            if (ok) *ok = false;
            out += '?';
        } else {
            out += char(byte);
        }
    }
    return out;
}

QString fromCp1250(std::string_view bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (const char b : bytes) out += QChar(char16_t(cp1250ToUnicode(static_cast<unsigned char>(b))));
    return out;
}

} // namespace dotwerk
