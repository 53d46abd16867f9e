#pragma once

#include <QObject>

namespace vorimo {

class TextField;

// Tells at once of a character no number is written with (anything but 0-9, "." and ",", or
// without commas 0-9 and "."; blanks around the figure aside) in a field that takes figures, and
// keeps it: the field shows what was typed or pasted, "25OO" stays "25OO", and the save reads the
// whole text and refuses it. Dropping the key instead would turn the text into another figure
// ("25"), saved as if meant. Such characters are drawn in the error colour, underlined.
class AmountSlip final : public QObject {
    Q_OBJECT

public:
    // Watches `field`'s text and gives its editor the numeric keyboard. An edit that brings in
    // such a character shows `message` as the field's error and sounds the system's alert; the
    // field's check takes the message away once the text is right. The watch belongs to the
    // field.
    static AmountSlip* install(TextField* field, const QString& message, bool allowComma = true);

    // In a field that takes no commas, a text whose only slips are commas shows this message
    // instead (how decimals are written); by default the one message.
    void setCommaMessage(const QString& message);

    // Whether `text`, blanks around it aside, holds a character a figure is not written with.
    static bool holdsSlip(const QString& text, bool allowComma = true);

private:
    AmountSlip(TextField* field, const QString& message, bool allowComma);

    void look(const QString& text);
    // Marks the characters of the text no figure is written with.
    void mark();
    bool isFigureCharacter(QChar c) const;

    TextField* m_field;
    QString m_message;
    QString m_commaMessage;
    bool m_allowComma;
    bool m_marked = false;
};

} // namespace vorimo
