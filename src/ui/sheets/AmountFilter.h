#pragma once

#include <QValidator>

namespace vorimo {

// Lets only 0-9, "." and "," (or only 0-9 and "." without commas) into a line edit: any other character,
// typed or pasted, is dropped on its own and the rest of the input stays. The cursor keeps its place among
// what is left.
class AmountFilter final : public QValidator {
    Q_OBJECT

public:
    explicit AmountFilter(QObject* parent = nullptr, bool allowComma = true);

    State validate(QString& input, int& pos) const override;

private:
    bool m_allowComma;
};

} // namespace vorimo
