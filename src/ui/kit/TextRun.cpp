/*
 * Gives offsets from -2 through length the whole run; 4 of 3 gets none.
 */
#include "ui/kit/TextRun.h"

namespace vorimo {

void TextRun::at(int offset, int length, int* start, int* end) {
    const bool inText = offset >= -2 && offset <= length;
    *start = inText ? 0 : -1;
    *end = inText ? length : -1;
}

} // namespace vorimo
