#pragma once

#include "ui/theme/Icon.h"

#include <QWidget>

namespace vorimo {

class ElidedLabel;
class TextLabel;

// One platform figure on the console's overview: a card with the icon's badge at the top, then,
// resting at the bottom, the figure, its label and a one-line note cut with an ellipsis.
class ConsoleFigureTile final : public QWidget {
    Q_OBJECT

public:
    ConsoleFigureTile(const QString& label, const QString& figure, const QString& note, const Icon& icon,
                      QWidget* parent = nullptr);

    QString label() const { return m_labelText; }
    QString figure() const { return m_figureText; }
    QString note() const { return m_noteText; }

private:
    QString m_labelText;
    QString m_figureText;
    QString m_noteText;
};

} // namespace vorimo
