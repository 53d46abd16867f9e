#pragma once

#include "ui/kit/FocusRing.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"

#include <QString>

class QWidget;

namespace vorimo {

// The few text looks of the recon screen's cards, as plain-text, word-wrapped labels. Each line
// is a reading stop (ReadingStop): Tab reaches it where it stands, a screen reader reads its text
// as it shows now, and it draws the focus ring, so nothing a card tells is out of a keyboard
// user's reach. Hide or show the line, not its label.
namespace ReconLabels {

// A bold line in the body's size.
ReadingStop* bold(const QString& text, QWidget* parent = nullptr);
// A muted line in small type.
ReadingStop* muted(const QString& text, QWidget* parent = nullptr);
// A line in small type.
ReadingStop* small(const QString& text, QWidget* parent = nullptr);
// The label a line shows.
TextLabel* labelOf(const ReadingStop* line);

// A card's bold title over its muted line, one stop read "<title>, <line>".
struct Heading {
    ReadingStop* stop = nullptr;
    TextLabel* title = nullptr;
    TextLabel* line = nullptr;
};
Heading heading(const QString& title, const QString& line, QWidget* parent = nullptr);
// Shows `line` under the heading's title, and reads it so.
void setHeadingLine(const Heading& heading, const QString& line);

// A stop keeps its text the ring's room inside its box: a card of stops has that room less of
// padding, and what is no stop in it (a badge, a button) this margin, so everything stands where
// it would without the stops.
inline constexpr int kRoom = FocusRing::kRoom;

} // namespace ReconLabels
} // namespace vorimo
