#pragma once

#include "ui/theme/Icon.h"

#include <QString>
#include <QWidget>

namespace vorimo {

class TextLabel;

// The view of an empty page or list: centred, an icon in a tinted circle, a title, an optional
// message and an optional action under them. The column fades and grows in when first shown.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const Icon& icon, const QString& title, const QString& message = {}, QWidget* action = nullptr,
               QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    // Null without a message.
    TextLabel* messageLabel() const { return m_message; }
    QWidget* action() const { return m_action; }
    // The centred column that enters.
    QWidget* column() const { return m_column; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_column = nullptr;
    TextLabel* m_title = nullptr;
    TextLabel* m_message = nullptr;
    QWidget* m_action = nullptr;
    bool m_entered = false;
};

} // namespace vorimo
