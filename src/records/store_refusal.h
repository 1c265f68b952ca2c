#pragma once
// What to say when the record store did not open: where the file is, what was found, and that it
// was left as it is. A line for the command line and a message for the window.

#include <string>

#include "records/record_store.h"

namespace twf {

// "the record store /…/objectstore.sqlite3 is damaged (record 12: …); it was left as it is …",
// without the program's name; empty when the store opened.
std::string StoreRefusalText(const RecordStoreOpening& opening);

// The window's message in Chinese, naming the file; empty when the store opened.
std::u16string StoreRefusalMessage(const RecordStoreOpening& opening);

}  // namespace twf
