#pragma once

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

} // namespace ReconLabels
} // namespace vorimo
