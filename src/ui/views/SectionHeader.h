#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vorimo {

class Button;
class TextLabel;

// The heading of a section: a bold title, an optional muted subtitle under it and, only when
// `actionLabel` is given, a text button at the right (disabled without `onAction`).
class SectionHeader final : public QWidget {
    Q_OBJECT

public:
    explicit SectionHeader(const QString& title, const QString& subtitle = {},
                           const QString& actionLabel = {}, std::function<void()> onAction = {},
                           std::optional<QMargins> padding = std::nullopt, QWidget* parent = nullptr);

    static QMargins defaultPadding() { return {4, 8, 0, 10}; }

    TextLabel* titleLabel() const { return m_title; }
    // Null without a subtitle.
    TextLabel* subtitleLabel() const { return m_subtitle; }
    // Null without an action label.
    Button* actionButton() const { return m_action; }

private:
    TextLabel* m_title = nullptr;
    TextLabel* m_subtitle = nullptr;
    Button* m_action = nullptr;
};

} // namespace vorimo
