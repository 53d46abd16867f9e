#pragma once

#include <QWidget>

namespace vorimo {

// What a location without a screen shows: "Page not found" and the location as plain text. Inside
// the shell for a branch, on its own page otherwise.
class NotFoundPage final : public QWidget {
    Q_OBJECT

public:
    explicit NotFoundPage(const QString& location, QWidget* parent = nullptr);

    QString location() const { return m_location; }

    static QString title() { return QStringLiteral("Page not found"); }

private:
    QString m_location;
};

} // namespace vorimo
