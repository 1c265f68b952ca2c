#pragma once
// Painting text needs a Qt application; the command-line tool makes one when it first paints, on
// the headless platform when no other is asked for.

namespace twf {

void EnsureGuiApplication();

}  // namespace twf
