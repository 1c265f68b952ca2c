#pragma once
// The one-line messages tarnwickfold-chart writes on standard error. What they echo of the command
// line (a file name, a place, a zone) is shown as it was typed, except what a terminal would act
// on or a reader could not see: such characters are written as escapes, so a message stays on
// one line and cannot move the cursor or recolour the terminal.

#include <iosfwd>
#include <string>
#include <string_view>

namespace twf {

// `text` with every control character (C0, DEL and C1) and every byte that is not part of valid
// UTF-8 escaped: \n, \r, \t, \xHH for the other C0 controls, DEL and stray bytes, \u0080 to \u009F
// for the C1 controls; a backslash doubles so that an escape cannot be mistaken for text.
std::string Printable(std::string_view text);

// Writes "tarnwickfold-chart: " and Printable(message) as one line on `err`.
void PrintError(std::ostream& err, std::string_view message);

}  // namespace twf
