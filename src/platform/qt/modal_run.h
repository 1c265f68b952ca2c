#pragma once
// Every dialog of the window program is run through RunModal, so that one place decides how a
// dialog runs: in the platform's modal loop in the program, or answered in place where a test has
// set an answerer, which then drives the dialog directly instead of waiting for its loop.

#include <functional>

class QDialog;

namespace twf {

// Shows the dialog, answers it and returns its result code (QDialog::Accepted or Rejected, or the
// code it was closed with).
using ModalAnswerer = std::function<int(QDialog& dialog)>;

// Runs the dialog modally (QDialog::exec) and returns its result code, or hands it to the
// answerer in force.
int RunModal(QDialog& dialog);

// Puts `answerer` in force and returns the one it replaces; an empty one restores the modal loop.
ModalAnswerer SetModalAnswerer(ModalAnswerer answerer);

// What every dialog goes through once it is made, before it is shown or answered (the window
// program shows its texts in the display script there); returns the one it replaces.
using ModalPreparer = std::function<void(QDialog& dialog)>;
ModalPreparer SetModalPreparer(ModalPreparer preparer);

}  // namespace twf
