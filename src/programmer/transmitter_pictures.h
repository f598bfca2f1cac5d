#pragma once

// Pictures of a two-button and a four-button hand-held transmitter with their
// buttons lettered, drawn by the program itself for the programming view.

#include "programmer/programming_form.h"

#include <QPixmap>

namespace torvalink::programmer {

// The picture of a layout at the given logical height, sharp at that pixel ratio.
QPixmap transmitterPicture(ButtonLayout layout, int height, qreal devicePixelRatio);

} // namespace torvalink::programmer
