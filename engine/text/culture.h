// The small culture table of .NET-style text: number separators and group sizes, the general
// date-time patterns and the AM/PM designators of en-US, en-GB, de-DE, fr-FR, hi-IN, ja-JP and the
// invariant culture. The device culture is EngineSettings::culture of the running engine.
//
// Patterns use .NET's letters: d dd M MM yyyy h hh H HH mm ss tt; anything else is literal.
// Chosen forms (general "G" = short date, a space, long time):
//   en-US M/d/yyyy h:mm:ss tt    en-GB dd/MM/yyyy HH:mm:ss   de-DE dd.MM.yyyy HH:mm:ss
//   fr-FR dd/MM/yyyy HH:mm:ss    hi-IN dd-MM-yyyy HH:mm:ss   ja-JP yyyy/MM/dd H:mm:ss
//   invariant MM/dd/yyyy HH:mm:ss
// fr-FR groups digits with U+202F (narrow no-break space), as .NET does on ICU; hi-IN groups 3
// then 2 (12,34,567).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

struct CultureInfo {
    std::string name;  // "" for the invariant culture
    std::string decimalSeparator;
    std::string groupSeparator;
    std::vector<int> groupSizes;  // from the right; the last size repeats
    std::string negativeSign;
    std::string nanSymbol;
    std::string positiveInfinity;
    std::string negativeInfinity;
    std::string shortDatePattern;
    std::string longTimePattern;
    std::string amDesignator;
    std::string pmDesignator;
};

const CultureInfo& InvariantCulture();
// The culture of that name ("en-US", "de-de", "fr_FR"; "" or "invariant" for the invariant one),
// or nullptr when it is not in the table.
const CultureInfo* FindCulture(std::string_view name);
// The culture of that name, or the invariant culture (with one warning per unknown name).
const CultureInfo& GetCulture(std::string_view name);
// The device culture: the running engine's settings().culture; invariant without an engine.
const CultureInfo& CurrentCulture();

}  // namespace engine::text
