// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dotwerk {

// The state of one document of the user's work (a tab's picture, a pixel font, corrected glyphs) as
// the crash store keeps it: named texts and pictures, with the document's kind and a title that the
// restore question shows before the document itself is back.
//
// Bytes: "DOTWERK SNAPSHOT 1\n", then records "<tag> <name> <size...>\n<payload>\n" (tag "k" kind,
// "n" title, "t" text of <length> bytes, "p" picture of <width> <height> with three bytes a pixel),
// then "end\n". Names are printable without blanks.
class Snapshot {
  public:
    std::string kind;
    std::string title;

    void setText(const std::string& name, std::string value) { texts_[name] = std::move(value); }
    void setInt(const std::string& name, long long value) { texts_[name] = std::to_string(value); }
    void setBool(const std::string& name, bool value) { texts_[name] = value ? "1" : "0"; }
    void setPicture(const std::string& name, const Picture& picture) { pictures_[name] = picture; }

    std::optional<std::string> text(const std::string& name) const;
    std::string textOr(const std::string& name, const std::string& fallback) const;
    // The text as a whole number within [low, high]; the fallback otherwise.
    long long intOr(const std::string& name, long long fallback, long long low, long long high) const;
    bool boolOr(const std::string& name, bool fallback) const;
    const Picture* picture(const std::string& name) const;

    std::string serialize() const;
    // Throws DotwerkError("The saved work <what> is damaged") for anything that is no snapshot; sizes
    // are checked against the bytes there before anything is allocated.
    static Snapshot parse(std::string_view bytes);

    friend bool operator==(const Snapshot&, const Snapshot&) = default;

  private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, Picture> pictures_;
};

} // namespace dotwerk
