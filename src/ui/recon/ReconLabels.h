#pragma once

#include "ui/kit/TextLabel.h"

#include <QString>

class QWidget;

namespace vorimo {

// The few text looks of the recon screen's cards, as plain-text, word-wrapped labels.
namespace ReconLabels {

// A bold line in the body's size.
TextLabel* bold(const QString& text, QWidget* parent = nullptr);
// A muted line in small type.
TextLabel* muted(const QString& text, QWidget* parent = nullptr);
// A line in small type.
TextLabel* small(const QString& text, QWidget* parent = nullptr);

} // namespace ReconLabels
} // namespace vorimo
