#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace vorimo {

// A small tinted capsule with a label and an optional leading icon: the status of a record.
// The label is shown as it is given, as plain text.
class StatusPill final : public QWidget {
    Q_OBJECT

public:
    // How a status word is shown: the word itself (an em dash when absent or empty), the tint
    // and the icon (null for a word the table does not know).
    struct Look {
        QString label;
        QColor color;
        Icon icon;
    };

    StatusPill(const QString& label, const QColor& color, const Icon& icon = {}, QWidget* parent = nullptr);

    // A pill for a record's status word, matched whole against the lower-cased word (not trimmed).
    static StatusPill* status(const std::optional<QString>& word, QWidget* parent = nullptr);
    static Look lookOf(const std::optional<QString>& word);

    QString label() const { return m_label; }
    QColor color() const { return m_color; }
    Icon icon() const { return m_icon; }
    // Text and icon colour, and the capsule's fill, in the active theme.
    QColor foreground() const;
    QColor background() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QColor m_color;
    Icon m_icon;
};

} // namespace vorimo
