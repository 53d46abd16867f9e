#pragma once

namespace vorimo {

// The attribute runs of a text without attributes of its own, as a screen reader asks for them:
// one run over the whole text. A reader builds what it speaks from the runs (orca 43 walks them
// from offset 0 to the end), so a run must cover every character: an empty run at each offset
// (Qt 6.4's QLineEdit) has it read the text without its last character.
class TextRun final {
public:
    TextRun() = delete;

    // The run that holds `offset` in a text of `length` characters: 0 to `length`. The end offset
    // (and -1 for it, or -2 for the caret, as IAccessible2 asks) lies in the run before it; an
    // empty text has the one empty run at 0; any other offset lies in no run (-1, -1).
    static void at(int offset, int length, int* start, int* end);
};

} // namespace vorimo
