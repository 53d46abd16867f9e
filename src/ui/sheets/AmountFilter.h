#pragma once

#include <QValidator>

namespace vorimo {

class TextField;

// Lets only 0-9, "." and "," (or only 0-9 and "." without commas) into a line edit. An edit that
// would bring in anything else (a letter, a minus, a blank), typed or pasted, is refused whole:
// the text stays as it was and refused() is emitted, so that the field can say why. Nothing is
// ever dropped in silence: "2,5OO" pasted must not become "2,5".
class AmountFilter final : public QValidator {
    Q_OBJECT

public:
    explicit AmountFilter(QObject* parent = nullptr, bool allowComma = true);

    State validate(QString& input, int& pos) const override;

    // Puts a filter on `field`'s editor with the numeric keyboard; a refused key or paste shows
    // `message` as the field's error (it stands until the sheet's next check) and sounds the
    // system's alert. The filter belongs to the editor.
    static AmountFilter* install(TextField* field, const QString& message, bool allowComma = true);

signals:
    void refused() const;

private:
    bool m_allowComma;
};

} // namespace vorimo
