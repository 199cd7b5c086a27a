// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace dotwerk {

// Fields whose text goes into C: a character that cannot stand there is refused as it is typed (or
// pasted), and the field says which, at the field and in its tooltip; a text that holds only
// allowed characters but still cannot stand (a first digit, a keyword) shows red with the reason
// while it lasts. `problem` gets the text in Windows-1250 and gives the reason (UTF-8) or none.
enum class CTextKind {
    Name,        // letters, digits, '_'
    Declaration, // a declaration format: a name's characters, blanks, [ ] ( ) , { }
    TypeName,    // a name's characters and blanks
};
using CTextProblem = std::function<std::optional<std::string>(const std::string& cp1250)>;
void checkCTextField(QLineEdit* edit, CTextKind kind, CTextProblem problem = {});

// What the field said last about a refused character (empty when nothing was refused yet).
QString lastRefusal(const QLineEdit* edit);

} // namespace dotwerk
