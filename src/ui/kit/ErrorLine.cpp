/*
 * Holds a wrapping label in a layout without margins, and ties the line's visibility to whether
 * there is a message.
 */
#include "ui/kit/ErrorLine.h"

#include "ui/kit/TextLabel.h"

#include <QVBoxLayout>

namespace vorimo {

ErrorLine::ErrorLine(QWidget* parent)
    : LiveMessage(Tone::Error, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new TextLabel({}, TextStyle::BodyMedium, this);
    m_label->setColorOf(TextLabel::error());
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    hide();
}

void ErrorLine::setMessage(const QString& message) {
    m_label->setText(message);
    setVisible(!message.isEmpty());
    // Clearing the message also clears the accessible name, so that the hidden line is not left
    // named by an old error.
    if (message.isEmpty())
        setAccessibleName(QString());
    else
        announce(message);
}

} // namespace vorimo
