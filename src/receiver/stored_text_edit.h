#pragma once

// Fields for texts a receiver stores (transmitter names, receiver
// descriptions): while the installer types, and whenever a text is put in,
// the field shows the text as the receiver will store it, so what is seen is
// what a later download gives back.

#include <cstddef>

class QLineEdit;

namespace torvalink::receiver {

// Limits the field to `length` characters and keeps its text as stored.
void showAsStored(QLineEdit* edit, std::size_t length);

} // namespace torvalink::receiver
